// Posing a question on the controller with a recording stage: which question comes, the time it
// is given, what a skip, a new stage, a new game and a bonus question change, and what the play
// asks the stage to show. How the window draws it is in test_posing.cpp.
#include "play_fixture.h"

#include <functional>
#include <optional>
#include <random>
#include <set>

namespace {

// A reading of `n` distinct-looking letters.
QString reading(int n) {
    // The letters run on from code point 3042 and repeat after 80, well past the 47 the tests ask
    // for. A shorter reading is the beginning of a longer one, which the test of the cut reading
    // relies on.
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(0x3042 + i % 80);
    return s;
}

QString effect(SoundEffect e) {
    return QString::number(static_cast<int>(e));
}

// random and play are references into p, so p has to be declared before them. The scripted random
// hands out its script first, then turns to the fallback, and notes in asked the range of each
// draw.
struct PlayPosing : ::testing::Test {
    PlayFixture p;
    ScriptedRandom& random = p.fs.random;
    PlayController& play = p.play;

    void SetUp() override { useRealRandom(1); }

    // Draws that look random, so that a question already asked really does come up again.
    void useRealRandom(uint32_t seed, std::function<std::optional<int>(int)> override = {}) {
        // The engine lives in the closure, so a call to this starts the sequence afresh from the
        // seed and the draws then run on. An override that returns nothing leaves the draw to the
        // engine.
        random.fallback = [engine = std::mt19937(seed), override](int n) mutable {
            if (override) {
                if (std::optional<int> v = override(n)) return *v;
            }
            return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(engine);
        };
    }

    // Distinct two-letter readings for the 170 built-in questions.
    void fillBuiltIn() {
        // Remainder and quotient by 83 together determine n, so no two readings are alike: 170 is
        // 2 times 83 plus 4 and gets the letters at offsets 4 and 2. The table is filled from
        // index 1.
        for (int n = 1; n <= BuiltinProverbCount; ++n)
            p.catalogue.Q[n] = QString(QChar(0x3041 + n % 83)) + QChar(0x3041 + n / 83);
    }
    void fillBuiltIn(const QString& r) {
        // One reading for every built-in question, so a test knows the length and letters
        // whichever of them is drawn.
        for (int n = 1; n <= BuiltinProverbCount; ++n)
            p.catalogue.Q[n] = r;
    }
    void addTuika(const QStringList& readings) {
        // Count, readings and written forms must agree in length; the play is told last, when they
        // do. A second call replaces the list.
        p.catalogue.TuikaJukugos = static_cast<int32_t>(readings.size());
        p.catalogue.TuikaYomi = readings;
        p.catalogue.TuikaJukugo.clear();
        for (const QString& r : readings)
            p.catalogue.TuikaJukugo << QStringLiteral("書") + r;
        play.TuikaLoaded();
    }
};

} // namespace

TEST_F(PlayPosing, OneHundredSeventyQuestionsComeWithoutRepeatThenTheCycleStartsOver) {
    fillBuiltIn();
    std::set<int> seen;
    for (int q = 1; q <= BuiltinProverbCount; ++q) {
        play.SetMondai();
        EXPECT_TRUE(seen.insert(play.Round.MondaiNo).second)
            << "question " << play.Round.MondaiNo << " came twice";
        EXPECT_EQ(play.Round.ShutudaiBun, p.catalogue.Q[play.Round.MondaiNo]);
        EXPECT_EQ(play.Round.ShutudaiMojiCount, 2);
        // The cycle is reset as soon as its last question is drawn, not at the next draw: the
        // count goes from 169 straight to 0.
        EXPECT_EQ(play.Game.ShutudaiCount, q == 170 ? 0 : q);
    }
    EXPECT_EQ(seen.size(), 170u);
    EXPECT_EQ(std::count(play.Game.ShutudaiSumi.begin(), play.Game.ShutudaiSumi.end(), true), 0);
    // The question just asked may come again at once.
    const int last = play.Round.MondaiNo;
    // A draw of d gives question d + 1, so this scripts the same question again.
    random.script = {last - 1};
    play.SetMondai();
    EXPECT_EQ(play.Round.MondaiNo, last);
    EXPECT_EQ(play.Game.ShutudaiCount, 1);
}

