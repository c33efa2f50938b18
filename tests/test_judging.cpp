/*
 * Follows one judged answer from the play out to the window: the written proverb, its speech, the
 * picture, the labels, the sounds, the blinking counter and the message that ends a game. Each
 * test poses a question through GameFixture, sets counts in the play's Game or Round where it
 * needs a certain situation, hands in an answer, and then reads the window's controls and what the
 * fakes recorded. Where a blink or the click zone must be there beforehand, a PlayOutcome given to
 * Present puts it on the window without playing up to it.
 */
#include "game_fixture.h"
#include "platform/face_button.h"
#include "platform/float_animation.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/shape_controls.h"

#include <QCheckBox>
#include <gtest/gtest.h>

namespace {
const QString Yomi = QStringLiteral("おににかなぼう");
const QString Seikai = QStringLiteral("鬼に金棒");
} // namespace

TEST(Judging, ShowsPaintsAndSpeaksTheProverbBeforeTheVerdict) {
    GameFixture g;
    g.pose(1, Yomi, Seikai, QStringLiteral("おに'に/かな'ぼう"));
    // Both hooks write to this one list, so it holds the order of events. The last entry is the
    // number of sounds played when speech began: "0" means that seikai.wav, found in the list
    // afterwards, came after the speech.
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
}

