// The player's pace on the play: the time a question is given, a question with no limit, the
// score that counts the standard time only, the review round and a saved game at the pace, and
// the review's grades measured against the standard time.
#include "app/form1.h"
#include "collection/proverb_collection.h"
#include "platform/label_control.h"
#include "play_fixture.h"
#include "review/memory_model.h"
#include "review/review_round.h"
#include "save/data_rec.h"
#include "save_helpers.h"

#include <gtest/gtest.h>

using SaveHelpers::readBytes;
using SaveHelpers::recordPath;

namespace {

const QString Seven = QStringLiteral("あいうえおかき"); // 35 s at the standard pace in stages 1 and 2

const char* nameOf(Pace pace) {
    switch (pace) {
    case Pace::Normal: return "ふつう";
    case Pace::Slow: return "ゆっくり";
    case Pace::Slower: return "とてもゆっくり";
    case Pace::Untimed: return "じかんなし";
    }
    return "?";
}

// Ticks every half second for `ms`, as the window's timer does.
void tickFor(PlayFixture& p, uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 500) {
        p.fs.clock.now += 500;
        p.play.Tick();
    }
}

void pose(PlayFixture& p, int n) {
    ++p.posed;
    SaveHelpers::poseQuestion(p.fs, BuiltinProverbCount + p.catalogue.TuikaJukugos, n, [&] { p.play.Shutudai(); });
}

// Another start on the same player's folder that takes up the saved game.
struct NextStart {
    FakeStageScreen screen;
    PlayController play;
    explicit NextStart(PlayFixture& p) : play(screen, p.fs.services, p.catalogue, p.fs.playerFolder) {
        p.fs.dialogs.answer = true;
        play.TuikaLoaded();
        play.ReadRecord();
        play.StartTitle();
        p.fs.clock.now += 7000;
        play.Tick();
    }
};

} // namespace

TEST(Pace, WithNoLimitNothingTimesOutAfterTwoMinutesAndARightAnswerStillScores) {
    PlayFixture p;
    p.play.Settings.pace = Pace::Untimed;
    p.poseReading(Seven);
    tickFor(p, 120'000);
    EXPECT_TRUE(p.play.Round.Kaitochu);
    EXPECT_TRUE(p.settled.isEmpty());
    EXPECT_TRUE(p.screen.spoken.isEmpty());
    EXPECT_EQ(p.play.Game.FuseikaiCount, 0);
    EXPECT_EQ(p.counter(Counter::Time), QStringLiteral("じかんなし"));
    p.answerRight();
    ASSERT_EQ(p.settled.size(), 1);
    EXPECT_EQ(p.settled[0].second, AnswerResult::Right);
    EXPECT_EQ(p.play.Game.Score, 10) << "nothing is left of the standard time";
    EXPECT_EQ(p.counter(Counter::Time), QStringLiteral("じかんなし")) << "the clock stays as it was";
}

TEST(Pace, EachPaceGivesItsMultipleOfTheStandardTimeInEveryStage) {
    struct Case {
        int seikai;
        uint32_t standard; // the seven letters' standard time
    };
    const Case stages[] = {{0, 35000}, {10, 35000}, {25, 24500}, {29, 17500}};
    const std::pair<Pace, uint32_t> paces[] = {{Pace::Normal, 1}, {Pace::Slow, 2}, {Pace::Slower, 4}};
    for (const Case& c : stages) {
        for (const auto& [pace, factor] : paces) {
            SCOPED_TRACE(std::string(nameOf(pace)) + " at " + std::to_string(c.seikai));
            PlayFixture p;
            p.play.Settings.pace = pace;
            p.play.Game.SeikaiCount = c.seikai;
            p.poseReading(Seven);
            EXPECT_FALSE(p.play.Round.Untimed);
            EXPECT_EQ(p.play.Round.KaitoLimitTime, c.standard * factor);
            EXPECT_EQ(p.play.Round.timeGiven(), c.standard * factor);
            p.fs.clock.now += c.standard * factor - 1;
            p.play.Tick();
            EXPECT_TRUE(p.settled.isEmpty()) << "a millisecond is left";
            p.fs.clock.now += 1;
            p.play.Tick();
            ASSERT_EQ(p.settled.size(), 1);
            EXPECT_EQ(p.settled[0].second, AnswerResult::TimedOut);
        }
        SCOPED_TRACE(std::string("じかんなし at ") + std::to_string(c.seikai));
        PlayFixture p;
        p.play.Settings.pace = Pace::Untimed;
        p.play.Game.SeikaiCount = c.seikai;
        p.poseReading(Seven);
        EXPECT_TRUE(p.play.Round.Untimed);
        EXPECT_EQ(p.play.Round.timeGiven(), std::nullopt);
    }
}

TEST(Pace, TheTimeBonusCountsTheSecondsLeftOfTheStandardTimeNeverBelowZero) {
    struct Case {
        Pace pace;
        int seikai;
        uint32_t waited; // before the last tick
        int32_t score;
    };
    const Case cases[] = {
        // 35 s standard: 31.8 s of it left is 31 points and the 10 of a right answer.
        {Pace::Normal, 0, 3200, 41},    {Pace::Normal, 0, 34600, 10},   {Pace::Slow, 0, 3200, 41},
        {Pace::Slow, 0, 34600, 10},     {Pace::Slow, 0, 50000, 10},     {Pace::Slower, 0, 3200, 41},
        {Pace::Slower, 0, 100000, 10},  {Pace::Untimed, 0, 3200, 41},   {Pace::Untimed, 0, 120000, 10},
        // Stage 3 at 25 right answers: 24.5 s standard, 22.5 s of it left.
        {Pace::Normal, 25, 2000, 32},   {Pace::Slow, 25, 2000, 32},     {Pace::Slower, 25, 2000, 32},
        {Pace::Untimed, 25, 2000, 32},  {Pace::Slow, 25, 30000, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.pace)) + " at " + std::to_string(c.seikai) + " after " +
                     std::to_string(c.waited));
        PlayFixture p;
        p.play.Settings.pace = c.pace;
        p.play.Game.SeikaiCount = c.seikai;
        p.poseReading(Seven);
        p.fs.clock.now += c.waited;
        p.play.Tick();
        p.answerInZone();
        ASSERT_EQ(p.settled.size(), 1);
        ASSERT_EQ(p.settled[0].second, AnswerResult::Right);
        EXPECT_EQ(p.play.Game.Score, c.score);
    }
}