TEST_F(PlayPosing, AdditionalQuestionsAreDrawnLikeBuiltInOnesAndReadFromTheirOwnList) {
    fillBuiltIn();
    addTuika({QStringLiteral("あいう"), QStringLiteral("えおかき")});

    // Cleared so that the front entry is this draw's range: 170 built-in questions and 2 own, 172.
    // Draw 170 is then the first past the built-in ones, number 171.
    random.asked.clear();
    random.script = {170};
    play.SetMondai();
    EXPECT_EQ(random.asked.front(), 172);
    EXPECT_EQ(play.Round.MondaiNo, 171);
    EXPECT_EQ(play.Round.ShutudaiBun, QStringLiteral("あいう"));
    EXPECT_EQ(play.Round.ShutudaiMojiCount, 3);
    EXPECT_EQ(play.Game.TuikaShutudaiSumi, (QList<bool>{true, false}));
    EXPECT_EQ(play.Game.TuikaShutudaiCount, 1);

    random.script = {170, 171}; // 171 again is drawn anew
    play.SetMondai();
    EXPECT_EQ(play.Round.MondaiNo, 172);
    EXPECT_EQ(play.Round.ShutudaiBun, QStringLiteral("えおかき"));
    EXPECT_EQ(play.Game.TuikaShutudaiCount, 2);

    // The rest of the cycle: the 170 built-in ones, then every flag clears.
    std::set<int> seen{171, 172};
    // With 171 and 172 in the set already, 170 more distinct numbers end the cycle on the last
    // draw; a repeat would fail the insert.
    for (int q = 0; q < BuiltinProverbCount; ++q) {
        play.SetMondai();
        EXPECT_TRUE(seen.insert(play.Round.MondaiNo).second) << play.Round.MondaiNo;
    }
    EXPECT_EQ(seen.size(), 172u);
    EXPECT_EQ(play.Game.ShutudaiCount, 0);
    EXPECT_EQ(play.Game.TuikaShutudaiCount, 0);
    EXPECT_EQ(play.Game.TuikaShutudaiSumi, (QList<bool>{false, false}));
}

TEST_F(PlayPosing, SetMondaiEmptiesTheAnswerRowAndHidesTheWrittenForm) {
    fillBuiltIn(reading(5));
    p.pose();
    // Firefly 3 is pressed before 0, so the row holds the fourth letter and then the first. The
    // checks below make sure there is something to empty before SetMondai is called.
    play.PressFirefly(3, 300, 200);
    play.PressFirefly(0, 300, 200);
    play.ShowSeikaiBun();
    ASSERT_EQ(play.Round.KaitoranText, reading(5).mid(3, 1) + reading(5).mid(0, 1));
    ASSERT_TRUE(p.screen.written);
    ASSERT_TRUE(p.screen.button(StageButton::Undo));

    play.SetMondai();
    EXPECT_TRUE(play.Round.KaitoranText.isEmpty());
    // -1 marks a place of the row without a firefly. The whole row is checked, not just the two
    // places that were filled.
    for (int i = 0; i < QuestionRound::MaxLetters; ++i)
        EXPECT_EQ(play.Round.HotaruNoOnKaitoran[i], -1) << i;
    EXPECT_FALSE(p.screen.written);
    // The stage was told, and the look used for a redraw must agree, or the written form would
    // come back.
    EXPECT_FALSE(play.look().written);
    EXPECT_FALSE(p.screen.button(StageButton::Undo)) << "an empty row has nothing to take back";
}

TEST_F(PlayPosing, TheTimeLimitIsFiveSecondsALetterShrinkingInStageThree) {
    struct Case {
        int letters, seikai;
        uint32_t limit;
    };
    // Seven letters at 5000 give 35000. From 20 right answers on, 5 percent goes for each answer
    // past 19: 12 letters at 25 right get 60000 less 30 percent, 42000, and 4 letters at 29 right
    // get 20000 less half, 10000. The rows at 19 and 20 hold the border.
    const Case cases[] = {
        {7, 0, 35000}, {12, 25, 42000}, {5, 19, 25000}, {5, 20, 23750}, {4, 29, 10000}, {40, 9, 200000},
    };
    for (const Case& c : cases) {
        fillBuiltIn(reading(c.letters));
        play.Game.SeikaiCount = c.seikai;
        // Without this the call would count as a skip of the question posed in the turn before.
        play.Round.Kaitochu = false;
        play.Shutudai();
        EXPECT_EQ(play.Round.ShutudaiMojiCount, c.letters);
        EXPECT_EQ(play.Round.KaitoLimitTime, c.limit) << c.letters << " letters at " << c.seikai;
    }
}

TEST_F(PlayPosing, AnEmptyReadingLaysNoLetterAndGetsNoTime) {
    fillBuiltIn();
    addTuika({QString()});
    random.script = {170};
    play.Shutudai();
    EXPECT_EQ(play.Round.MondaiNo, 171);
    EXPECT_EQ(play.Round.ShutudaiMojiCount, 0);
    EXPECT_EQ(play.Round.KaitoLimitTime, 0u);
    EXPECT_EQ(p.screen.laidCount, 0);
    EXPECT_TRUE(p.screen.letters.isEmpty());
}

