// Answer entry: a press on a firefly, taking a letter back, and the hint.
#include "play/play_controller.h"

bool PlayController::PressCounts(float x, float y) const {
    return mode().pressCounts(x, y);
}

void PlayController::PressFirefly(int f, float x, float y) {
    if (f < 0 || f >= QuestionRound::MaxLetters) return;
    if (!answering() || Round.holds(f)) return;
    // A hint on an empty reading would reach a hidden firefly with a stale letter.
    if (f >= Round.ShutudaiMojiCount) return;

    // The hint's own press counts wherever its firefly is.
    if (!Round.HintClicked && !PressCounts(x, y)) return;
    if (!Round.rowHasRoom()) return;

    Round.HintClicked = false;
    m_screen.playEffect(SoundEffect::Click);
    m_screen.takeIntoRow(f, Round.rowLength(), Round.ShutudaiMojiCount);

    Round.take(f, Round.ShutudaiBun.mid(f, 1));
    ShowHintButton();
    enableButton(StageButton::Undo, true);
    if (Round.rowFull()) Judge();
}

void PlayController::Undo() {
    if (m_paused) return;
    // Nothing to take back: the press is ignored (the button is also kept disabled then).
    if (Round.KaitoranText.isEmpty()) {
        enableButton(StageButton::Undo, false);
        return;
    }
    m_screen.playEffect(SoundEffect::Click);
    const int f = Round.undo();
    if (f < 0 || f >= QuestionRound::MaxLetters) return;
    m_screen.giveBack(f, mode().fireflyMotion());
    ShowHintButton();
    if (Round.KaitoranText.isEmpty()) enableButton(StageButton::Undo, false);
}

void PlayController::ShowHintButton() {
    enableButton(StageButton::Hint, mode().hintUsable(Round));
}

void PlayController::Hint() {
    if (m_paused) return;
    // The same rule as the button's: a press that could give no letter uses nothing up.
    if (!mode().hintUsable(Round)) return;
    emit hintOnQuestion();
    const int n = Round.rowLength();
    Round.HintClicked = true;
    // Firefly n carries letter n of the reading. The hint counts even when this press is ignored
    // (the player took firefly n out of order), and only after it: a hint that completes the row
    // is judged as an answer without one.
    if (n < QuestionRound::MaxLetters) PressFirefly(n, 0, 0);
    Present(mode().hintUsed());
    ShowHintButton();
}
