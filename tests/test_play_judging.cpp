// Judging an answer on the play alone: the counters, the score, the stage and the game's end,
// and what the play asks the stage to show and play for it.
#include "play_fixture.h"
#include "save/save_pair.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using Play = PlayFixture;

namespace {
// Writes the effects as the recording stage does, as numbers in text, so whole lists can be
// compared, order included.
QStringList effects(std::initializer_list<SoundEffect> list) {
    QStringList out;
    for (SoundEffect e : list)
        out << QString::number(static_cast<int>(e));
    return out;
}
} // namespace

TEST(PlayJudging, ARightAnswerShowsTheWrittenProverbPaintsItAndSpeaksIt) {
    Play p;
    p.pose();
    const int32_t n = p.play.Round.MondaiNo;
    // Drops the calls made while posing, so the list below holds what the answer alone caused.
    p.screen.calls.clear();
    p.answerRight();
    EXPECT_FALSE(p.play.Round.Kaitochu);
    EXPECT_EQ(p.screen.written, p.catalogue.MondaiSeikai(n));
    EXPECT_EQ(p.screen.spoken, QList<int32_t>{n});
    EXPECT_EQ(p.screen.calls, (QStringList{"paint", "present"})) << "painted once, before the verdict";
    EXPECT_EQ(p.verdictEffects(), effects({SoundEffect::Seikai}));
    EXPECT_TRUE(p.screen.button(StageButton::Tuika));
    EXPECT_FALSE(p.screen.button(StageButton::Undo));
}

// A right answer is worth 10 points and one for each whole second left, so 12345 milliseconds give
// 10 + 12 = 22. From the third in a row 100 more are added and one wrong answer is taken back.
TEST(PlayJudging, RightAnswersScoreStreakAndPictures) {
    struct Case {
        const char* name;
        int seikai, renzoku, fuseikai, score, timeLeft;
        bool hinted;
        int wantScore, wantRenzoku, wantFuseikai;
        const char* picture;
        SoundEffect effect;
    };
    // With no time left, the fifth in a row scores 10 + 0 + 100 = 110. The hinted answer scores 10
    // + 1 = 11 from 1999 milliseconds, gets no bonus and leaves the wrong count at 1.
    const Case cases[] = {
        {"time left counts whole seconds", 0, 0, 0, 0, 12345, false, 22, 1, 0, "seikai.png",
         SoundEffect::Seikai},
        {"third in a row: bonus points, one wrong taken back", 2, 2, 2, 50, 12345, false, 50 + 22 + 100, 3, 1,
         "renzokuseikai.png", SoundEffect::RenzokuSeikai},
        {"a streak never takes the wrong count below 0", 5, 4, 0, 0, 0, false, 110, 5, 0, "renzokuseikai.png",
         SoundEffect::RenzokuSeikai},
        {"a hinted answer breaks the streak", 5, 4, 1, 0, 1999, true, 11, 0, 1, "seikai.png",
         SoundEffect::Seikai},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play p;
        p.pose();
        // Set after posing, so that the time left and the hint flag are those of the open question
        // when the answer is judged.
        p.play.Game.SeikaiCount = c.seikai;
        p.play.Game.RenzokuSeikaiCount = c.renzoku;
        p.play.Game.FuseikaiCount = c.fuseikai;
        p.play.Game.Score = c.score;
        p.play.Round.TimeCount = c.timeLeft;
        p.play.Game.IsUseHint = c.hinted;
        // Setting the field does not write the counter. A hinted answer leaves the count as it is,
        // so its text has to be right before the answer.
        p.play.ShowFuseikaiCount();
        p.answerRight();
        EXPECT_EQ(p.play.Game.SeikaiCount, c.seikai + 1);
        EXPECT_EQ(p.play.Game.Score, c.wantScore);
        EXPECT_EQ(p.play.Game.RenzokuSeikaiCount, c.wantRenzoku);
        EXPECT_EQ(p.play.Game.FuseikaiCount, c.wantFuseikai);
        EXPECT_EQ(p.counter(Counter::Score), QStringLiteral("SCORE:") + ZeroPad(c.wantScore, 4));
        EXPECT_EQ(p.counter(Counter::Fuseikai), QStringLiteral("不正解:") + ZeroPad(c.wantFuseikai, 2));
        ASSERT_TRUE(p.screen.picture);
        EXPECT_EQ(p.screen.picture->name, QString::fromUtf8(c.picture));
        EXPECT_FLOAT_EQ(p.screen.picture->angle, 0);
        // Alpha comes first: an opaque gold.
        EXPECT_EQ(p.screen.picture->glowArgb, 0xFFFFD700u);
        EXPECT_EQ(p.verdictEffects(), effects({c.effect}));
    }
}

