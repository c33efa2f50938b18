/*
 * Checks the FSRS weight fit and the formulas beneath it. Most tests draw a learner's weights from
 * a seed, simulate that learner's review log, turn it into items (a history of grades and gaps
 * plus one labelled answer) and pass these to the fit, its loss or its gradient. The rest use
 * small hand-made histories, with expected items or values written out. Randomness enters through
 * explicit seeds, so a changed seed or an extra draw alters the data that the thresholds were met
 * on.
 */
#include "review/dual_number.h"
#include "review/fsrs_fit.h"
#include "review/fsrs_formulas.h"
#include "review/memory_model.h"
#include "review_sim/model_learner.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

using FsrsFit::Item;

constexpr qint64 Hour = 3'600'000;
constexpr qint64 Dec16 = 1'797'379'200'000; // 2026-12-16 00:00 UTC

Fsrs::Weights learnerWeights(std::uint64_t seed) {
    SimRandom rng(seed);
    return drawnWeights(rng);
}

// The log has a seed apart from the weights, so one learner can give several independent
// histories, such as one to fit on and another to judge by.
std::vector<Item> gameItems(const Fsrs::Weights& truth, int days, std::uint64_t seed) {
    return FsrsFit::itemsFromReviews(gameLearnerLog(truth, 170, 20, days, seed));
}

// Grades 1,3,3,3,3,3 at day gaps 0,0,1,3,8,21: the model's published check values.
TEST(ReviewFitFormulas, GiveThePublishedValuesOnBothNumberTypes) {
    struct Case {
        bool sameDayOff;
        double stability;
    };
    for (const Case& c : {Case{false, 53.62691}, Case{true, 53.335106}}) {
        Fsrs::Weights w = Fsrs::DefaultWeights;
        // Only stability has an expected value per case. Difficulty is held to the same number in
        // both, so these three weights must not reach it.
        if (c.sameDayOff) w[17] = w[18] = w[19] = 0;
        // Five gaps for six grades: the first grade, Again, goes through firstReview and has no
        // gap to pass. The leading 0 is the second review, made on the same day.
        const double gaps[] = {0, 1, 3, 8, 21};
        Fsrs::MemoryState s = Fsrs::firstReview(Grade::Again, w);
        // Each weight becomes a variable with its own derivative slot, hence 21 slots for 21
        // weights.
        Fsrs::Formulas::WeightsOf<DualNumber<21>> wd;
        for (int i = 0; i < 21; ++i)
            wd[i] = DualNumber<21>::variable(w[i], i);
        const Fsrs::Formulas::Model<DualNumber<21>> md(wd);
        auto sd = Fsrs::Formulas::firstReview(Grade::Again, md);
        for (double gap : gaps) {
            s = Fsrs::nextState(s, gap, Grade::Good, w);
            sd = Fsrs::Formulas::nextState(sd, gap, Grade::Good, md);
        }
        EXPECT_NEAR(s.stability, c.stability, 1e-4) << c.sameDayOff;
        EXPECT_NEAR(s.difficulty, 6.3574867, 1e-4) << c.sameDayOff;
        // Exact equality on purpose: the value part of the dual number must go through the same
        // floating-point steps as the plain double. Reordering the arithmetic for one type alone
        // can break this while the checks above still pass.
        EXPECT_EQ(sd.stability.v, s.stability);
        EXPECT_EQ(sd.difficulty.v, s.difficulty);
    }
}

