#include "game_fixture.h"
#include "platform/face_button.h"
#include "platform/float_animation.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/shape_controls.h"

#include <QCheckBox>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
const QString Yomi = QStringLiteral("おににかなぼう");
const QString Seikai = QStringLiteral("鬼に金棒");
} // namespace

TEST(Judging, ShowsPaintsAndSpeaksTheProverbBeforeTheVerdict) {
    GameFixture g;
    g.pose(1, Yomi, Seikai, QStringLiteral("おに'に/かな'ぼう"));
    QStringList order;
    g.fs.events.onProcess = [&] {
        order << (g.form->LblSeikaiBun->isVisible() ? "painted" : "not shown");
        EXPECT_FALSE(g.form->Play->Round.Kaitochu);
    };
    g.fs.speech.onSpeak = [&] { order << "spoken" << QString::number(g.fs.sounds.played.size()); };
    g.answer(Yomi);
    EXPECT_EQ(order, (QStringList{"painted", "spoken", "0"}));
    EXPECT_EQ(g.fs.events.calls, 1);
    ASSERT_EQ(g.fs.speech.spoken.size(), 1u);
    EXPECT_EQ(g.fs.speech.spoken[0], Cp932::encode(QStringLiteral("おに'に/かな'ぼう")));
    EXPECT_EQ(g.fs.speech.lastSpeed, 100);
    EXPECT_EQ(g.form->LblSeikaiBun->text(), Seikai);
    EXPECT_FLOAT_EQ(g.form->LblSeikaiBun->positionY(), 176 + 153 + 10);
    EXPECT_EQ(g.fs.sounds.played, QStringList{"seikai.wav"});
    EXPECT_TRUE(g.form->BtnTuikaMondai->isEnabled());
    EXPECT_FALSE(g.form->BtnUndo->isEnabled());
}

