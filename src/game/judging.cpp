#include "app/form1.h"

#include "platform/event_pump.h"
#include "platform/face_button.h"
#include "platform/float_animation.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/shape_controls.h"

namespace {
constexpr uint32_t GoldGlow = 0xFFFFD700;
constexpr uint32_t DarkGreenGlow = 0xFF006400;
} // namespace

void TForm1::ShowSeikaiBun() {
    LblSeikaiBun->setText(MondaiSeikai(MondaiNo));
    LblSeikaiBun->setPositionY(ImgTitle->positionY() + ImgTitle->height() + 10);
    LblSeikaiBun->bringToFront();
    LblSeikaiBun->setVisible(true);
}

void TForm1::Judge() {
    Kaitochu = false;
    emit answerSettled(MondaiNo, KaitoranText == ShutudaiBun ? AnswerResult::Right : AnswerResult::Wrong);
    BtnUndo->setEnabled(false);
    ShowSeikaiBun();
    // The written proverb is painted before it is spoken.
    services.events.processPendingEvents();
    SpeakMondai();

    if (KaitoranText != ShutudaiBun) {
        DoFuseikai();
    } else {
        const int32_t s = SeikaiCount;
        const bool roundTen = s % 10 == 9; // the 10th, 20th and 30th show their own picture
        RenzokuSeikaiCount = IsUseHint ? 0 : RenzokuSeikaiCount + 1;
        ShowRenzokuSeikaiCount();
        if (RenzokuSeikaiCount >= 3) {
            if (!roundTen) {
                PlayEffect(SoundEffect::RenzokuSeikai);
                ShowEventPicture(QStringLiteral("renzokuseikai.png"), 0, GoldGlow);
            }
            FuseikaiCount = std::max(0, FuseikaiCount - 1);
            ShowFuseikaiCount();
            if (FuseikaiCount < 3) StopFuseikaiBlink();
            Score += 100;
        } else if (!roundTen) {
            PlayEffect(SoundEffect::Seikai);
            ShowEventPicture(QStringLiteral("seikai.png"), 0, GoldGlow);
        }
        SeikaiCount = s + 1;
        ShowSeikaiCount();
        Score += TimeCount / 1000 + 10;
        ShowScore();
        if (Bonus) {
            FuseikaiCount = 0;
            ShowFuseikaiCount();
            StopFuseikaiBlink();
        }
        if (SeikaiCount < 30 && SeikaiCount % 10 == 0) {
            PlayEffect(SoundEffect::StageClear);
            ShowEventPicture(QString::number(SeikaiCount) + QStringLiteral("toppa.png"), 0, GoldGlow);
            ImgTitle->bringToFront();
            // The labels keep their old values until the next stage's first question.
            FuseikaiCount = 0;
            RenzokuSeikaiCount = 0;
            UseHintCount = 0;
        }
        if (SeikaiCount == 30) {
            GameClear = true;
            PlayEffect(SoundEffect::GameClear);
            StopFuseikaiBlink();
            RectClickZone->setVisible(false);
            if (Score > HighScore) {
                ShowEventPicture(QStringLiteral("newrecord.png"), 0, GoldGlow);
                HighScore = Score;
                LblMsg->setText(QStringLiteral("記録更新!! (") + QString::number(HighScore) +
                                QStringLiteral("点) おめでとうございます!! \r\n[出題]ボタンを押せば最初から始まります。"));
            } else {
                ShowEventPicture(QStringLiteral("GameClear.png"), 0, GoldGlow);
                LblMsg->setText(QStringLiteral("おめでとうございます!! \r\n[出題]ボタンを押せば最初から始まります。"));
            }
            LblMsg->setVisible(true);
            SaveGame();
        }
    }
    Bonus = false;
    BtnTuikaMondai->setEnabled(true);
}

void TForm1::DoFuseikai() {
    const int32_t f = FuseikaiCount;
    BtnUndo->setEnabled(false);
    if (f < 4) {
        PlayEffect(SoundEffect::Fuseikai);
        ShowEventPicture(QStringLiteral("fuseikai.png"), 20, DarkGreenGlow);
    }
    ShowSeikaiBun();
    RenzokuSeikaiCount = 0;
    ShowRenzokuSeikaiCount();
    FuseikaiCount = f + 1;
    ShowFuseikaiCount();
    Score = std::max(0, Score - 10);
    ShowScore();
    if (FuseikaiCount == 3) FloatAniFuseikaiCount->start();
    if (FuseikaiCount == 5) {
        PlayEffect(SoundEffect::GameOver);
        GameOver = true;
        RectClickZone->setVisible(false);
        ShowEventPicture(QStringLiteral("GameOver.png"), 20, DarkGreenGlow);
        LblMsg->setText(QStringLiteral("お疲れさまでした。\r\n[出題]ボタンを押すとゲームを再開します。"));
        LblMsg->setVisible(true);
    }
}