TEST(ReviewFitGradient, MatchesCentralDifferences) {
    const Fsrs::Weights truth = learnerWeights(11);
    const std::vector<Item> items = gameItems(truth, 60, 12);
    // Away from the defaults, so the pull's part of the gradient is not zero either, and inside
    // the bounds, where a clamped first stability would have a one-sided slope.
    Fsrs::Weights at = learnerWeights(13);
    // Keeps each weight at least 5% of its range from either end: for a range of 0 to 10, the
    // weight is held within 0.5 to 9.5.
    for (int i = 0; i < 21; ++i) {
        const Fsrs::WeightRange r = Fsrs::WeightBounds[i];
        at[i] = std::clamp(at[i], r.low + 0.05 * (r.high - r.low), r.high - 0.05 * (r.high - r.low));
    }
    const FsrsFit::Objective o = FsrsFit::objective(items, at);
    for (int i = 0; i < 21; ++i) {
        // The step grows with the weight but never drops below 1e-6: a weight of 50 moves by 5e-5,
        // one of 0.1 by 1e-6. A fixed step would be lost to rounding on large weights.
        const double h = 1e-6 * std::max(1.0, std::abs(at[i]));
        Fsrs::Weights up = at, down = at;
        up[i] += h;
        down[i] -= h;
        const double numeric =
            (FsrsFit::objective(items, up).loss - FsrsFit::objective(items, down).loss) / (2 * h);
        // The tolerance is absolute for slopes up to 1 and relative beyond: a slope of 40 may be
        // off by 4e-4.
        EXPECT_NEAR(o.gradient[i], numeric, 1e-5 * std::max(1.0, std::abs(numeric))) << "w" << i;
    }
}

// Learners whose memory follows the model with weights of their own, each fitted from a year of
// play and judged on reviews the fit never saw.
TEST(ReviewFitRecovery, PredictsFreshReviewsAlmostAsWellAsTheTrueWeights) {
    for (std::uint64_t seed : {1, 2, 5}) {
        const Fsrs::Weights truth = learnerWeights(seed);
        // The fit uses log seed 7n and the judging log 7n + 1, so learners 1, 2 and 5 take 7/8,
        // 14/15 and 35/36 and no log serves twice.
        const std::vector<Item> fresh = gameItems(truth, 200, seed * 7 + 1);
        const Fsrs::Weights fitted = FsrsFit::fit(gameItems(truth, 365, seed * 7));
        // The loss under the true weights is not zero, since recall is a matter of chance. It is
        // the reference from which both the defaults and the fit are measured.
        const double best = FsrsFit::logLoss(fresh, truth);
        // The defaults alone would not pass: the learner is far enough from them to need the fit.
        ASSERT_GT(FsrsFit::logLoss(fresh, Fsrs::DefaultWeights) - best, 0.005) << "learner " << seed;
        EXPECT_LT(FsrsFit::logLoss(fresh, fitted) - best, 0.005) << "learner " << seed;
    }
}

TEST(ReviewFitScope, TheItemCountDecidesWhichWeightsMove) {
    const Fsrs::Weights truth = learnerWeights(3);
    const std::vector<Item> all = gameItems(truth, 60, 4);
    // A start away from the defaults shows it comes back untouched, not reset.
    Fsrs::Weights start = Fsrs::DefaultWeights;
    // One changed weight in each group, the first four and the other seventeen, so a reset of
    // either group would show.
    start[4] = 7;
    start[0] = 0.5;
    struct Case {
        std::size_t count;
        bool firstMove;
        bool restMove;
    };
    // The counts sit on both sides of each threshold: 7 and 8 for the first four weights, 63 and
    // 64 for the rest. Zero covers an empty history.
    for (const Case& c : {Case{0, false, false}, Case{7, false, false}, Case{8, true, false},
                          Case{63, true, false}, Case{64, true, true}}) {
        ASSERT_GE(all.size(), c.count);
        const std::vector<Item> items(all.begin(), all.begin() + c.count);
        const Fsrs::Weights w = FsrsFit::fit(items, start);
        bool first = false, rest = false;
        // One changed weight is enough to mark its group as moved. The comparison is exact, so
        // untouched weights must come back bit for bit in value, without a round trip through
        // other units.
        for (int i = 0; i < 21; ++i)
            (i < 4 ? first : rest) |= w[i] != start[i];
        EXPECT_EQ(first, c.firstMove) << c.count << " items";
        EXPECT_EQ(rest, c.restMove) << c.count << " items";
        for (int i = 0; i < 21; ++i) {
            EXPECT_GE(w[i], Fsrs::WeightBounds[i].low) << c.count << " items, w" << i;
            EXPECT_LE(w[i], Fsrs::WeightBounds[i].high) << c.count << " items, w" << i;
        }
    }
}

