// The half-second tick on the play alone: the title's end, the countdown, its time-out and a
// skip's charge, and the bonus banner's second.
#include "play_fixture.h"

#include <gtest/gtest.h>

using Play = PlayFixture;

namespace {
QString effect(SoundEffect e) {
    return QString::number(static_cast<int>(e));
}
} // namespace

TEST(PlayClock, TheTitleEndsAtSevenSecondsWithTheButtonsAndTheStartMessage) {
    Play p;
    p.fs.clock.now = 5000;
    p.play.StartTitle();
    p.fs.clock.now = 5000 + 6999;
    p.play.Tick();
    EXPECT_FALSE(p.screen.button(StageButton::Shutudai));
    EXPECT_FALSE(p.screen.button(StageButton::Tuika));
    EXPECT_FALSE(p.screen.message);
    EXPECT_FALSE(p.screen.calls.contains("placeMessage"));
    p.fs.clock.now = 5000 + 7000;
    p.play.Tick();
    EXPECT_TRUE(p.screen.button(StageButton::Shutudai));
    EXPECT_TRUE(p.screen.button(StageButton::Tuika));
    EXPECT_FALSE(p.screen.button(StageButton::Hint));
    EXPECT_EQ(p.screen.message, QStringLiteral("[出題]ボタンを押せば始まります。"));
    EXPECT_TRUE(p.screen.calls.contains("placeMessage"));
    EXPECT_TRUE(p.play.Title);
}

TEST(PlayClock, TheCountdownShowsWholeSecondsLeftEvenAcrossTheClockWrap) {
    struct Case {
        uint32_t start, limit, now;
        const char* shown;
        int32_t left;
    };
    const Case cases[] = {
        {1000, 50000, 1500, "0049", 49500},              // a 10-letter question, first tick
        {0xFFFFFF00u, 50000, 0x100, "0049", 49488},      // the clock wrapped meanwhile
        {0x7FFFFFF0u, 10000, 0x80000010u, "0009", 9968}, // start time read as a negative int32
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Play p;
        p.poseReading(QStringLiteral("あいうえおかきくけこ"));
        p.play.Round.KaitoStartTime = static_cast<int32_t>(c.start);
        p.play.Round.KaitoLimitTime = c.limit;
        p.fs.clock.now = c.now;
        p.play.Tick();
        EXPECT_EQ(p.play.Round.TimeCount, c.left);
        EXPECT_EQ(p.counter(Counter::Time), QString::fromUtf8(c.shown));
        EXPECT_TRUE(p.play.Round.Kaitochu);
    }
}

TEST(PlayClock, ATimeOutSpeaksTheProverbCountsAWrongAnswerAndKeepsTheRow) {
    Play p;
    p.poseReading(QStringLiteral("おににかなぼう"));
    const int32_t n = p.play.Round.MondaiNo;
    p.play.PressFirefly(0, 300, 200);
    p.play.PressFirefly(1, 300, 200);
    ASSERT_EQ(p.play.Round.KaitoranText, QStringLiteral("おに"));
    p.play.Round.KaitoStartTime = 1000;
    p.play.Round.KaitoLimitTime = 35000;
    p.fs.clock.now = 1000 + 35000;
    p.play.Tick();
    EXPECT_EQ(p.screen.spoken, QList<int32_t>{n});
    EXPECT_EQ(p.settled.back(), std::make_pair(n, AnswerResult::TimedOut));
    EXPECT_EQ(p.play.Round.TimeCount, 0);
    EXPECT_FALSE(p.play.Round.Kaitochu);
    EXPECT_EQ(p.play.Game.FuseikaiCount, 1);
    EXPECT_EQ(p.counter(Counter::Time), QStringLiteral("0000"));
    EXPECT_EQ(p.screen.written, p.catalogue.MondaiSeikai(n));
    EXPECT_TRUE(p.screen.button(StageButton::Tuika));
    EXPECT_EQ(p.play.Round.KaitoranText, QStringLiteral("おに")) << "the row stays";
    // Later ticks count nothing more.
    p.fs.clock.now += 5000;
    p.play.Tick();
    EXPECT_EQ(p.play.Game.FuseikaiCount, 1);
    EXPECT_EQ(p.screen.spoken.size(), 1);
}

