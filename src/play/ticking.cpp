// The half-second tick: the title's end, the countdown and its time-out, the bonus banner.
#include "play/play_controller.h"

#include "platform/clock.h"
#include "platform/services.h"

#include <cstdlib>

namespace {
// Clock readings wrap at 2^32: their difference, read as signed, is right across the wrap.
int64_t elapsedAbs(uint32_t now, uint32_t since) {
    return std::llabs(static_cast<int64_t>(static_cast<int32_t>(now - since)));
}
} // namespace

void PlayController::ShowStartMessage() {
    showMessage(startMessage());
}

void PlayController::Tick() {
    uint32_t now = m_services.clock.milliseconds();

    if (Title && elapsedAbs(now, TitleStartTime) >= 7000) {
        enableButton(StageButton::Shutudai, true);
        enableButton(StageButton::Tuika, true);
        ShowStartMessage();
        m_screen.placeMessageUnderWritten();
        if (!GameLoaded) {
            OfferResume();
            // The offer's box may have been open for a while: a restored countdown goes on from now.
            now = m_services.clock.milliseconds();
        }
    }

    if (Round.Kaitochu) {
        if (Round.tick(now)) {
            Round.Kaitochu = false;
            emit answerSettled(Round.MondaiNo, AnswerResult::TimedOut);
            m_screen.speakQuestion(Round.MondaiNo);
            DoFuseikai();
            enableButton(StageButton::Tuika, mode().sideWindowsUsable());
        }
        ShowTimeCount();
    }

    // Speech above may have held this thread for seconds: the banner's second is measured anew.
    now = m_services.clock.milliseconds();
    if (BonusTime != 0 && elapsedAbs(now, BonusTime) >= 1000) {
        BonusTime = 0;
        hidePicture();
    }
}
