// Posing a question: the question button and the laying out of a reading on the fireflies.
#include "play/play_controller.h"

#include "catalogue/question_catalogue.h"
#include "platform/clock.h"
#include "platform/services.h"

#include <algorithm>

void PlayController::Shutudai() {
    // A rest is ended by going on, never by skipping a question whose letters are hidden.
    if (m_paused) return;
    m_screen.hideTitle();
    m_look.pictureShown = m_look.titleShown = false;
    Title = false;
    hideMessage();
    enableButton(StageButton::Tuika, false);

    const bool skipping = Round.Kaitochu;
    if (skipping) emit answerSettled(Round.MondaiNo, AnswerResult::Skipped);
    if (mode().startsNewGame()) emit gameStarted();
    takeSettings();
    Present(mode().beforePosing(skipping));

    SetMondai();

    // The player's pace from this question on; the one on show kept the time it was given.
    mode().setPace(Settings.pace);
    Round.limitTime(mode().timePerLetter(), mode().standardTimePerLetter());
    // After a skip the new question's time counts from when the skipped one was posed, and its
    // hint flag carries over.
    if (!Round.Kaitochu) {
        mode().countdownStarted();
        Round.startCountdown(m_services.clock.milliseconds());
        Round.Kaitochu = true;
    }

    Present(mode().afterPosing(m_services.random));
    ShowHintButton();
    ShowPauseButton();
}

void PlayController::SetMondai() {
    // On the title screen and from stage 2 a stopped flight may start a new leg through its
    // finish event; the letter fireflies get their own legs below.
    m_screen.stopFireflies();
    Round.HotaruNoOnKaitoran.fill(-1);

    if (!Title) {
        const int32_t n = mode().nextQuestion(m_services.random);
        Round.pose(n, m_catalogue.MondaiYomi(n));
    }
    const int count = std::min<int>(Round.ShutudaiMojiCount, QuestionRound::MaxLetters);
    m_screen.layLetters(Round.ShutudaiBun, count, fireflyMotion());

    Round.KaitoranText.clear();
    enableButton(StageButton::Undo, false); // an empty row has nothing to take back
    m_look.written.reset();
    m_screen.hideWritten();
}