TEST_F(PlayPosing, AHandEditedReadingLongerThanFortyLettersIsCutToTheFireflies) {
    fillBuiltIn();
    addTuika({reading(47)});
    random.script = {170};
    play.Shutudai();
    EXPECT_EQ(play.Round.ShutudaiBun, reading(40));
    EXPECT_EQ(play.Round.ShutudaiMojiCount, 40);
    // 40 letters at 5000; the uncut 47 would give 235000.
    EXPECT_EQ(play.Round.KaitoLimitTime, 200000u);
    EXPECT_EQ(p.screen.laidCount, 40);
    EXPECT_EQ(p.screen.letters, reading(40));
}

TEST_F(PlayPosing, TheFirstQuestionLeavesTheTitle) {
    fillBuiltIn(reading(3));
    play.StartTitle();
    p.fs.clock.now += 7000;
    play.Tick(); // the title's end: the buttons and the message come
    // These hold that the title's things are on show first, so the checks after Shutudai prove
    // that it takes them away.
    ASSERT_TRUE(p.screen.button(StageButton::Tuika));
    ASSERT_TRUE(p.screen.message);
    ASSERT_TRUE(p.screen.pictureShown);
    ASSERT_TRUE(p.screen.credit);

    play.Shutudai();
    EXPECT_FALSE(play.Title);
    EXPECT_FALSE(p.screen.pictureShown);
    EXPECT_FALSE(p.screen.credit);
    EXPECT_FALSE(p.screen.message);
    EXPECT_FALSE(p.screen.button(StageButton::Tuika));
    EXPECT_TRUE(p.screen.button(StageButton::Hint));
    EXPECT_TRUE(play.Round.Kaitochu);
    EXPECT_EQ(play.Round.KaitoStartTime, static_cast<int32_t>(p.fs.clock.now));
    EXPECT_FALSE(play.Game.Bonus);
    EXPECT_EQ(p.screen.letters, reading(3));
    EXPECT_FALSE(p.screen.flying) << "stage 1 keeps still";
    // A redraw from the look (after a round over the game) shows no title either.
    EXPECT_FALSE(play.look().pictureShown);
    EXPECT_FALSE(play.look().titleShown);
    EXPECT_FALSE(play.look().message);
}

TEST_F(PlayPosing, ASkipChargesTheTimeSpentToTheNextQuestionAndEndsTheRun) {
    fillBuiltIn(reading(4));
    play.Shutudai();
    // A start of 500 against a clock of 9000 tells the cases apart: a skip keeps 500, a fresh
    // start would read 9000.
    play.Round.KaitoStartTime = 500;
    play.Game.IsUseHint = true;
    play.Game.RenzokuSeikaiCount = 2;
    play.Game.FuseikaiCount = 1;
    p.fs.clock.now = 9000;
    const int asked = play.Game.ShutudaiCount;
    const int32_t skipped = play.Round.MondaiNo;

    play.Shutudai();
    EXPECT_EQ(play.Game.ShutudaiCount, asked + 1);
    EXPECT_TRUE(play.Round.Kaitochu);
    EXPECT_EQ(play.Round.KaitoStartTime, 500);
    EXPECT_TRUE(play.Game.IsUseHint);
    EXPECT_EQ(play.Game.RenzokuSeikaiCount, 0);
    EXPECT_EQ(p.counter(Counter::RenzokuSeikai), QStringLiteral("連続正解:00"));
    // A skip ends the streak but is not counted as a wrong answer.
    EXPECT_EQ(play.Game.FuseikaiCount, 1);
    ASSERT_EQ(p.settled.size(), 1);
    EXPECT_EQ(p.settled.back(), std::make_pair(skipped, AnswerResult::Skipped));

    // After a judged answer the clock starts afresh and the run goes on.
    play.Round.Kaitochu = false;
    // The skip brought the streak to 0; it is set to 2 again to show that a question after a
    // judged answer leaves it alone.
    play.Game.RenzokuSeikaiCount = 2;
    play.Shutudai();
    EXPECT_EQ(play.Round.KaitoStartTime, 9000);
    EXPECT_FALSE(play.Game.IsUseHint);
    EXPECT_EQ(play.Game.RenzokuSeikaiCount, 2);
    EXPECT_EQ(p.settled.size(), 1) << "nothing was skipped";
}

