// The counters as the play writes them: each one's prefix and its padded value.
#include "play_fixture.h"

#include <gtest/gtest.h>

// Sets the play's values by hand and checks the text each counter shows: 10 hints used leave 0000,
// 34999 milliseconds are cut to 34 whole seconds, and a score of 12345, too wide for four digits,
// becomes dashes.
TEST(PlayCounters, ShowTheirPrefixAndPaddedValue) {
    PlayFixture p;
    p.play.Game.SeikaiCount = 7;
    p.play.Game.UseHintCount = 10;
    p.play.Round.TimeCount = 34999;
    p.play.Game.Score = 12345;
    p.play.ShowSeikaiCount();
    p.play.ShowHintCount();
    p.play.ShowTimeCount();
    p.play.ShowScore();
    EXPECT_EQ(p.counter(Counter::Seikai), QStringLiteral("正解:07"));
    EXPECT_EQ(p.counter(Counter::Hint), QStringLiteral("HINT:0000"));
    EXPECT_EQ(p.counter(Counter::Time), QStringLiteral("0034"));
    EXPECT_EQ(p.counter(Counter::Score), QStringLiteral("SCORE:----"));
    EXPECT_EQ(p.play.look().counters[static_cast<size_t>(Counter::Score)], QStringLiteral("SCORE:----"))
        << "kept for drawing the game again";
}