// Learners at the ends of every range: the fit is pushed past them and must stop at them.
TEST(ReviewFitBounds, HoldEveryWeightInItsRange) {
    for (bool high : {false, true}) {
        Fsrs::Weights truth;
        for (int i = 0; i < 21; ++i)
            truth[i] = high ? Fsrs::WeightBounds[i].high : Fsrs::WeightBounds[i].low;
        const Fsrs::Weights w = FsrsFit::fit(gameItems(truth, 120, 5));
        for (int i = 0; i < 21; ++i) {
            EXPECT_GE(w[i], Fsrs::WeightBounds[i].low) << (high ? "high" : "low") << ", w" << i;
            EXPECT_LE(w[i], Fsrs::WeightBounds[i].high) << (high ? "high" : "low") << ", w" << i;
        }
    }
}

TEST(ReviewFitScope, SaysHowMuchAHistoryCanBear) {
    using FsrsFit::Scope;
    // Each threshold belongs to the larger scope: 8 items already free the first stabilities and
    // 64 free all weights. The fit test with item counts relies on the same limits.
    EXPECT_EQ(FsrsFit::scopeFor(7), Scope::Defaults);
    EXPECT_EQ(FsrsFit::scopeFor(8), Scope::FirstStabilities);
    EXPECT_EQ(FsrsFit::scopeFor(63), Scope::FirstStabilities);
    EXPECT_EQ(FsrsFit::scopeFor(64), Scope::All);
}

TEST(ReviewFitDeterminism, TwoFitsAreEqualToTheLastBit) {
    const std::vector<Item> items = gameItems(learnerWeights(7), 120, 8);
    const Fsrs::Weights a = FsrsFit::fit(items);
    // The copy lives at another address, so a result that depended on where the items are stored
    // could differ.
    const std::vector<Item> copy = items;
    const Fsrs::Weights b = FsrsFit::fit(copy);
    // Comparing bytes is stricter than ==, which takes 0.0 and -0.0 as equal. It needs the weights
    // stored inside the object itself, as sizeof covers only that.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), sizeof a), 0);
    // Without this, two fits that both gave up and returned the defaults would pass.
    EXPECT_NE(a, Fsrs::DefaultWeights);
}

// Walking a question's items as one chain must give what replaying each item's history does, also
// when questions share a history (whole-day logs make that common) and items come in any order.
TEST(ReviewFitLoss, IsTheMeanOverItemsOfTheirOwnHistories) {
    const Fsrs::Weights w = learnerWeights(9);
    std::vector<FsrsFit::ReviewRow> rows;
    // Whole days turn reviews at 3.2 and 3.9 into two on day 3 with a gap of 0.
    for (const FsrsFit::ReviewRow& r : gameLearnerLog(w, 30, 6, 80, 10))
        rows.push_back({r.question, std::floor(r.day), r.grade});
    std::vector<Item> items = FsrsFit::itemsFromReviews(rows);
    std::reverse(items.begin(), items.end());
    ASSERT_GT(items.size(), 300u);
    double sum = 0;
    for (const Item& item : items) {
        const double r = FsrsFit::predictedRecall(item, w);
        // A recalled item costs -log(r), a forgotten one -log(1 - r): at r = 0.9 that is about
        // 0.105 against 2.303.
        sum += item.recalled ? -std::log(r) : -std::log(1 - r);
    }
    EXPECT_NEAR(FsrsFit::logLoss(items, w), sum / double(items.size()), 1e-12);
}