// What the play shows of a verdict is checked on the play alone; here the window's own look of
// it: the picture's lean and glow, the label texts and the sound.
TEST(Judging, TheWindowShowsTheVerdictsPictureLabelsAndSound) {
    struct Case {
        const char* answer;
        const char *picture, *sound;
        float angle;
        uint32_t glow;
        const char *score, *fuseikai;
    };
    const Case cases[] = {
        {"おににかなぼう", "seikai.png", "seikai.wav", 0, 0xFFFFD700, "SCORE:0022", "不正解:00"},
        {"ににおかなぼう", "fuseikai.png", "fuseikai.wav", 20, 0xFF006400, "SCORE:0000", "不正解:01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        GameFixture g;
        TForm1& f = *g.form;
        g.pose(1, Yomi, Seikai);
        // With TimeCount held at 12345 the right answer must give exactly 22 points. The wrong one
        // uses the same letters, おにに turned into ににお, and leaves the score at 0.
        f.Play->Round.TimeCount = 12345;
        g.answer(QString::fromUtf8(c.answer));
        EXPECT_EQ(f.LblScore->text(), QString::fromUtf8(c.score));
        EXPECT_EQ(f.LblFuseikaiCount->text(), QString::fromUtf8(c.fuseikai));
        EXPECT_EQ(f.EventPictureName, QString::fromUtf8(c.picture));
        EXPECT_FLOAT_EQ(f.ImgTitle->rotationAngle(), c.angle);
        EXPECT_EQ(f.GlowEffectTitle->glowColor(), QColor::fromRgba(c.glow));
        EXPECT_EQ(g.fs.sounds.played, QStringList{QString::fromUtf8(c.sound)});
    }
}

TEST(Judging, TheWrongCounterBlinksOnTheWindowAndStopsAtFullOpacity) {
    GameFixture g;
    TForm1& f = *g.form;
    g.pose(1, Yomi, Seikai);
    // This wrong answer makes the count 3, and that starts the blink.
    f.Play->Game.FuseikaiCount = 2;
    g.answer(QStringLiteral("おににかなぼお"));
    EXPECT_TRUE(f.FloatAniFuseikaiCount->isRunning());
    g.fs.animations.advance(0.25);
    EXPECT_LT(f.LblFuseikaiCount->opacityValue(), 1);

    g.pose(1, Yomi, Seikai);
    // From this value the next right answer ends the blink. Stopping alone would not do: halted
    // halfway, the label would stay faint, so its opacity is checked too.
    f.Play->Game.RenzokuSeikaiCount = 2;
    g.answer(Yomi);
    EXPECT_FALSE(f.FloatAniFuseikaiCount->isRunning());
    EXPECT_FLOAT_EQ(f.LblFuseikaiCount->opacityValue(), 1);
}

TEST(Judging, ARightBonusQuestionStopsTheBlinkAtFullOpacity) {
    GameFixture g;
    TForm1& f = *g.form;
    g.pose(1, Yomi, Seikai);
    f.Play->Game.FuseikaiCount = 4;
    // Setting the count by hand starts no animation, so an outcome that holds only the blink is
    // presented.
    PlayOutcome blink;
    blink.blink = PlayOutcome::Blink::Start;
    f.Play->Present(blink);
    g.fs.animations.advance(0.25);
    // Unless the label is already faint here, the check for full opacity at the end would prove
    // nothing.
    ASSERT_LT(f.LblFuseikaiCount->opacityValue(), 1);
    f.Play->Game.Bonus = true;
    g.answer(Yomi);
    EXPECT_EQ(f.LblFuseikaiCount->text(), QStringLiteral("不正解:00"));
    EXPECT_FALSE(f.FloatAniFuseikaiCount->isRunning());
    EXPECT_FLOAT_EQ(f.LblFuseikaiCount->opacityValue(), 1);
}

TEST(Judging, TheEndOfAGameShowsItsMessageAndHidesTheZoneOnTheWindow) {
    struct Case {
        // Counts just before the end: a fifth wrong answer (4 + 1) is game over, a thirtieth right
        // one (29 + 1) clears the game.
        int seikai, fuseikai;
        const char* answer;
        const char *picture, *sound, *message;
    };
    const Case cases[] = {
        {0, 4, "x", "GameOver.png", "gameover.wav",
         "お疲れさまでした。\r\n[出題]ボタンを押すとゲームを再開します。"},
        {29, 3, "おににかなぼう", "GameClear.png", "gameclear.wav",
         "おめでとうございます!! \r\n[出題]ボタンを押せば最初から始まります。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        GameFixture g;
        TForm1& f = *g.form;
        g.pose(1, Yomi, Seikai);
        f.Play->Game.SeikaiCount = c.seikai;
        f.Play->Game.FuseikaiCount = c.fuseikai;
        PlayOutcome zone;
        zone.clickZone = true;
        zone.blink = PlayOutcome::Blink::Start;
        f.Play->Present(zone);
        ASSERT_TRUE(f.RectClickZone->isVisible());
        g.answer(QString::fromUtf8(c.answer));
        // The list must hold this one sound, so the ending's sound replaces the ordinary verdict's
        // and is not added to it.
        EXPECT_EQ(g.fs.sounds.played, QStringList{QString::fromUtf8(c.sound)});
        EXPECT_EQ(f.EventPictureName, QString::fromUtf8(c.picture));
        EXPECT_FALSE(f.RectClickZone->isVisible());
        EXPECT_TRUE(f.LblMsg->isVisible());
        EXPECT_EQ(f.LblMsg->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(f.LblHighScore->text(), QStringLiteral("HIGHSCORE:2000"));
        EXPECT_EQ(f.FloatAniFuseikaiCount->isRunning(), c.seikai == 0) << "a clear stops the blink";
    }
}

TEST(Judging, AQuestionWithoutSpeechOrWithSoundOffIsNotSpoken) {
    GameFixture g;
    g.pose(167, QStringLiteral("The die is cast."), QStringLiteral("The die is cast."));
    g.answer(QStringLiteral("The die is cast."));
    EXPECT_TRUE(g.fs.speech.spoken.empty());
    EXPECT_EQ(g.form->LblSeikaiBun->text(), QStringLiteral("The die is cast."));

    // This question does have speech, so only the unchecked box can keep it silent. The fixture is
    // the same as above, hence the sound count carries over.
    g.pose(1, Yomi, Seikai, QStringLiteral("おにに"));
    g.form->CheckBoxSound->setChecked(false);
    g.answer(Yomi);
    EXPECT_TRUE(g.fs.speech.spoken.empty());
    EXPECT_EQ(g.fs.sounds.played.size(), 1); // only the first answer's
}
