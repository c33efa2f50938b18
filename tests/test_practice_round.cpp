// The practice round as a way of playing, with no window: its order, its pace and hints, and
// that nothing in it can be lost. Its life over the game is shown through the window
// (test_practice_window.cpp).
#include "fakes.h"
#include "game/game_state.h"
#include "game/normal_game.h"
#include "game/question_round.h"
#include "platform/mt_random_source.h"
#include "practice/practice_round.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Takes the last text listed for the counter, so a later entry wins over an earlier one. If the
// outcome doesn't mention the counter, the result is a null string, and a comparison with expected
// text fails.
QString shown(const PlayOutcome& out, Counter c) {
    QString last;
    for (const auto& [counter, text] : out.counters)
        if (counter == c) last = text;
    return last;
}

// Holds the game and the practice round side by side. The practice questions are posed on round,
// never on gameRound, so the two can't mix. normal keeps references to game and gameRound and so
// is declared after them.
struct Practice {
    GameState game;
    QuestionRound gameRound;
    NormalGame normal{game, gameRound, [] { return 0; }};
    QuestionRound round;
    ScriptedRandom random;

    Practice() {
        // Counts and scores well away from zero, so that a practice answer leaking into the game,
        // or a reset of it, would show as a changed number.
        game.SeikaiCount = 24;
        game.FuseikaiCount = 4;
        game.Score = 1234;
        game.HighScore = 2500;
    }
    // Poses the next question as the window does; what the mode shows once it is posed.
    PlayOutcome pose(PracticeRound& r, bool skipping = false) {
        // The order matters: beforePosing settles the question on show, as skipped when asked to,
        // before the next is drawn. nextQuestion gives 0 when none is left, and then Kaitochu
        // stays false, so nothing counts as being answered.
        r.beforePosing(skipping);
        const int32_t n = r.nextQuestion(random);
        round.pose(n, QStringLiteral("おに"));
        round.Kaitochu = n > 0;
        return r.afterPosing(random);
    }
};

} // namespace