TEST(PlayJudging, TheTenthAnswerClearsTheStageWithOnlyItsOwnSoundAndPicture) {
    Play p;
    p.pose();
    p.play.Game.SeikaiCount = 9;
    p.play.Game.RenzokuSeikaiCount = 4; // a streak, yet no streak sound
    p.play.Game.FuseikaiCount = 2;
    p.play.Game.UseHintCount = 6;
    // Puts the values set by hand on the stage, so that the checks can tell a counter left alone
    // from one written anew.
    p.play.ShowRenzokuSeikaiCount();
    p.play.ShowFuseikaiCount();
    p.play.ShowHintCount();
    p.answerRight();
    EXPECT_EQ(p.verdictEffects(), effects({SoundEffect::StageClear}));
    ASSERT_TRUE(p.screen.picture);
    EXPECT_EQ(p.screen.picture->name, QStringLiteral("10toppa.png"));
    EXPECT_EQ(p.play.Game.SeikaiCount, 10);
    EXPECT_EQ(p.play.Game.FuseikaiCount, 0);
    EXPECT_EQ(p.play.Game.RenzokuSeikaiCount, 0);
    EXPECT_EQ(p.play.Game.UseHintCount, 0);
    // The counters keep the old values until the next stage's first question.
    EXPECT_EQ(p.counter(Counter::Fuseikai), QStringLiteral("不正解:01"));
    // The streak rule ran before the stage was cleared: the streak went from 4 to 5 and the wrong
    // count from 2 to 1. The fields were then set to 0, but the stage still shows the values from
    // before that.
    EXPECT_EQ(p.counter(Counter::RenzokuSeikai), QStringLiteral("連続正解:05"));
    EXPECT_EQ(p.counter(Counter::Hint), QStringLiteral("HINT:0004"));
    EXPECT_EQ(p.counter(Counter::Seikai), QStringLiteral("正解:10"));
}

TEST(PlayJudging, ARightBonusQuestionClearsTheWrongAnswersAndTheBlink) {
    Play p;
    p.pose();
    // Four, so that setting the count to 0 cannot be mistaken for the one a streak takes back.
    p.play.Game.FuseikaiCount = 4;
    p.startBlinking();
    p.play.Game.Bonus = true;
    p.answerRight();
    EXPECT_EQ(p.play.Game.FuseikaiCount, 0);
    EXPECT_EQ(p.counter(Counter::Fuseikai), QStringLiteral("不正解:00"));
    EXPECT_FALSE(p.screen.blinking);
    // The look kept for drawing the game again must drop the blink too, or a later redraw would
    // bring it back.
    EXPECT_FALSE(p.play.look().blinking);
    EXPECT_FALSE(p.play.Game.Bonus);
}

TEST(PlayJudging, TheBlinkStartsAtTheThirdWrongAnswerAndStopsWhenAStreakBringsItToTwo) {
    Play p;
    p.pose();
    p.play.Game.FuseikaiCount = 2;
    p.answerWrong();
    EXPECT_EQ(p.play.Game.FuseikaiCount, 3);
    EXPECT_TRUE(p.screen.blinking);

    p.pose();
    // The next right answer is the third in a row and takes one wrong answer back, from 3 to 2,
    // below the point where the blink starts.
    p.play.Game.RenzokuSeikaiCount = 2;
    p.answerRight();
    EXPECT_EQ(p.play.Game.FuseikaiCount, 2);
    EXPECT_FALSE(p.screen.blinking);
}