TEST(Judging, CorrectAnswersScoreStreakAndPictures) {
    struct Case {
        const char* name;
        int seikai, renzoku, fuseikai, score, timeLeft;
        bool hinted;
        int wantScore, wantRenzoku, wantFuseikai;
        const char *picture, *sound;
    };
    const Case cases[] = {
        {"time left counts whole seconds", 0, 0, 0, 0, 12345, false, 22, 1, 0, "seikai.png", "seikai.wav"},
        {"third in a row: bonus points, one wrong taken back", 2, 2, 2, 50, 12345, false, 50 + 22 + 100, 3, 1,
         "renzokuseikai.png", "renzokuseikai.wav"},
        {"a streak never takes the wrong count below 0", 5, 4, 0, 0, 0, false, 110, 5, 0, "renzokuseikai.png",
         "renzokuseikai.wav"},
        {"a hinted answer breaks the streak", 5, 4, 1, 0, 1999, true, 11, 0, 1, "seikai.png", "seikai.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture g;
        TForm1& f = *g.form;
        g.pose(1, Yomi, Seikai);
        f.Play->Game.SeikaiCount = c.seikai;
        f.Play->Game.RenzokuSeikaiCount = c.renzoku;
        f.Play->Game.FuseikaiCount = c.fuseikai;
        f.Play->Game.Score = c.score;
        f.Play->Round.TimeCount = c.timeLeft;
        f.Play->Game.IsUseHint = c.hinted;
        f.Play->ShowFuseikaiCount();
        g.answer(Yomi);
        EXPECT_EQ(f.Play->Game.SeikaiCount, c.seikai + 1);
        EXPECT_EQ(f.Play->Game.Score, c.wantScore);
        EXPECT_EQ(f.Play->Game.RenzokuSeikaiCount, c.wantRenzoku);
        EXPECT_EQ(f.Play->Game.FuseikaiCount, c.wantFuseikai);
        EXPECT_EQ(f.LblScore->text(), QStringLiteral("SCORE:") + ZeroPad(c.wantScore, 4));
        EXPECT_EQ(f.LblFuseikaiCount->text(), QStringLiteral("不正解:") + ZeroPad(c.wantFuseikai, 2));
        EXPECT_EQ(f.EventPictureName, QString::fromUtf8(c.picture));
        EXPECT_FLOAT_EQ(f.ImgTitle->rotationAngle(), 0);
        EXPECT_EQ(f.GlowEffectTitle->glowColor(), QColor::fromRgba(0xFFFFD700));
        EXPECT_EQ(g.fs.sounds.played, QStringList{QString::fromUtf8(c.sound)});
    }
}

TEST(Judging, TheTenthAnswerClearsTheStageWithOnlyItsOwnSoundAndPicture) {
    GameFixture g;
    TForm1& f = *g.form;
    g.pose(1, Yomi, Seikai);
    f.Play->Game.SeikaiCount = 9;
    f.Play->Game.RenzokuSeikaiCount = 4; // a streak, yet no streak sound
    f.Play->Game.FuseikaiCount = 2;
    f.Play->Game.UseHintCount = 6;
    f.Play->ShowRenzokuSeikaiCount();
    f.Play->ShowFuseikaiCount();
    f.Play->ShowHintCount();
    g.answer(Yomi);
    EXPECT_EQ(g.fs.sounds.played, QStringList{"stageclear.wav"});
    EXPECT_EQ(f.EventPictureName, QStringLiteral("10toppa.png"));
    EXPECT_EQ(f.Play->Game.SeikaiCount, 10);
    EXPECT_EQ(f.Play->Game.FuseikaiCount, 0);
    EXPECT_EQ(f.Play->Game.RenzokuSeikaiCount, 0);
    EXPECT_EQ(f.Play->Game.UseHintCount, 0);
    // The labels keep the old values until the next stage's first question.
    EXPECT_EQ(f.LblFuseikaiCount->text(), QStringLiteral("不正解:01"));
    EXPECT_EQ(f.LblRenzokuSeikaiCount->text(), QStringLiteral("連続正解:05"));
    EXPECT_EQ(f.LblHintCount->text(), QStringLiteral("HINT:0004"));
    EXPECT_EQ(f.LblSeikaiCount->text(), QStringLiteral("正解:10"));
}

TEST(Judging, ACorrectBonusQuestionClearsTheWrongAnswersAndTheBlink) {
    GameFixture g;
    TForm1& f = *g.form;
    g.pose(1, Yomi, Seikai);
    f.Play->Game.FuseikaiCount = 4;
    f.FloatAniFuseikaiCount->start();
    f.Play->Game.Bonus = true;
    g.answer(Yomi);
    EXPECT_EQ(f.Play->Game.FuseikaiCount, 0);
    EXPECT_EQ(f.LblFuseikaiCount->text(), QStringLiteral("不正解:00"));
    EXPECT_FALSE(f.FloatAniFuseikaiCount->isRunning());
    EXPECT_FLOAT_EQ(f.LblFuseikaiCount->opacityValue(), 1);
    EXPECT_FALSE(f.Play->Game.Bonus);
}

TEST(Judging, TheBlinkStartsAtTheThirdWrongAnswerAndStopsWhenAStreakBringsItToTwo) {
    GameFixture g;
    TForm1& f = *g.form;
    g.pose(1, Yomi, Seikai);
    f.Play->Game.FuseikaiCount = 2;
    g.answer(QStringLiteral("おににかなぼお"));
    EXPECT_EQ(f.Play->Game.FuseikaiCount, 3);
    EXPECT_TRUE(f.FloatAniFuseikaiCount->isRunning());
    g.fs.animations.advance(0.25);
    EXPECT_LT(f.LblFuseikaiCount->opacityValue(), 1);

    g.pose(1, Yomi, Seikai);
    f.Play->Game.RenzokuSeikaiCount = 2;
    g.answer(Yomi);
    EXPECT_EQ(f.Play->Game.FuseikaiCount, 2);
    EXPECT_FALSE(f.FloatAniFuseikaiCount->isRunning());
    EXPECT_FLOAT_EQ(f.LblFuseikaiCount->opacityValue(), 1);
}

TEST(Judging, WrongAnswersCostPointsAndTheFifthEndsTheGame) {
    GameFixture g;
    TForm1& f = *g.form;
    g.pose(1, Yomi, Seikai);
    f.Play->Game.Score = 5;
    f.Play->Game.RenzokuSeikaiCount = 2;
    g.answer(QStringLiteral("ににおかなぼう"));
    EXPECT_EQ(f.Play->Game.Score, 0);
    EXPECT_EQ(f.Play->Game.RenzokuSeikaiCount, 0);
    EXPECT_EQ(f.Play->Game.FuseikaiCount, 1);
    EXPECT_EQ(f.EventPictureName, QStringLiteral("fuseikai.png"));
    EXPECT_FLOAT_EQ(f.ImgTitle->rotationAngle(), 20);
    EXPECT_EQ(f.GlowEffectTitle->glowColor(), QColor::fromRgba(0xFF006400));
    EXPECT_EQ(g.fs.sounds.played, QStringList{"fuseikai.wav"});
    EXPECT_FALSE(f.Play->Game.GameOver);

    g.fs.sounds.played.clear();
    g.pose(1, Yomi, Seikai);
    f.Play->Game.FuseikaiCount = 4;
    f.RectClickZone->setVisible(true);
    g.answer(QStringLiteral("x"));
    EXPECT_EQ(f.Play->Game.FuseikaiCount, 5);
    EXPECT_TRUE(f.Play->Game.GameOver);
    EXPECT_EQ(g.fs.sounds.played, QStringList{"gameover.wav"});
    EXPECT_EQ(f.EventPictureName, QStringLiteral("GameOver.png"));
    EXPECT_FALSE(f.RectClickZone->isVisible());
    EXPECT_TRUE(f.LblMsg->isVisible());
    EXPECT_EQ(f.LblMsg->text(), QStringLiteral("お疲れさまでした。\r\n[出題]ボタンを押すとゲームを再開します。"));
    // Game over is not saved.
    EXPECT_FALSE(QFileInfo::exists(f.playerFolder.path() + QStringLiteral("/record1.dat")));
}

TEST(Judging, TheThirtiethAnswerClearsTheGameWithTheRightMessageAndSaves) {
    struct Case {
        int score, highScore;
        const char *picture, *message;
        int wantHigh;
    };
    const Case cases[] = {
        {2150 - 10 - 1, 2000, "newrecord.png",
         "記録更新!! (2150点) おめでとうございます!! \r\n[出題]ボタンを押せば最初から始まります。", 2150},
        {2000 - 10 - 1, 2000, "GameClear.png", "おめでとうございます!! \r\n[出題]ボタンを押せば最初から始まります。", 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        GameFixture g;
        TForm1& f = *g.form;
        g.pose(1, Yomi, Seikai);
        f.Play->Game.SeikaiCount = 29;
        f.Play->Game.Score = c.score;
        f.Play->Game.HighScore = c.highScore;
        f.Play->Round.TimeCount = 1500;
        f.Play->Game.FuseikaiCount = 3;
        f.FloatAniFuseikaiCount->start();
        g.answer(Yomi);
        EXPECT_TRUE(f.Play->Game.GameClear);
        EXPECT_EQ(f.Play->Game.HighScore, c.wantHigh);
        EXPECT_EQ(f.LblHighScore->text(), QStringLiteral("HIGHSCORE:2000")); // refreshed by the next game
        EXPECT_EQ(f.EventPictureName, QString::fromUtf8(c.picture));
        EXPECT_EQ(f.LblMsg->text(), QString::fromUtf8(c.message));
        EXPECT_TRUE(f.LblMsg->isVisible());
        EXPECT_EQ(g.fs.sounds.played, QStringList{"gameclear.wav"});
        EXPECT_FALSE(f.FloatAniFuseikaiCount->isRunning());
        EXPECT_EQ(QFileInfo(f.playerFolder.path() + QStringLiteral("/record1.dat")).size(), 2032);
    }
}

TEST(Judging, AQuestionWithoutSpeechOrWithSoundOffIsNotSpoken) {
    GameFixture g;
    g.pose(167, QStringLiteral("The die is cast."), QStringLiteral("The die is cast."));
    g.answer(QStringLiteral("The die is cast."));
    EXPECT_TRUE(g.fs.speech.spoken.empty());
    EXPECT_EQ(g.form->LblSeikaiBun->text(), QStringLiteral("The die is cast."));

    g.pose(1, Yomi, Seikai, QStringLiteral("おにに"));
    g.form->CheckBoxSound->setChecked(false);
    g.answer(Yomi);
    EXPECT_TRUE(g.fs.speech.spoken.empty());
    EXPECT_EQ(g.fs.sounds.played.size(), 1); // only the first answer's
}