TEST(ReviewFitLoss, BinsItemsByIntervalReviewsAndLapses) {
    const Fsrs::Weights w = Fsrs::DefaultWeights;
    // Two alike items, one recalled, one not; a third with a lapse before, in a bin of its own.
    const Item a{{{0, Grade::Good}}, 3, true, 1};
    const Item b{{{0, Grade::Good}}, 3, false, 2};
    const Item c{{{0, Grade::Good}, {1, Grade::Again}}, 3, true, 3};
    const double ra = FsrsFit::predictedRecall(a, w);
    // Both items share a bin: the mean prediction is ra and the mean outcome (1 + 0) / 2 = 0.5, so
    // the error is their distance.
    EXPECT_NEAR(FsrsFit::rmseBins({a, b}, w), std::abs(ra - 0.5), 1e-12);
    const double rc = FsrsFit::predictedRecall(c, w);
    // Each bin's squared error counts once per item in it, here 2 and 1 out of 3. With ra = 0.9
    // and rc = 0.8 this is sqrt((0.32 + 0.04) / 3), about 0.346.
    const double expected = std::sqrt((2 * (ra - 0.5) * (ra - 0.5) + (rc - 1) * (rc - 1)) / 3);
    EXPECT_NEAR(FsrsFit::rmseBins({a, b, c}, w), expected, 1e-12);
}

// The fixed 12 seconds, set against the thirty from thirtySeconds, makes a right answer without
// hints come out as Good in the table below. Changing either number can change the expected
// grades.
AnswerEntry answer(qint64 atMs, int builtinNo, AnswerResult result, int hints = 0) {
    AnswerEntry e;
    e.answeredAtMs = atMs;
    e.question = {builtinNo, {}, {}};
    e.result = result;
    e.hints = hints;
    e.secondsUsed = 12;
    return e;
}

double thirtySeconds(const AnswerEntry&) {
    return 30;
}

TEST(ReviewFitItems, FromTheHistory) {
    constexpr auto R = AnswerResult::Right;
    constexpr auto W = AnswerResult::Wrong;
    constexpr auto S = AnswerResult::Skipped;
    struct Case {
        const char* name;
        QList<AnswerEntry> entries;
        std::vector<Item> items;
    };
    // Expected gaps are in days and count from the question's previous graded answer: answers at
    // 0, 6 and 36 hours give 0.25 in the history and 30 / 24 = 1.25 for the label. A gap of
    // exactly 24 hours already makes a label. The last field is the time of the labelled answer,
    // which also sets the order of items across questions.
    const Case cases[] = {
        {"same-day answers are history only", {answer(Dec16, 1, W), answer(Dec16 + 2 * Hour, 1, R)}, {}},
        {"the first answer a day later is a label, recalled when right",
         {answer(Dec16, 1, W), answer(Dec16 + 6 * Hour, 1, R), answer(Dec16 + 36 * Hour, 1, R, 1)},
         {{{{0, Grade::Again}, {0.25, Grade::Good}}, 1.25, true, Dec16 + 36 * Hour}}},
        {"a wrong answer is a lapse; the next label counts from it",
         {answer(Dec16, 1, R), answer(Dec16 + 48 * Hour, 1, W), answer(Dec16 + 72 * Hour, 1, R)},
         {{{{0, Grade::Good}}, 2, false, Dec16 + 48 * Hour},
          {{{0, Grade::Good}, {2, Grade::Again}}, 1, true, Dec16 + 72 * Hour}}},
        {"a skip is no review",
         {answer(Dec16, 1, R), answer(Dec16 + 30 * Hour, 1, S), answer(Dec16 + 60 * Hour, 1, R)},
         {{{{0, Grade::Good}}, 2.5, true, Dec16 + 60 * Hour}}},
        {"questions apart, items in the order of their labels",
         {answer(Dec16, 1, R), answer(Dec16 + Hour, 2, W), answer(Dec16 + 25 * Hour, 2, R),
          answer(Dec16 + 26 * Hour, 1, R)},
         {{{{0, Grade::Again}}, 1, true, Dec16 + 25 * Hour},
          {{{0, Grade::Good}}, 26.0 / 24, true, Dec16 + 26 * Hour}}},
    };
    for (const Case& c : cases) {
        const std::vector<Item> items = FsrsFit::itemsFromHistory(c.entries, thirtySeconds);
        // Must stop the test on a mismatch, because the loop below indexes the expected items by
        // the same i.
        ASSERT_EQ(items.size(), c.items.size()) << c.name;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& got = items[i];
            const Item& want = c.items[i];
            ASSERT_EQ(got.history.size(), want.history.size()) << c.name << ", item " << i;
            for (std::size_t k = 0; k < got.history.size(); ++k) {
                EXPECT_DOUBLE_EQ(got.history[k].elapsedDays, want.history[k].elapsedDays)
                    << c.name << ", item " << i;
                EXPECT_EQ(got.history[k].grade, want.history[k].grade) << c.name << ", item " << i;
            }
            EXPECT_DOUBLE_EQ(got.elapsedDays, want.elapsedDays) << c.name << ", item " << i;
            EXPECT_EQ(got.recalled, want.recalled) << c.name << ", item " << i;
            EXPECT_EQ(got.order, want.order) << c.name << ", item " << i;
        }
    }
}

