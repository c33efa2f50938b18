// The review round as a way of playing, with no window: its progress and its limits. That it
// leaves the interrupted game as it found it is shown through the window (test_review_window.cpp).
#include "fakes.h"
#include "game/game_state.h"
#include "game/normal_game.h"
#include "game/question_round.h"
#include "review/review_round.h"

#include <gtest/gtest.h>

namespace {

// The text an outcome gives for one counter. If the counter is listed twice the last text wins,
// and if it is missing the result is empty, which matches none of the texts expected below.
QString shown(const PlayOutcome& out, Counter c) {
    QString last;
    for (const auto& [counter, text] : out.counters)
        if (counter == c) last = text;
    return last;
}

struct Review {
    // Members are built in the order they are declared, so the game and its round must stand above
    // the mode built from them. The review gets a QuestionRound of its own further down.
    GameState game;
    QuestionRound gameRound;
    NormalGame normal{game, gameRound, [] { return 0; }};
    QuestionRound round;
    ScriptedRandom random;

    // The game starts with values a new round does not have, so a round that counted into it would
    // show: one right answer would read 正解:15 where the first test expects 正解:01.
    Review() {
        game.SeikaiCount = 14;
        game.RenzokuSeikaiCount = 2;
        game.FuseikaiCount = 3;
        game.Score = 1234;
        game.HighScore = 2500;
        game.UseHintCount = 4;
        game.IsUseHint = true;
        game.Bonus = true;
        game.ShutudaiSumi[7] = true;
        game.ShutudaiCount = 1;
    }
    // Poses the next review question as the window does; what the mode shows once it is posed.
    PlayOutcome pose(ReviewRound& r, bool skipping = false) {
        // The order matters: the question still on show is settled first, and only then is the
        // next number drawn and laid out. What is returned comes from the last step, so it
        // describes the new question.
        r.beforePosing(skipping);
        const int32_t n = r.nextQuestion(random);
        round.pose(n, QStringLiteral("おに"));
        return r.afterPosing(random);
    }
};

TEST(ReviewRound, PosesItsQuestionsInOrderAndCountsItsOwnProgress) {
    Review t;
    ReviewRound r(t.round, {12, 5, 171}, t.normal);
    t.pose(r);
    EXPECT_EQ(t.round.MondaiNo, 12);
    PlayOutcome out = r.judged(true);
    EXPECT_EQ(out.effect, SoundEffect::Seikai);
    EXPECT_EQ(shown(out, Counter::RenzokuSeikai), QStringLiteral("復習 1/3"));
    EXPECT_EQ(shown(out, Counter::Seikai), QStringLiteral("正解:01"));
    EXPECT_FALSE(out.roundOver);
    EXPECT_EQ(shown(t.pose(r), Counter::RenzokuSeikai), QStringLiteral("復習 2/3"))
        << "the progress names the question on show";
    EXPECT_EQ(t.round.MondaiNo, 5);
    out = r.missed();
    EXPECT_EQ(out.effect, SoundEffect::Fuseikai);
    EXPECT_EQ(shown(out, Counter::Fuseikai), QStringLiteral("不正解:01"));
    t.pose(r);
    out = r.judged(true);
    EXPECT_TRUE(out.roundOver);
    EXPECT_TRUE(r.ended());
    ASSERT_EQ(r.answers().size(), 3);
    EXPECT_EQ(r.answers()[1].mondaiNo, 5);
    EXPECT_EQ(r.answers()[1].result, AnswerResult::Wrong);
    EXPECT_EQ(r.answers()[2].mondaiNo, 171);
    EXPECT_EQ(r.rightCount(), 2);
}

TEST(ReviewRound, PlaysFirstStageRulesWithThreeHints) {
    Review t;
    // The game's own pace is shorter by now; the round keeps the first stage's.
    t.game.SeikaiCount = 25;
    ReviewRound r(t.round, {1, 2, 3, 4}, t.normal);
    EXPECT_EQ(r.timePerLetter(), 5000u);
    EXPECT_FALSE(r.firefliesFly());
    EXPECT_FALSE(r.onlyZoneCounts());
    // The check comes before each use, so three hints pass three checks and the fourth, after the
    // loop, must fail.
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(r.hintsRemain());
        r.hintUsed();
    }
    EXPECT_FALSE(r.hintsRemain());
    EXPECT_EQ(r.counterText(Counter::Hint), QStringLiteral("HINT:0000"));
}

TEST(ReviewRound, TakesAtMostTenQuestions) {
    Review t;
    QList<int32_t> many;
    for (int n = 1; n <= 14; ++n) many << n;
    ReviewRound r(t.round, many, t.normal);
    // Fourteen are offered and the round keeps ten, which also shows in the total of the progress
    // text.
    EXPECT_EQ(r.questionCount(), ReviewRound::MostQuestions);
    EXPECT_EQ(r.counterText(Counter::RenzokuSeikai), QStringLiteral("復習 1/10"));
}

TEST(ReviewRound, ASkipOrAStopCountsTheQuestionOnShowAsSkipped) {
    Review t;
    ReviewRound r(t.round, {8, 9, 10}, t.normal);
    t.pose(r);
    t.pose(r, true); // 出題 while answering: the next one
    EXPECT_EQ(t.round.MondaiNo, 9);
    r.stop();
    EXPECT_TRUE(r.ended());
    // Question 8 was settled by the second pose and 9 by the stop. Question 10 was never posed, so
    // it has no entry and the size is 2, not 3.
    ASSERT_EQ(r.answers().size(), 2);
    EXPECT_EQ(r.answers()[0].result, AnswerResult::Skipped);
    EXPECT_EQ(r.answers()[1].result, AnswerResult::Skipped);
}

TEST(ReviewRound, ASkipOfTheLastQuestionEndsTheRoundWithNothingLeftBeingAnswered) {
    Review t;
    ReviewRound r(t.round, {8, 9}, t.normal);
    t.pose(r);
    t.round.Kaitochu = true; // as the window starts its countdown
    t.pose(r, true);
    EXPECT_TRUE(t.round.Kaitochu) << "the second is answered on the time of the skipped first";
    EXPECT_TRUE(r.hintsRemain());

    // The steps of pose() are spelled out here because each has a result to check: settling the
    // last question reports the round over, the next number is 0, and after the last step nothing
    // is being answered.
    EXPECT_TRUE(r.beforePosing(true).roundOver);
    const int32_t next = r.nextQuestion(t.random);
    EXPECT_EQ(next, 0) << "no question is left to lay out";
    t.round.pose(next, QString());
    r.afterPosing(t.random);
    EXPECT_FALSE(t.round.Kaitochu);
    EXPECT_FALSE(r.hintsRemain());
    ASSERT_EQ(r.answers().size(), 2);
    EXPECT_EQ(r.answers()[1].mondaiNo, 9);
    EXPECT_EQ(r.answers()[1].result, AnswerResult::Skipped);
}

} // namespace
