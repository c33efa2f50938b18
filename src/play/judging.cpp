// Judging a full answer row, and showing what the way of playing makes of an answer.
#include "play/play_controller.h"

#include "catalogue/question_catalogue.h"
#include "platform/clock.h"
#include "platform/services.h"

// Shows how an answer came out: the written form goes up first, then the outcome the current mode
// returns passes through Present, which records it in m_look before the screen draws it. The two
// must agree, since pop redraws from m_look.
void PlayController::ShowSeikaiBun() {
    const QString written = m_catalogue.MondaiSeikai(Round.MondaiNo);
    m_look.written = written;
    m_screen.showWritten(written);
}

void PlayController::Judge() {
    // Cleared first: ShowPauseButton reads it to disable the button, and the next Shutudai would
    // otherwise count this question as skipped.
    Round.Kaitochu = false;
    emit answerSettled(Round.MondaiNo, Round.right() ? AnswerResult::Right : AnswerResult::Wrong);
    enableButton(StageButton::Undo, false);
    ShowHintButton();
    ShowPauseButton();
    ShowSeikaiBun();
    // The written proverb is painted before it is spoken.
    m_screen.paintNow();
    m_screen.speakQuestion(Round.MondaiNo);

    Present(mode().judged(Round.right()));
    mode().judgingDone();
    enableButton(StageButton::Tuika, mode().sideWindowsUsable());
}

// Neither clears Kaitochu nor emits answerSettled, so the pause button goes off only if Kaitochu
// is already false.
void PlayController::DoFuseikai() {
    enableButton(StageButton::Undo, false);
    ShowHintButton();
    ShowPauseButton();
    ShowSeikaiBun();
    Present(mode().missed());
}

void PlayController::Present(const PlayOutcome& out) {
    // An empty field leaves that part of the look unchanged.
    if (out.picture) {
        m_look.picture = *out.picture;
        m_look.pictureShown = true;
    }
    for (const auto& [counter, text] : out.counters)
        m_look.counter(counter) = text;
    if (out.clickZone) m_look.clickZone = *out.clickZone;
    if (out.blink != PlayOutcome::Blink::Keep) m_look.blinking = out.blink == PlayOutcome::Blink::Start;
    if (out.message) m_look.message = *out.message;
    if (out.bonusBanner) BonusTime = m_services.clock.milliseconds();
    m_screen.present(out);
    if (out.save) SaveGame();
    if (out.roundOver) emit roundOver();
    if (out.gameEnded) emit gameEnded();
}