TEST_F(PlayPosing, ANewStageChangesTheBackgroundAndRefreshesTheLabelsTheClearLeftBehind) {
    struct Case {
        const char* name;
        int seikai, fuseikai;
        bool kaitochu;
        const char* background; // nullptr: no new stage
        bool zone;
    };
    // A new stage needs 10 or 20 right answers, a wrong count of 0 and no question still open. The
    // last three rows each break one of these.
    const Case cases[] = {
        {"stage 2", 10, 0, false, "Haikei1.jpg", false},
        {"stage 3", 20, 0, false, "Haikei2.jpg", true},
        {"a wrong answer since", 10, 1, false, nullptr, false},
        {"a skip at ten", 10, 0, true, nullptr, false},
        {"mid-stage", 15, 0, false, nullptr, false},
    };
    fillBuiltIn(reading(3));
    for (const Case& c : cases) {
        // The stage as the last stage's play left it: its labels from before the clear, blinking.
        PlayOutcome before;
        before.background = QStringLiteral("Haikei0.jpg");
        before.clickZone = false;
        before.counters = {{Counter::Fuseikai, QStringLiteral("不正解:02")},
                           {Counter::RenzokuSeikai, QStringLiteral("連続正解:05")},
                           {Counter::Hint, QStringLiteral("HINT:0003")}};
        before.blink = PlayOutcome::Blink::Start;
        // Put on the stage straight from an outcome, past the play's counts, so the two disagree:
        // the label says 3 hints are left while the count below says none are used. Whether the
        // labels are refreshed then shows.
        play.Present(before);
        play.Game.SeikaiCount = c.seikai;
        play.Game.FuseikaiCount = c.fuseikai;
        play.Game.RenzokuSeikaiCount = 0;
        play.Game.UseHintCount = 0;
        play.Round.Kaitochu = c.kaitochu;

        play.Shutudai();
        const bool stage = c.background != nullptr;
        EXPECT_EQ(p.screen.background, QString::fromLatin1(stage ? c.background : "Haikei0.jpg")) << c.name;
        EXPECT_EQ(p.screen.clickZone, c.zone) << c.name;
        EXPECT_EQ(p.screen.blinking, !stage) << c.name;
        if (stage) {
            EXPECT_EQ(p.counter(Counter::Fuseikai), QStringLiteral("不正解:00")) << c.name;
            EXPECT_EQ(p.counter(Counter::RenzokuSeikai), QStringLiteral("連続正解:00")) << c.name;
            EXPECT_EQ(p.counter(Counter::Hint), QStringLiteral("HINT:0010")) << c.name;
        } else {
            EXPECT_EQ(p.counter(Counter::Hint), QStringLiteral("HINT:0003")) << c.name;
        }
    }
}

TEST_F(PlayPosing, ANewGameResetsCountersScoreHintsAndBackgroundButNotTheAskedQuestions) {
    fillBuiltIn(reading(3));
    // Both ends of a game lead to the same reset: over with 17 right and 5 wrong, cleared with 30
    // right.
    for (bool over : {true, false}) {
        play.Game.GameOver = over;
        play.Game.GameClear = !over;
        play.Round.Kaitochu = false;
        play.Game.SeikaiCount = over ? 17 : 30;
        play.Game.RenzokuSeikaiCount = 2;
        play.Game.FuseikaiCount = over ? 5 : 3;
        play.Game.Score = 1200;
        play.Game.HighScore = 3150;
        play.Game.UseHintCount = 4;
        PlayOutcome before; // the last game's stage
        before.background = QStringLiteral("Haikei2.jpg");
        before.clickZone = true;
        before.blink = PlayOutcome::Blink::Start;
        play.Present(before);
        // Flags and count are set together so that they agree: one question, number 5, is asked.
        // The call adds one, so the count must be 2 with flag 5 still set.
        play.Game.ShutudaiSumi.fill(false);
        play.Game.ShutudaiSumi[5] = true;
        play.Game.ShutudaiCount = 1;

        play.Shutudai();
        EXPECT_EQ(play.Game.SeikaiCount, 0);
        EXPECT_EQ(play.Game.RenzokuSeikaiCount, 0);
        EXPECT_EQ(play.Game.FuseikaiCount, 0);
        EXPECT_EQ(play.Game.Score, 0);
        EXPECT_EQ(play.Game.UseHintCount, 0);
        EXPECT_EQ(p.counter(Counter::Seikai), QStringLiteral("正解:00"));
        EXPECT_EQ(p.counter(Counter::RenzokuSeikai), QStringLiteral("連続正解:00"));
        EXPECT_EQ(p.counter(Counter::Fuseikai), QStringLiteral("不正解:00"));
        EXPECT_EQ(p.counter(Counter::Score), QStringLiteral("SCORE:0000"));
        EXPECT_EQ(p.counter(Counter::HighScore), QStringLiteral("HIGHSCORE:3150"));
        EXPECT_EQ(p.counter(Counter::Hint), QStringLiteral("HINT:0010"));
        EXPECT_FALSE(p.screen.blinking);
        EXPECT_FALSE(p.screen.clickZone);
        EXPECT_EQ(p.screen.background, QStringLiteral("Haikei0.jpg"));
        EXPECT_FALSE(play.Game.GameOver);
        EXPECT_FALSE(play.Game.GameClear);
        EXPECT_TRUE(play.Game.ShutudaiSumi[5]);
        EXPECT_EQ(play.Game.ShutudaiCount, 2);
        EXPECT_TRUE(play.Round.Kaitochu);
        EXPECT_EQ(p.screen.laidCount, 3);
        EXPECT_FALSE(p.screen.flying);
    }
}