TEST(PracticeRound, PosesEachQuestionOnceInTheOrderTheDrawsGive) {
    Practice t;
    PracticeRound r(t.round, {3, 4, 5, 6}, PlayRules{}, t.normal);
    // Each draw picks among those not posed yet.
    t.random.script = {2, 0, 1, 0};
    // The draws are places among the unposed ones, and the first unposed moves into the gap. Draw
    // 2 of {3,4,5,6} takes 5 and leaves {4,3,6}; draw 0 takes 4 and leaves {3,6}; draw 1 takes 6;
    // draw 0 takes 3.
    QList<int32_t> posed;
    for (int i = 0; i < 4; ++i) {
        t.pose(r);
        posed << t.round.MondaiNo;
        r.judged(i % 2 == 0);
    }
    EXPECT_EQ(posed, QList<int32_t>({5, 4, 6, 3}));
    // The range shrinks with what is left, so one draw is enough for each question and none has to
    // be thrown away as a repeat.
    EXPECT_EQ(t.random.asked, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_TRUE(r.ended());
    EXPECT_EQ(r.nextQuestion(t.random), 0) << "none is left";
    QList<int32_t> answered;
    for (const PracticeRound::Answer& a : r.answers())
        answered << a.mondaiNo;
    EXPECT_EQ(answered, posed);
}

TEST(PracticeRound, ASeededShuffleCoversTheWholeListAndDiffersFromItsOrder) {
    Practice t;
    MtRandomSource seeded;
    seeded.seed(11);
    // A fixed seed makes the shuffle the same on each run, so the check that it differs from the
    // list's order can't fail by chance.
    t.random.fallback = [&seeded](int n) { return seeded.Random(n); };
    QList<int32_t> list;
    for (int n = 1; n <= 30; ++n)
        list << n;
    PracticeRound r(t.round, list, PlayRules{}, t.normal);
    QList<int32_t> posed;
    while (!r.ended()) {
        t.pose(r);
        posed << t.round.MondaiNo;
        r.missed();
    }
    // The sets show that no number is left out. The size of 30 then shows that none was posed
    // twice, which the sets alone would hide.
    EXPECT_EQ(QSet<int32_t>(posed.begin(), posed.end()), QSet<int32_t>(list.begin(), list.end()));
    EXPECT_EQ(posed.size(), 30);
    EXPECT_NE(posed, list);
}

TEST(PracticeRound, CountsItsOwnProgressAndLeavesTheGamesScoreShowing) {
    Practice t;
    PracticeRound r(t.round, {12, 5, 171}, PlayRules{}, t.normal);
    // The label that counts right answers in a row in the game carries the place in the list
    // during practice.
    EXPECT_EQ(shown(t.pose(r), Counter::RenzokuSeikai), QStringLiteral("練習 1/3"));
    PlayOutcome out = r.judged(true);
    EXPECT_EQ(out.effect, SoundEffect::Seikai);
    EXPECT_EQ(shown(out, Counter::Seikai), QStringLiteral("正解:01"));
    EXPECT_FALSE(out.roundOver);
    EXPECT_EQ(shown(t.pose(r), Counter::RenzokuSeikai), QStringLiteral("練習 2/3"));
    out = r.missed();
    EXPECT_EQ(out.effect, SoundEffect::Fuseikai);
    EXPECT_EQ(shown(out, Counter::Fuseikai), QStringLiteral("不正解:01"));
    EXPECT_EQ(r.counterText(Counter::Score), t.normal.counterText(Counter::Score));
    EXPECT_EQ(r.counterText(Counter::HighScore), t.normal.counterText(Counter::HighScore));
    // out is the outcome of the miss here. It must not carry either score, since those two labels
    // keep the game's own text.
    for (const auto& [counter, text] : out.counters)
        EXPECT_TRUE(counter != Counter::Score && counter != Counter::HighScore) << text.toStdString();
    // One right answer and one miss were given; had they reached the game, these would be 25 and
    // 5.
    EXPECT_EQ(t.game.SeikaiCount, 24);
    EXPECT_EQ(t.game.FuseikaiCount, 4);
    EXPECT_EQ(t.game.Score, 1234);
}

TEST(PracticeRound, HasNoGameOverHoweverManyAreMissed) {
    Practice t;
    QList<int32_t> list;
    for (int n = 1; n <= 12; ++n)
        list << n;
    PracticeRound r(t.round, list, PlayRules{}, t.normal);
    // Eleven misses of twelve, each without an end. The twelfth ends the round because the list is
    // used up, not because of the number of misses.
    for (int i = 0; i < 11; ++i) {
        t.pose(r);
        EXPECT_FALSE(r.missed().roundOver) << "miss " << i + 1;
        EXPECT_FALSE(r.ended());
    }
    t.pose(r);
    EXPECT_TRUE(r.missed().roundOver) << "the last one ends it";
    EXPECT_EQ(r.stage(), 1);
}

TEST(PracticeRound, PlaysTheFirstStagesPaceOfTheRulesItIsHandedWithStillFireflies) {
    Practice t;
    PlayRules standard;
    standard.letterTime = 6000;
    PracticeRound timed(t.round, {1}, standard, t.normal);
    EXPECT_EQ(timed.timePerLetter(), 6000u);
    // Slow doubles the time, 6000 to 12000, while the standard time stays at 6000 whatever pace
    // the player picks.
    timed.setPace(Pace::Slow);
    EXPECT_EQ(timed.timePerLetter(), 12000u) << "the player's pace";
    EXPECT_EQ(timed.standardTimePerLetter(), 6000u) << "what a score would count";
    PracticeRound free(t.round, {1}, PlayRules{}.withPace(Pace::Untimed), t.normal);
    // An untimed round has no value at all, which is different from a time of zero.
    EXPECT_EQ(free.timePerLetter(), std::nullopt);
    for (const PracticeRound* r : {&timed, &free}) {
        EXPECT_FALSE(r->firefliesFly());
        EXPECT_FALSE(r->onlyZoneCounts());
        EXPECT_FALSE(r->sideWindowsUsable());
        EXPECT_FALSE(r->startsNewGame());
    }
}

TEST(PracticeRound, GivesAHintForEveryThreeProverbsAndAtLeastThree) {
    // A third of the questions, rounded up, and never under three: 1 gives 3 by the minimum, 9
    // gives exactly 3, and 10 is the first to give 4.
    const struct {
        int questions;
        int hints;
    } cases[] = {{1, 3}, {9, 3}, {10, 4}, {12, 4}, {30, 10}, {300, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(PracticeRound::hintsFor(c.questions), c.hints) << c.questions;

    Practice t;
    PracticeRound r(t.round, {1, 2, 3}, PlayRules{}, t.normal);
    t.pose(r);
    EXPECT_EQ(r.counterText(Counter::Hint), QStringLiteral("HINT:0003"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(r.hintsRemain());
        r.hintUsed();
    }
    EXPECT_FALSE(r.hintsRemain());
    EXPECT_EQ(r.counterText(Counter::Hint), QStringLiteral("HINT:0000"));
}

TEST(PracticeRound, ASkipOrAStopCountsTheQuestionOnShowAsSkipped) {
    Practice t;
    PracticeRound r(t.round, {7, 8, 9}, PlayRules{}, t.normal);
    t.pose(r);
    r.judged(true);
    t.pose(r);
    // Skipping goes through beforePosing(true), which files the second question as skipped before
    // the third is drawn.
    t.pose(r, true); // 出題 on the second: skipped, the third comes
    r.stop();
    ASSERT_EQ(r.answers().size(), 3);
    EXPECT_EQ(r.answers()[1].result, AnswerResult::Skipped);
    EXPECT_EQ(r.answers()[2].result, AnswerResult::Skipped);
    EXPECT_TRUE(r.ended());
    EXPECT_TRUE(r.stopped());
    // Three questions bring three hints and none was used, so it is the stop that takes them away,
    // not the count.
    EXPECT_FALSE(r.hintsRemain());
}

TEST(PracticeRound, ASkipOfTheLastQuestionEndsTheRoundWithNothingLeftBeingAnswered) {
    Practice t;
    PracticeRound r(t.round, {7}, PlayRules{}, t.normal);
    t.pose(r);
    // Called directly rather than through pose, to see its own outcome: the skip of the last
    // question already reports the end, before a next question is asked for.
    const PlayOutcome before = r.beforePosing(true);
    EXPECT_TRUE(before.roundOver);
    EXPECT_EQ(r.nextQuestion(t.random), 0);
    // Set by hand to show that afterPosing itself clears it when nothing was posed.
    t.round.Kaitochu = true;
    r.afterPosing(t.random);
    EXPECT_FALSE(t.round.Kaitochu);
    ASSERT_EQ(r.answers().size(), 1);
    EXPECT_EQ(r.answers()[0].result, AnswerResult::Skipped);
}

TEST(PracticeRound, KeepsStillOrMovesAsTheGameDoesFromItsNextQuestion) {
    Practice t;
    PracticeRound r(t.round, {3, 4}, PlayRules{}, t.normal);
    t.pose(r);
    EXPECT_EQ(r.fireflyMotion(), FireflyMotion::Pulsing);
    // The rules handed to the round are not touched here. The change can reach it only through
    // normal, which refers to this game.
    t.game.Rules.still = true; // the player chose still fireflies meanwhile
    EXPECT_EQ(r.fireflyMotion(), FireflyMotion::Pulsing) << "the question on show keeps its look";
    t.pose(r, true);
    EXPECT_EQ(r.fireflyMotion(), FireflyMotion::Still);
}