TEST(PlayJudging, WrongAnswersCostPointsAndTheFifthEndsTheGameUnsaved) {
    Play p;
    p.pose();
    p.play.Game.Score = 5;
    p.play.Game.RenzokuSeikaiCount = 2;
    p.answerWrong();
    // The score goes from 5 to 0 and not below it.
    EXPECT_EQ(p.play.Game.Score, 0);
    EXPECT_EQ(p.play.Game.RenzokuSeikaiCount, 0);
    EXPECT_EQ(p.play.Game.FuseikaiCount, 1);
    ASSERT_TRUE(p.screen.picture);
    EXPECT_EQ(p.screen.picture->name, QStringLiteral("fuseikai.png"));
    EXPECT_FLOAT_EQ(p.screen.picture->angle, 20);
    EXPECT_EQ(p.screen.picture->glowArgb, 0xFF006400u);
    EXPECT_EQ(p.verdictEffects(), effects({SoundEffect::Fuseikai}));
    EXPECT_FALSE(p.play.Game.GameOver);

    p.pose();
    p.play.Game.FuseikaiCount = 4;
    PlayOutcome zone;
    zone.clickZone = true;
    // The zone is shown by hand, since this game is still in its first stage, to see that the end
    // of the game takes it away.
    p.play.Present(zone);
    // The first answer's sound is still in the list and would be taken for part of the second
    // verdict.
    p.screen.effects.clear();
    p.answerWrong();
    EXPECT_EQ(p.play.Game.FuseikaiCount, 5);
    EXPECT_TRUE(p.play.Game.GameOver);
    // The game's end plays its own sound in place of the one for a wrong answer.
    EXPECT_EQ(p.verdictEffects(), effects({SoundEffect::GameOver}));
    EXPECT_EQ(p.screen.picture->name, QStringLiteral("GameOver.png"));
    EXPECT_FALSE(p.screen.clickZone);
    EXPECT_EQ(p.screen.message,
              QStringLiteral("お疲れさまでした。\r\n[出題]ボタンを押すとゲームを再開します。"));
    EXPECT_FALSE(QFileInfo::exists(p.fs.playerFolder.path() + QStringLiteral("/record1.dat")));
}

TEST(PlayJudging, TheThirtiethAnswerClearsTheGameWithTheRightMessageAndSaves) {
    struct Case {
        int score, highScore;
        const char *picture, *message;
        int wantHigh;
    };
    // The last answer adds 10 points and 1 for the whole second in 1500 milliseconds. So 2139
    // becomes 2150 and beats 2000, while 1989 becomes exactly 2000, and equalling the high score
    // is no record.
    const Case cases[] = {
        {2150 - 10 - 1, 2000, "newrecord.png",
         "記録更新!! (2150点) おめでとうございます!! \r\n[出題]ボタンを押せば最初から始まります。", 2150},
        {2000 - 10 - 1, 2000, "GameClear.png",
         "おめでとうございます!! \r\n[出題]ボタンを押せば最初から始まります。", 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Play p;
        p.pose();
        p.play.Game.SeikaiCount = 29;
        p.play.Game.Score = c.score;
        p.play.Game.HighScore = c.highScore;
        // Writes 2000 on the stage first, so that the check below can show the clear leaving this
        // counter alone even when the field has risen to 2150.
        p.play.ShowHighScore();
        p.play.Round.TimeCount = 1500;
        p.play.Game.FuseikaiCount = 3;
        p.startBlinking();
        // With 29 correct answers the click zone counts, so the presses have to fall inside it.
        p.answerInZone();
        EXPECT_TRUE(p.play.Game.GameClear);
        EXPECT_EQ(p.play.Game.HighScore, c.wantHigh);
        EXPECT_EQ(p.counter(Counter::HighScore), QStringLiteral("HIGHSCORE:2000"))
            << "refreshed by the next game";
        ASSERT_TRUE(p.screen.picture);
        EXPECT_EQ(p.screen.picture->name, QString::fromUtf8(c.picture));
        EXPECT_EQ(p.screen.message, QString::fromUtf8(c.message));
        EXPECT_EQ(p.verdictEffects(), effects({SoundEffect::GameClear}));
        EXPECT_FALSE(p.screen.blinking);
        // size() gives 0 for a file that does not exist, so this checks both that the clear was
        // saved and that the record has its full length.
        EXPECT_EQ(QFileInfo(p.fs.playerFolder.path() + QStringLiteral("/record1.dat")).size(), 2032);
    }
}