TEST_F(PlayPosing, ABonusQuestionComesOnlyWithThreeOrFourWrongAnswers) {
    struct Case {
        int fuseikai;
        int draw; // answer to the bonus draw
        int asks; // the bonus draw's range, 0 when none is made
        bool bonus;
    };
    // A draw of 0 gives the bonus, so the chance is 1 in 20 with three wrong answers and 1 in 10
    // with four; with 0, 2 or 5 no draw is made.
    const Case cases[] = {
        {3, 0, 20, true},  {3, 1, 20, false}, {3, 19, 20, false}, {4, 0, 10, true},
        {4, 9, 10, false}, {2, 0, 0, false},  {5, 0, 0, false},   {0, 0, 0, false},
    };
    fillBuiltIn(reading(2));
    for (const Case& c : cases) {
        // The bonus draw gets the row's answer; other ranges fall through to the seeded engine.
        useRealRandom(3, [&](int n) -> std::optional<int> {
            if (n == 20 || n == 10) return c.draw;
            return std::nullopt;
        });
        play.Round.Kaitochu = false;
        play.Game.FuseikaiCount = c.fuseikai;
        play.BonusTime = 0;
        PlayOutcome before; // the last answer's picture is on show
        before.picture = PlayOutcome::Picture{QStringLiteral("seikai.png"), 0, 0xFFFFD700, false};
        play.Present(before);
        // Emptied after the picture is put on show, so that what the two lists hold afterwards
        // comes from Shutudai.
        p.screen.effects.clear();
        random.asked.clear();
        p.fs.clock.now += 1000;

        play.Shutudai();
        const std::string name = std::to_string(c.fuseikai) + " wrong, draw " + std::to_string(c.draw);
        EXPECT_EQ(play.Game.Bonus, c.bonus) << name;
        EXPECT_EQ(std::count(random.asked.begin(), random.asked.end(), 20), c.asks == 20 ? 1 : 0) << name;
        EXPECT_EQ(std::count(random.asked.begin(), random.asked.end(), 10), c.asks == 10 ? 1 : 0) << name;
        if (c.asks) {
            // The bonus draw is the last one, after the question and whatever else is drawn for
            // it.
            EXPECT_EQ(random.asked.back(), c.asks) << name;
        }
        EXPECT_EQ(p.screen.pictureShown, c.bonus) << name;
        EXPECT_EQ(p.screen.effects, c.bonus ? QStringList{effect(SoundEffect::Bonus)} : QStringList{})
            << name;
        if (c.bonus) {
            ASSERT_TRUE(p.screen.picture) << name;
            EXPECT_EQ(p.screen.picture->name, QStringLiteral("Bonus.png")) << name;
            EXPECT_FLOAT_EQ(p.screen.picture->angle, 20) << name;
            EXPECT_EQ(p.screen.picture->glowArgb, 0xFFFFD700u) << name;
            EXPECT_EQ(play.BonusTime, p.fs.clock.now) << name;
        } else {
            EXPECT_EQ(play.BonusTime, 0u) << name;
        }
    }
}

TEST_F(PlayPosing, TheHintButtonIsEnabledOnlyWhileHintsAreLeftInTheStage) {
    fillBuiltIn(reading(2));
    // The count is of hints used, out of 10 in a stage: 9 used still leave one.
    for (int used : {10, 9, 0}) {
        // Switched off first, so that an enabled button can only come from Shutudai.
        play.enableButton(StageButton::Hint, false);
        play.Game.UseHintCount = used;
        play.Round.Kaitochu = false;
        play.Shutudai();
        EXPECT_EQ(p.screen.button(StageButton::Hint), used < 10) << used;
    }
}