// An item's prediction is the chance of recall the game's own memory of the question gives at the
// time of the labelled answer, worked out from the answers before it.
TEST(ReviewFitItems, PredictWhatTheGamesMemoryWould) {
    QList<AnswerEntry> entries;
    SimRandom rng(21);
    qint64 t = Dec16;
    for (int i = 0; i < 400; ++i) {
        // Items are traced back to their answer by its time alone, so no two answers may share a
        // millisecond.
        t += qint64(rng.uniform() * 20 * Hour);
        const double u = rng.uniform();
        entries.append(answer(t, 1 + int(rng.next() % 12),
                              u < 0.3 ? AnswerResult::Wrong : AnswerResult::Right, u > 0.9 ? 1 : 0));
        entries.last().secondsUsed = 3 + rng.uniform() * 20; // some Easy
    }
    const Fsrs::Weights w = learnerWeights(22);
    const std::vector<Item> items = FsrsFit::itemsFromHistory(entries, thirtySeconds);
    ASSERT_GT(items.size(), 100u);
    for (const Item& item : items) {
        QList<AnswerEntry> before;
        int question = 0;
        for (const AnswerEntry& e : entries) {
            if (e.answeredAtMs == item.order) question = e.question.builtinNo;
            // Strictly earlier, so the labelled answer cannot feed the memory that is asked to
            // predict it.
            if (e.answeredAtMs < item.order) before.append(e);
        }
        for (const ProverbMemory& m : memoriesFromHistory(before, thirtySeconds, w))
            if (m.question.builtinNo == question) {
                EXPECT_NEAR(m.recall(item.order), FsrsFit::predictedRecall(item, w), 1e-12);
            }
    }
}

TEST(ReviewFitItems, FromAReviewLog) {
    const std::vector<FsrsFit::ReviewRow> rows = {
        {"a", 0, Grade::Good},  {"b", 0, Grade::Again}, {"b", 0, Grade::Good},
        {"a", 3, Grade::Again}, {"b", 2, Grade::Hard},  {"a", 3, Grade::Good},
    };
    // Question a gives one item at day 3; its second answer that day gives none. Question b has
    // two reviews on day 0, both history, and its Hard on day 2 counts as recalled. The item of a
    // comes first although its day is later: items follow the position of the labelled row, 3
    // before 4, not the day.
    const std::vector<Item> items = FsrsFit::itemsFromReviews(rows);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].history.size(), 1u);
    EXPECT_EQ(items[0].elapsedDays, 3);
    EXPECT_FALSE(items[0].recalled);
    EXPECT_EQ(items[0].order, 3);
    EXPECT_EQ(items[1].history.size(), 2u);
    EXPECT_EQ(items[1].elapsedDays, 2);
    EXPECT_TRUE(items[1].recalled);
}

} // namespace
