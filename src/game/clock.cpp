#include "app/form1.h"

#include "platform/clock.h"
#include "platform/face_button.h"
#include "platform/image_control.h"
#include "platform/label_control.h"

#include <cstdlib>

namespace {
// Clock readings wrap at 2^32: their difference, read as signed, is right across the wrap.
int64_t elapsedAbs(uint32_t now, uint32_t since) {
    return std::llabs(static_cast<int64_t>(static_cast<int32_t>(now - since)));
}
} // namespace

void TForm1::ShowStartMessage() {
    LblMsg->setText(QStringLiteral("[出題]ボタンを押せば始まります。"));
    LblMsg->setVisible(true);
}

void TForm1::Timer1Timer() {
    uint32_t now = services.clock.milliseconds();

    if (Title && elapsedAbs(now, TitleStartTime) >= 7000) {
        BtnShutudai->setEnabled(true);
        BtnTuikaMondai->setEnabled(true);
        ShowStartMessage();
        LblMsg->setPositionY(ImgTitle->positionY() + ImgTitle->height() + 10 + LblSeikaiBun->height());
        LblMsg->bringToFront();
        if (!GameLoaded) {
            OfferResume();
            // The offer's box may have been open for a while: a restored countdown goes on from now.
            now = services.clock.milliseconds();
        }
    }

    if (Round.Kaitochu) {
        Round.TimeCount = Round.timeLeft(now);
        if (Round.TimeCount <= 0) {
            Round.TimeCount = 0;
            Round.Kaitochu = false;
            emit answerSettled(Round.MondaiNo, AnswerResult::TimedOut);
            SpeakMondai();
            DoFuseikai();
            BtnTuikaMondai->setEnabled(Mode->sideWindowsUsable());
        }
        ShowTimeCount();
    }

    // Speech above may have held this thread for seconds: the banner's second is measured anew.
    now = services.clock.milliseconds();
    if (BonusTime != 0 && elapsedAbs(now, BonusTime) >= 1000) {
        BonusTime = 0;
        ImgTitle->setVisible(false);
    }
}