TEST(Pace, AChangeOfPaceTakesEffectFromTheNextQuestionNotTheOneOnShow) {
    PlayFixture p;
    p.poseReading(Seven);
    p.play.Settings.pace = Pace::Slow;
    p.fs.clock.now += 34'999;
    p.play.Tick();
    EXPECT_TRUE(p.settled.isEmpty());
    p.fs.clock.now += 1;
    p.play.Tick();
    ASSERT_EQ(p.settled.size(), 1) << "the question on show keeps its 35 s";
    EXPECT_EQ(p.settled[0].second, AnswerResult::TimedOut);

    p.poseReading(Seven);
    EXPECT_EQ(p.play.Round.KaitoLimitTime, 70000u);
    p.play.Settings.pace = Pace::Untimed;
    p.fs.clock.now += 70'000;
    p.play.Tick();
    ASSERT_EQ(p.settled.size(), 2);
    EXPECT_EQ(p.settled[1].second, AnswerResult::TimedOut);

    p.poseReading(Seven);
    EXPECT_TRUE(p.play.Round.Untimed);
    p.play.Settings.pace = Pace::Normal;
    tickFor(p, 120'000);
    EXPECT_EQ(p.settled.size(), 2) << "the question on show keeps having no limit";
    EXPECT_EQ(p.counter(Counter::Time), QStringLiteral("じかんなし"));

    p.poseReading(Seven); // a skip: the new question's time counts from the skipped one's posing
    EXPECT_FALSE(p.play.Round.Untimed);
    EXPECT_EQ(p.play.Round.KaitoLimitTime, 35000u);
}

TEST(Pace, TheReviewRoundPlaysAtThePaceAndTakesAChangeFromItsNextQuestion) {
    PlayFixture p;
    p.play.Settings.pace = Pace::Slower;
    p.play.push(std::make_unique<ReviewRound>(p.play.Round, QList<int32_t>{1, 2}, p.play.game()));
    p.play.Shutudai();
    ASSERT_EQ(p.play.Round.MondaiNo, 1);
    const auto letters = static_cast<uint32_t>(p.play.Round.ShutudaiMojiCount);
    EXPECT_EQ(p.play.Round.KaitoLimitTime, letters * 5000 * 4);

    p.play.Settings.pace = Pace::Untimed;
    EXPECT_EQ(p.play.Round.KaitoLimitTime, letters * 5000 * 4);
    p.play.Shutudai();
    ASSERT_EQ(p.play.Round.MondaiNo, 2);
    EXPECT_TRUE(p.play.Round.Untimed);
    p.settled.clear();
    tickFor(p, 120'000);
    EXPECT_TRUE(p.settled.isEmpty());
    EXPECT_EQ(p.counter(Counter::Time), QStringLiteral("じかんなし"));
}

TEST(Pace, ARoundBuiltWithTheRulesOfNowPlaysAtThePace) {
    PlayFixture p;
    p.play.Settings.pace = Pace::Slow;
    EXPECT_EQ(p.play.rulesNow().timePerLetterAt(0), 10000u);
    EXPECT_EQ(p.play.rulesNow().standardTimePerLetterAt(0), 5000u);
    p.play.Settings.pace = Pace::Untimed;
    EXPECT_EQ(p.play.rulesNow().timePerLetterAt(0), std::nullopt);
    EXPECT_EQ(p.play.rulesNow().withPace(Pace::Normal).timePerLetterAt(0), PlayRules{}.timePerLetterAt(0));
}

TEST(Pace, AQuestionWithNoLimitIsSavedWithALimitOfZeroAndResumesWithNoLimit) {
    struct Case {
        const char* name;
        uint32_t waited;
    };
    for (const Case& c : {Case{"with standard time left", 3000}, Case{"past the standard time", 40000}}) {
        SCOPED_TRACE(c.name);
        PlayFixture p;
        p.play.Settings.pace = Pace::Untimed;
        pose(p, 5);
        const auto standard = static_cast<int32_t>(p.play.Round.ShutudaiMojiCount) * 5000;
        ASSERT_GT(standard, 3000);
        ASSERT_LT(standard, 40000);
        tickFor(p, c.waited);
        p.play.PressFirefly(0, 300, 200);
        p.play.CloseQuery();
        const TDataRec rec = DataRecCodec::decode(readBytes(recordPath(p.fs)));
        EXPECT_EQ(rec.KaitoLimitTime, 0u);
        EXPECT_EQ(rec.TimeCount, std::max<int32_t>(standard - static_cast<int32_t>(c.waited), 0));
        EXPECT_TRUE(rec.Kaitochu);

        NextStart next(p); // its pace is the standard one: the question keeps its own
        ASSERT_EQ(next.play.Round.MondaiNo, 5);
        EXPECT_TRUE(next.play.Round.Untimed);
        EXPECT_TRUE(next.play.Round.Kaitochu);
        EXPECT_FALSE(next.screen.message) << "the question is still being answered";
        EXPECT_EQ(next.screen.counters[Counter::Time], QStringLiteral("じかんなし"));
        QList<AnswerResult> settled;
        QObject::connect(&next.play, &PlayController::answerSettled,
                         [&](int32_t, AnswerResult r) { settled << r; });
        for (int t = 0; t < 240; ++t) {
            p.fs.clock.now += 500;
            next.play.Tick();
        }
        EXPECT_TRUE(settled.isEmpty());
        EXPECT_EQ(next.screen.counters[Counter::Time], QStringLiteral("じかんなし"));
        next.play.Shutudai();
        EXPECT_FALSE(next.play.Round.Untimed) << "the next question is at the standard pace";
    }
}

TEST(Pace, AResumedSlowQuestionKeepsItsTimeAndScoresByTheStandardTime) {
    PlayFixture p;
    p.play.Settings.pace = Pace::Slow;
    pose(p, 5);
    const auto letters = static_cast<int32_t>(p.play.Round.ShutudaiMojiCount);
    p.fs.clock.now += 3200;
    p.play.Tick();
    p.play.PressFirefly(0, 300, 200);
    p.play.CloseQuery();
    const TDataRec rec = DataRecCodec::decode(readBytes(recordPath(p.fs)));
    EXPECT_EQ(rec.KaitoLimitTime, static_cast<uint32_t>(letters) * 10000);

    NextStart next(p);
    ASSERT_TRUE(next.play.Round.Kaitochu);
    EXPECT_EQ(next.play.Round.KaitoLimitTime, static_cast<uint32_t>(letters) * 10000);
    next.play.Tick();
    for (int f = 1; f < letters; ++f)
        next.play.PressFirefly(f, 300, 200);
    EXPECT_EQ(next.play.Game.SeikaiCount, 1);
    EXPECT_EQ(next.play.Game.Score, (letters * 5000 - 3200) / 1000 + 10);
}

TEST(Pace, AQuickAnswerIsEasyMeasuredAgainstTheStandardTimeWhateverThePace) {
    struct Case {
        int stage;
        double given; // as the history keeps it: the time at the pace, 0 for none or unknown
        double standard;
        double used;
        Grade grade;
    };
    // Seven letters: 35 s in stages 1 and 2; in stage 3 from 33.25 s down to 17.5 s.
    const Case cases[] = {
        {1, 35, 35, 11, Grade::Easy},      {1, 35, 35, 12, Grade::Good},      {1, 70, 35, 11, Grade::Easy},
        {1, 70, 35, 20, Grade::Good},      {1, 140, 35, 11, Grade::Easy},     {1, 140, 35, 40, Grade::Good},
        {1, 0, 35, 11, Grade::Easy},       {1, 0, 35, 90, Grade::Good},       {2, 35, 35, 12, Grade::Good},
        {2, 70, 35, 12, Grade::Good},      {3, 24.5, 24.5, 8, Grade::Easy},   {3, 49, 24.5, 8, Grade::Easy},
        {3, 49, 24.5, 9, Grade::Good},     {3, 98, 24.5, 9, Grade::Good},     {3, 33.25, 33.25, 11, Grade::Easy},
        {3, 66.5, 33.25, 11, Grade::Easy}, {3, 66.5, 33.25, 12, Grade::Good}, {3, 35, 17.5, 6, Grade::Good},
        {3, 70, 17.5, 5, Grade::Easy},     {3, 17.5, 17.5, 5, Grade::Easy},   {3, 0, 35, 11, Grade::Easy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + ", " + std::to_string(c.given) + " s given, " +
                     std::to_string(c.used) + " s used");
        AnswerEntry e;
        e.question = QuestionKey{0, QStringLiteral("七文字"), Seven};
        e.stage = c.stage;
        e.secondsGiven = c.given;
        e.secondsUsed = c.used;
        const double standard = ProverbCollection::secondsGivenOf(e);
        EXPECT_DOUBLE_EQ(standard, c.standard);
        EXPECT_EQ(gradeOf(AnswerResult::Right, 0, c.used, standard), c.grade);
    }
}

TEST(PaceInWindow, TheClockSaysThereIsNoLimitInItsOwnLook) {
    FakeServices fs;
    TForm1 form(fs.services, fs.playerFolder);
    SaveHelpers::endTitle(fs, form);
    const float size = form.LblTimeCount->fontSize();
    const QColor colour = form.LblTimeCount->color();
    form.Play->Settings.pace = Pace::Untimed;
    SaveHelpers::pose(fs, form, 5);
    fs.clock.now += 500;
    form.Timer1Timer();
    EXPECT_EQ(form.LblTimeCount->text(), QStringLiteral("じかんなし"));
    EXPECT_EQ(form.LblTimeCount->fontSize(), size);
    EXPECT_EQ(form.LblTimeCount->color(), colour);
    EXPECT_TRUE(form.LblTimeCount->glow()->isEnabled());
    fs.clock.now += 120'000;
    form.Timer1Timer();
    EXPECT_EQ(form.LblTimeCount->text(), QStringLiteral("じかんなし"));
    EXPECT_EQ(form.Play->Game.FuseikaiCount, 0);

    for (int i = 0; i < form.Play->Round.ShutudaiMojiCount; ++i)
        SaveHelpers::click(form, i);
    ASSERT_EQ(form.Play->Game.SeikaiCount, 1);

    form.Play->Settings.pace = Pace::Normal;
    SaveHelpers::pose(fs, form, 6);
    fs.clock.now += 500;
    form.Timer1Timer();
    EXPECT_EQ(form.LblTimeCount->text(), ZeroPad((form.Play->Round.ShutudaiMojiCount * 5000 - 500) / 1000, 4));
}
