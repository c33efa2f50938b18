// A rest in the middle of a question: its countdown holds, its letters are hidden and nothing can
// be taken, until the player goes on.
#include "play/play_controller.h"

#include "platform/clock.h"
#include "platform/services.h"

namespace {
// The buttons a rest holds back; the pause button itself stays, to go on with.
constexpr StageButton HeldButtons[] = {StageButton::Shutudai, StageButton::Hint, StageButton::Undo};
} // namespace

void PlayController::pause() {
    // A save or a restore under way (a close, say, hiding the window) takes no rest.
    if (m_paused || !answering() || GameSaving || GameLoading) return;
    const uint32_t now = m_services.clock.milliseconds();
    // Time already up is the tick's to count as a time-out.
    if (Round.timeGiven() && Round.timeLeft(now) <= 0) return;
    Round.holdCountdown(now);
    m_paused = true;
    ShowTimeCount(); // the seconds the rest keeps, to the last one
    m_screen.showPause(true);
    // Only the screen's buttons: the look keeps what they were, and going on shows that again.
    for (StageButton b : HeldButtons)
        m_screen.enableButton(b, false);
}

void PlayController::goOn() {
    if (!m_paused) return;
    m_paused = false;
    Round.releaseCountdown(m_services.clock.milliseconds());
    m_screen.showPause(false);
    for (StageButton b : HeldButtons)
        m_screen.enableButton(b, m_look.button(b));
}

void PlayController::ShowPauseButton() {
    enableButton(StageButton::Pause, Round.Kaitochu && !Title);
}