TEST(PlayClock, ASkipChargesTheTimeSpentAndTimesOutAtTheNextTickWhenItExceedsTheNewLimit) {
    struct Case {
        const char* name;
        const char* next; // reading of the question posed by the skip, 5 s a letter
        uint32_t tickAt;
        const char* shown;
        bool timesOut;
    };
    // A 50 s question is posed at 1000 and skipped at 20 500.
    const Case cases[] = {
        {"10 s, 20.4 s spent", "いぬ", 21400, "0000", true},
        {"25 s, 20.4 s spent", "いぬもある", 21400, "0004", false},
        {"20 s, all of it spent", "いぬもあ", 21000, "0000", true},
        {"20 s, one millisecond left", "いぬもあ", 20999, "0000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play p;
        p.fs.clock.now = 1000;
        p.poseReading(QStringLiteral("あいうえおかきくけこ"));
        EXPECT_EQ(p.play.Round.KaitoLimitTime, 50000u);
        p.fs.clock.now = 20500;
        p.play.Tick();
        EXPECT_EQ(p.counter(Counter::Time), QStringLiteral("0030"));
        p.poseReading(QString::fromUtf8(c.next));
        EXPECT_EQ(p.play.Round.KaitoStartTime, 1000);
        EXPECT_TRUE(p.play.Round.Kaitochu);
        p.screen.effects.clear();
        p.fs.clock.now = c.tickAt;
        p.play.Tick();
        EXPECT_EQ(p.counter(Counter::Time), QString::fromUtf8(c.shown));
        EXPECT_EQ(p.play.Round.Kaitochu, !c.timesOut);
        EXPECT_EQ(p.play.Game.FuseikaiCount, c.timesOut ? 1 : 0);
        EXPECT_EQ(p.screen.effects, c.timesOut ? QStringList{effect(SoundEffect::Fuseikai)} : QStringList{});

        // After a time-out the fireflies take no presses.
        p.play.PressFirefly(0, 1, 1);
        EXPECT_EQ(p.play.Round.KaitoranText.isEmpty(), c.timesOut);
        EXPECT_EQ(p.screen.effects.contains(effect(SoundEffect::Click)), !c.timesOut);
    }
}

// A bonus question comes when the next wrong answer but one would end the game.
TEST(PlayClock, TheBonusBannerIsHiddenAtTheFirstTickAtLeastOneSecondLater) {
    Play p;
    p.play.Game.FuseikaiCount = 3;
    p.fs.clock.now = 10000;
    p.bonusAt = 1;
    p.pose();
    ASSERT_TRUE(p.play.Game.Bonus);
    EXPECT_EQ(p.play.BonusTime, 10000u);
    EXPECT_TRUE(p.screen.pictureShown);
    p.fs.clock.now = 10999;
    p.play.Tick();
    EXPECT_TRUE(p.screen.pictureShown);
    p.fs.clock.now = 11000;
    p.play.Tick();
    EXPECT_FALSE(p.screen.pictureShown);
    EXPECT_EQ(p.play.BonusTime, 0u);
}

TEST(PlayClock, TheBannersSecondIsMeasuredOnTheClockAfterTheTimeOutOfTheTick) {
    // A bonus question posed at 10 000 times out at the tick of 10 900; the time-out holds the
    // thread for `held` ms (the window speaks the proverb then).
    struct Case {
        uint32_t held;
        bool hidden;
    };
    for (const Case& c : {Case{0, false}, Case{99, false}, Case{100, true}, Case{2500, true}}) {
        SCOPED_TRACE(c.held);
        Play p;
        p.play.Game.FuseikaiCount = 3;
        p.fs.clock.now = 10000;
        p.bonusAt = 1;
        p.pose();
        ASSERT_TRUE(p.play.Game.Bonus);
        ASSERT_EQ(p.play.BonusTime, 10000u);
        p.play.Round.KaitoStartTime = 10000 - 35000;
        p.play.Round.KaitoLimitTime = 35000;
        QObject::connect(&p.play, &PlayController::answerSettled, [&] { p.fs.clock.now += c.held; });
        p.fs.clock.now = 10900;
        p.play.Tick();
        ASSERT_EQ(p.screen.spoken.size(), 1);
        EXPECT_EQ(p.play.BonusTime, c.hidden ? 0u : 10000u);
        EXPECT_EQ(p.screen.pictureShown, !c.hidden);
    }
}
