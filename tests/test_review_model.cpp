#include "review/fsrs.h"
#include "review/memory_model.h"

#include <gtest/gtest.h>
#include <vector>

// The expected numbers below were worked out from the published FSRS-6 formulas and default
// weights with a calculator, not by running this code. Abbreviations: f = 0.9^(-1/w20) - 1
// = 0.9^(-1/0.1542) - 1 = 0.980346; D0(4) = w4 - e^(3*w5) + 1 = 6.4133 - 12.185 + 1 = -4.771631
// (the mean-reversion target, used unclamped).

namespace {

constexpr qint64 Day = MsPerDay;
constexpr qint64 Minute = 60'000;
// 2026-12-16 00:00 UTC.
constexpr qint64 Dec16 = 1'797'379'200'000;

AnswerEntry answer(qint64 atMs, int builtinNo, AnswerResult result, double secondsUsed = 12) {
    AnswerEntry e;
    e.answeredAtMs = atMs;
    e.question = {builtinNo, {}, {}};
    e.result = result;
    e.secondsUsed = secondsUsed;
    return e;
}

// Every question has 30 seconds; 12 of them is more than a third, so a right answer is Good.
double thirtySeconds(const AnswerEntry&) {
    return 30;
}

QList<ProverbMemory> memoriesOf(const QList<AnswerEntry>& entries) {
    return memoriesFromHistory(entries, thirtySeconds);
}

constexpr auto R = AnswerResult::Right;
constexpr auto W = AnswerResult::Wrong;

struct HistoryCase {
    const char* name;
    QList<AnswerEntry> entries;
    double stability;
    double difficulty;
    int reviews;
    int lapses;
};

class ReviewModelHistory : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(ReviewModelHistory, GivesTheStabilityAndDifficultyOfTheFormulas) {
    const HistoryCase& c = GetParam();
    const QList<ProverbMemory> memories = memoriesOf(c.entries);
    ASSERT_EQ(memories.size(), 1);
    const ProverbMemory& m = memories.front();
    EXPECT_NEAR(m.stability, c.stability, 1e-4);
    EXPECT_NEAR(m.difficulty, c.difficulty, 1e-4);
    EXPECT_EQ(m.reviews, c.reviews);
    EXPECT_EQ(m.lapses, c.lapses);
    EXPECT_EQ(m.lastReviewMs, c.entries.back().answeredAtMs);
}

INSTANTIATE_TEST_SUITE_P(
    HandComputed, ReviewModelHistory,
    ::testing::Values(
        // S = w2 = 2.3065; D = w4 - e^(2*w5) + 1 = 6.4133 - e^1.6668 + 1 = 6.4133 - 5.295196 + 1
        // = 2.118104.
        HistoryCase{"FirstGood", {answer(Dec16, 7, R)}, 2.3065, 2.118104, 1, 0},
        // R = (1 + f*3/2.3065)^-0.1542 = e^(-0.1542*0.822028) = 0.880948;
        // S' = S * (1 + e^w8 * (11 - D) * S^-w9 * (e^(w10*(1-R)) - 1))
        //    = 2.3065 * (1 + 6.502586 * 8.881896 * 0.870025 * 0.099401) = 2.3065 * 5.994756
        //    = 13.826904; D' = 0.001 * D0(4) + 0.999 * (2.118104 + 0) = 2.111214.
        HistoryCase{"GoodThenGoodAfterThreeDays",
                    {answer(Dec16, 7, R), answer(Dec16 + 3 * Day, 7, R)},
                    13.826904,
                    2.111214,
                    2,
                    0},
        // Again: S = w0 = 0.212, D = w4 = 6.4133. Ten minutes later, same day, Good:
        // SInc = e^(w17*(0 + w18)) * S^-w19 = 1.050720 * 0.212^-0.0658 (1.107458) = 1.163628;
        // S = 0.212 * 1.163628 = 0.246689; D = 0.001 * D0(4) + 0.999 * 6.4133 = 6.402115.
        HistoryCase{"AgainThenGoodTheSameDay",
                    {answer(Dec16, 7, W), answer(Dec16 + 10 * Minute, 7, R)},
                    0.246689,
                    6.402115,
                    2,
                    0},
        // S = w3 = 8.2956; D = w4 - e^(3*w5) + 1 = -4.771631, clamped to 1. 9 s of 30 is Easy.
        HistoryCase{"FirstEasy", {answer(Dec16, 7, R, 9)}, 8.2956, 1.0, 1, 0},
        // An hour after a first Good, right with a hint (Hard): SInc = e^(w17*(-1 + w18)) * S^-w19
        // = 0.610777 * 0.946494 = 0.578096, raised to 1, so S stays 2.3065.
        // D' = 2.118104 + 3.0194 * (10 - 2.118104)/9
        // = 4.762393; D'' = 0.001 * D0(4) + 0.999 * 4.762393 = 4.752858.
        HistoryCase{"HardTheSameDayNeverWeakens",
                    {answer(Dec16, 7, R),
                     [] {
                         AnswerEntry e = answer(Dec16 + 60 * Minute, 7, R);
                         e.hints = 1;
                         return e;
                     }()},
                    2.3065,
                    4.752858,
                    2,
                    0},
        // After "GoodThenGoodAfterThreeDays" (S = 13.826904, D = 2.111214), wrong 30 days later:
        // R = (1 + f*30/13.826904)^-0.1542 = 0.838785;
        // S'f = w11 * D^-w12 * ((S+1)^w13 - 1) * e^(w14*(1-R))
        //     = 1.4835 * 0.955155 * 1.031745 * 1.304385 = 1.906950,
        // under the bound S / e^(w17*w18) = 13.159451;
        // D' = 2.111214 + 2*3.0194 * (10 - 2.111214)/9 = 7.404414;
        // D'' = 0.001 * D0(4) + 0.999 * 7.404414 = 7.392238.
        HistoryCase{"LapseAfterALongInterval",
                    {answer(Dec16, 7, R), answer(Dec16 + 3 * Day, 7, R), answer(Dec16 + 33 * Day, 7, W)},
                    1.906950,
                    7.392238,
                    3,
                    1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReviewModelFsrs, ALapseIsBoundedSoASameDayGoodCannotOvertakeTheOldStability) {
    // S = 0.01, D = 1, R = 0: w11 * 1 * (1.01^w13 - 1) * e^w14 = 1.4835 * 0.002619 * 5.198135
    // = 0.020199, above the bound 0.01 / e^(w17*w18) = 0.009517.
    EXPECT_NEAR(Fsrs::stabilityAfterLapse(1, 0.01, 0), 0.009517, 1e-6);
}

TEST(ReviewModelFsrs, TheCurveIsAtTheRetentionAfterTheInterval) {
    // 90 % at t = S by the choice of the factor; the interval for 0.9 is S itself.
    EXPECT_NEAR(Fsrs::retrievability(13.8, 13.8), 0.9, 1e-12);
    EXPECT_NEAR(Fsrs::intervalDays(0.9, 13.8), 13.8, 1e-9);
    EXPECT_NEAR(Fsrs::retrievability(Fsrs::intervalDays(0.8, 5), 5), 0.8, 1e-12);
}

TEST(ReviewModelMemory, IsDueOnceRecallFallsBelowNinetyPercent) {
    const ProverbMemory m = memoriesOf({answer(Dec16, 7, R)}).front();
    // The first Good's stability, 2.3065 days, is the time to 90 %.
    EXPECT_NEAR(double(m.dueMs() - Dec16), 2.3065 * Day, 1.0);
    EXPECT_FALSE(m.due(m.dueMs() - Minute));
    EXPECT_TRUE(m.due(m.dueMs() + Minute));
    EXPECT_GT(m.recall(Dec16 + Day), m.recall(Dec16 + 2 * Day));
}

struct GradeCase {
    AnswerResult result;
    int hints;
    double used;
    double given;
    std::optional<Grade> grade;
};

TEST(ReviewModelGrades, FollowTheAnswer) {
    const std::vector<GradeCase> cases = {
        {AnswerResult::Wrong, 0, 3, 30, Grade::Again},
        {AnswerResult::TimedOut, 0, 30, 30, Grade::Again},
        {AnswerResult::Wrong, 2, 5, 30, Grade::Again},
        {AnswerResult::Right, 1, 3, 30, Grade::Hard}, // a hint outweighs speed
        {AnswerResult::Right, 0, 20, 30, Grade::Good},
        {AnswerResult::Right, 0, 10.01, 30, Grade::Good},
        {AnswerResult::Right, 0, 10, 30, Grade::Easy}, // exactly a third
        {AnswerResult::Right, 0, 7, 21, Grade::Easy},  // a third that is not a round number
        {AnswerResult::Right, 0, 1, 30, Grade::Easy},
        {AnswerResult::Skipped, 0, 2, 30, std::nullopt},
        {AnswerResult::Skipped, 3, 30, 30, std::nullopt},
    };
    for (const GradeCase& c : cases)
        EXPECT_EQ(gradeOf(c.result, c.hints, c.used, c.given), c.grade)
            << int(c.result) << " hints " << c.hints << " " << c.used << "/" << c.given;
}

TEST(ReviewModelHistory, ASkipChangesNothing) {
    const QList<AnswerEntry> plain = {answer(Dec16, 7, R), answer(Dec16 + 3 * Day, 7, R)};
    const QList<AnswerEntry> withSkips = {answer(Dec16 - Day, 7, AnswerResult::Skipped), plain[0],
                                          answer(Dec16 + Day, 7, AnswerResult::Skipped), plain[1],
                                          answer(Dec16 + 4 * Day, 9, AnswerResult::Skipped)};
    const QList<ProverbMemory> a = memoriesOf(plain);
    const QList<ProverbMemory> b = memoriesOf(withSkips);
    ASSERT_EQ(b.size(), 1); // question 9 was only skipped: never answered, no memory
    EXPECT_EQ(b[0].stability, a[0].stability);
    EXPECT_EQ(b[0].difficulty, a[0].difficulty);
    EXPECT_EQ(b[0].lastReviewMs, a[0].lastReviewMs);
    EXPECT_EQ(b[0].reviews, 2);
}

TEST(ReviewModelHistory, KeysThePlayersQuestionsByWrittenFormAndReading) {
    auto own = [](qint64 at, const char* written, const char* reading) {
        AnswerEntry e = answer(at, 0, R);
        e.question = {0, QString::fromUtf8(written), QString::fromUtf8(reading)};
        return e;
    };
    const QList<ProverbMemory> memories = memoriesOf({
        own(Dec16, "急がば回れ", "いそがばまわれ"),
        own(Dec16 + Day, "急がば回れ", "いそがばまはれ"),     // same writing, another reading
        own(Dec16 + Day, "石の上にも三年", "いそがばまわれ"), // another writing, same reading
        answer(Dec16 + Day, 1, R),                            // built-in number 1: not a player's
        own(Dec16 + 3 * Day, "急がば回れ", "いそがばまわれ"),
    });
    ASSERT_EQ(memories.size(), 4);
    EXPECT_EQ(memories[0].question.written, QStringLiteral("急がば回れ"));
    EXPECT_EQ(memories[0].question.reading, QStringLiteral("いそがばまわれ"));
    EXPECT_EQ(memories[0].reviews, 2);
    EXPECT_NEAR(memories[0].stability, 13.826904, 1e-4); // as Good, then Good after 3 days
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(memories[i].reviews, 1) << i;
    EXPECT_EQ(memories[3].question, (QuestionKey{1, {}, {}}));
}

TEST(ReviewModelDue, TakesOnlyDueOnesAndPutsTheMostLikelyToBeRecalledFirst) {
    auto memory = [](int no, double stability, qint64 lastMs) {
        return ProverbMemory{{no, {}, {}}, stability, 5, lastMs, 1, 0};
    };
    const qint64 now = Dec16 + 10 * Day;
    const QList<ProverbMemory> memories = {
        memory(1, 2, Dec16),               // 10 days on a 2-day memory: far gone
        memory(2, 30, Dec16),              // not due
        memory(3, 9, Dec16),               // just past its 9 days
        memory(4, 5, Dec16),               // between
        memory(5, 1, now - 12 * 3600'000), // half a day on a 1-day memory: not due
    };
    auto numbers = [](const QList<ProverbMemory>& list) {
        std::vector<int> out;
        for (const ProverbMemory& m : list)
            out.push_back(m.question.builtinNo);
        return out;
    };
    EXPECT_EQ(numbers(dueForReview(memories, now, 10)), (std::vector<int>{3, 4, 1}));
    EXPECT_EQ(numbers(dueForReview(memories, now, 2)), (std::vector<int>{3, 4}));
    EXPECT_EQ(numbers(dueForReview(memories, now, 10, ReviewOrder::MostForgottenFirst)),
              (std::vector<int>{1, 4, 3}));
    EXPECT_TRUE(dueForReview(memories, now, 0).isEmpty());
    EXPECT_TRUE(dueForReview(memories, Dec16 + Minute, 10).isEmpty());
}

TEST(ReviewModelText, SaysWhenAProverbComesBackInLocalCalendarDays) {
    constexpr int Tokyo = 9 * 3600;
    // 2026-12-16 23:00 in Tokyo is 14:00 UTC.
    const qint64 now = Dec16 + 14 * 3600'000;
    struct Case {
        qint64 dueMs;
        int offset;
        const char* text;
    };
    const std::vector<Case> cases = {
        {now - 3 * Day, Tokyo, "今日"},      // overdue
        {now + 30 * Minute, Tokyo, "今日"},  // 23:30 the same evening
        {now + 2 * 3600'000, Tokyo, "明日"}, // 01:00 the next morning in Tokyo…
        {now + 2 * 3600'000, 0, "今日"},     // …but 16:00 the same day in London
        {now + 2 * Day, Tokyo, "2日後"},     {now + 13 * Day, Tokyo, "13日後"},
        {now + 14 * Day, Tokyo, "2週間後"},  {now + 59 * Day, Tokyo, "8週間後"},
        {now + 60 * Day, Tokyo, "2か月後"},  {now + 200 * Day, Tokyo, "6か月後"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comesBackText(c.dueMs, now, c.offset), QString::fromUtf8(c.text))
            << (c.dueMs - now) / Minute << " minutes, offset " << c.offset;
}

} // namespace
