// The game's rules on their own: counters, the question being answered and the normal game's
// verdicts, with no window.
#include "fakes.h"
#include "game/game_state.h"
#include "game/normal_game.h"
#include "game/question_round.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// The steps fall at 10 and 20 right answers. From 20 on, each right answer takes 250 off the time
// per letter, beginning with the 20th itself: 20 gives 4750, 25 gives 3500, 29 gives 2500. The
// rows at 9 and 19 hold the last value before each step, so a limit moved by one shows up here.
TEST(GameState, TheStageAndItsRulesFollowTheRightAnswers) {
    struct Case {
        int seikai, stage;
        bool fly, zoneOnly;
        uint32_t perLetter;
    };
    const Case cases[] = {
        {0, 1, false, false, 5000}, {9, 1, false, false, 5000}, {10, 2, true, false, 5000},
        {19, 2, true, false, 5000}, {20, 3, true, true, 4750},  {21, 3, true, true, 4500},
        {25, 3, true, true, 3500},  {29, 3, true, true, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seikai);
        GameState g;
        g.SeikaiCount = c.seikai;
        EXPECT_EQ(g.stage(), c.stage);
        EXPECT_EQ(g.firefliesFly(), c.fly);
        EXPECT_EQ(g.onlyZoneCounts(), c.zoneOnly);
        EXPECT_EQ(g.timePerLetter(), c.perLetter);
    }
}

TEST(GameState, TheWrongCounterBlinksFromTheThirdWrongAnswer) {
    // Only the first entry names its type; the list takes its element type from that one, and the
    // bare braces after it are converted to it.
    for (const auto& [fuseikai, blinks] : {std::pair{0, false}, {2, false}, {3, true}, {4, true}}) {
        GameState g;
        g.FuseikaiCount = fuseikai;
        EXPECT_EQ(g.fuseikaiBlinks(), blinks) << fuseikai << " wrong";
    }
}

// Three conditions must hold together: the count is a multiple of ten, it is not zero, and no
// wrong answer stands. 0 is a multiple of ten too but must not open a stage, and 15 shows that
// being past the first clear is not enough.
TEST(GameState, ANewStageOpensOnlyAfterAClearWithNoWrongAnswerSince) {
    struct Case {
        int seikai, fuseikai;
        bool opens;
    };
    for (const Case& c : {Case{10, 0, true}, Case{20, 0, true}, Case{10, 1, false}, Case{9, 0, false},
                          Case{0, 0, false}, Case{15, 0, false}}) {
        GameState g;
        g.SeikaiCount = c.seikai;
        g.FuseikaiCount = c.fuseikai;
        EXPECT_EQ(g.stageClearedBeforeNext(), c.opens) << c.seikai << " right, " << c.fuseikai << " wrong";
    }
}

// Each scripted number picks the question one above it, and a pick already asked is thrown away
// for the next number. The first draw uses 4 (question 5); the second uses 0 and 4 (questions 1
// and 5, both asked) and then 170 (question 171); the third uses 6 (question 7).
TEST(GameState, DrawsEachQuestionOncePerCycleAndStartsANewCycleWhenAllAreAsked) {
    ScriptedRandom random;
    GameState g;
    // Every built-in question asked but 5 and 7; the player has one question, 171.
    for (int k = 1; k <= BuiltinProverbCount; ++k) g.ShutudaiSumi[k] = k != 5 && k != 7;
    // The count has to agree with the flags set above, since the end of the cycle shows in the
    // counts going back to zero.
    g.ShutudaiCount = BuiltinProverbCount - 2;
    random.script = {4, 0, 4, 170, 6};
    EXPECT_EQ(g.drawQuestion(random, 1), 5);   // 1 is asked, 5 is not
    EXPECT_EQ(g.drawQuestion(random, 1), 171); // 5 now asked
    // The player's questions have flags of their own, starting at index 0 for question 171. A
    // wrong size must stop the test here, before the element is read.
    ASSERT_EQ(g.TuikaShutudaiSumi.size(), 1);
    EXPECT_TRUE(g.TuikaShutudaiSumi[0]);
    EXPECT_EQ(g.drawQuestion(random, 1), 7); // the last of the cycle: the next cycle starts at once
    EXPECT_EQ(g.ShutudaiCount, 0);
    EXPECT_EQ(g.TuikaShutudaiCount, 0);
    EXPECT_FALSE(g.TuikaShutudaiSumi[0]);
    // Question 7 is not marked either, although it was just drawn: the reset comes after the draw
    // is recorded, so the new cycle begins with no question asked.
    EXPECT_EQ(std::count(g.ShutudaiSumi.begin(), g.ShutudaiSumi.end(), true), 0);
}

// The row works as a stack: undo hands back the firefly whose letter was placed last, here 0 and
// then 4. Since 0 is a real firefly, an empty row answers -1, and a free place in
// HotaruNoOnKaitoran holds -1 as well.
TEST(QuestionRound, TakesAndGivesBackLettersInOrder) {
    QuestionRound r;
    r.pose(3, QStringLiteral("すめばみやこ"));
    r.clearRow();
    r.take(4, QStringLiteral("す"));
    r.take(0, QStringLiteral("め"));
    EXPECT_EQ(r.KaitoranText, QStringLiteral("すめ"));
    EXPECT_FALSE(r.rowFull());
    EXPECT_EQ(r.undo(), 0);
    EXPECT_EQ(r.undo(), 4);
    EXPECT_EQ(r.undo(), -1);
    EXPECT_TRUE(r.KaitoranText.isEmpty());
    EXPECT_EQ(r.HotaruNoOnKaitoran[0], -1);
}

// The text and its letter count must be cut together; a count left at 45 would run past the
// shortened text.
TEST(QuestionRound, AReadingLongerThanTheFirefliesIsCutToThem) {
    QuestionRound r;
    r.pose(171, QString(45, u'あ'));
    EXPECT_EQ(r.ShutudaiMojiCount, QuestionRound::MaxLetters);
    EXPECT_EQ(r.ShutudaiBun.size(), QuestionRound::MaxLetters);
}

// Two letters at 5000 each give a limit of 10000. The time left may go below zero or above the
// limit, while the time used stays between 0 and the limit: 12000 elapsed reads as -2000 left but
// 10000 used.
TEST(QuestionRound, TheCountdownReadsAClockThatWraps) {
    struct Case {
        const char* name;
        uint32_t start, now;
        int32_t left;
        int64_t used;
    };
    const Case cases[] = {
        {"just posed", 1000, 1000, 10000, 0},
        {"half spent", 1000, 6000, 5000, 5000},
        {"over time", 1000, 13000, -2000, 10000},
        {"across the wrap", 0xFFFFF000u, 0x00000800u, 10000 - 0x1800, 0x1800},
        {"a clock read before the start", 5000, 4000, 11000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestionRound r;
        r.pose(1, QStringLiteral("おに"));
        r.limitTime(5000, 5000);
        r.startCountdown(c.start);
        EXPECT_EQ(r.KaitoLimitTime, 10000u);
        EXPECT_EQ(r.timeLeft(c.now), c.left);
        EXPECT_EQ(r.timeUsed(c.now), c.used);
    }
}

// Of the 30000 given, 18000 were already spent, so the countdown must behave as if it had started
// 18000 before the moment of resuming. With the clock at 0x100 that start lies before the wrap,
// and the subtraction has to wrap back with it.
TEST(QuestionRound, ARestoredCountdownGoesOnWithTheTimeThatWasLeft) {
    QuestionRound r;
    r.KaitoLimitTime = 30000;
    r.TimeCount = 12000;
    r.resumeCountdown(0x00000100u); // the restart may come just after the clock wrapped
    EXPECT_EQ(r.timeLeft(0x00000100u), 12000);
    EXPECT_EQ(r.timeLeft(0x00000100u + 2000), 10000);
}

// The normal game over its own state: what an answer changes and what it asks the window to show.
struct Normal {
    GameState game;
    QuestionRound round;
    // Read through the lambda at each call, so a value set after construction still reaches the
    // mode.
    int tuika = 0;
    NormalGame mode{game, round, [this] { return tuika; }};

    // An outcome may carry several texts for one counter; the last is the one left on the label.
    // An empty result means the counter was not touched.
    static QString shown(const PlayOutcome& out, Counter c) {
        QString last;
        for (const auto& [counter, text] : out.counters)
            if (counter == c) last = text;
        return last;
    }
};

// A right answer earns 10 points, 1 for each whole second left and 100 when the streak has reached
// three. So 12345 ms give 10 + 12 = 22, and the third in a row from 50 points gives 50 + 10 + 100
// = 160. A streak also takes back one wrong answer, and blinking stops only if that brings the
// count below three: 3 to 2 stops it, 4 to 3 does not.
TEST(NormalGame, ARightAnswerScoresCountsAndPicksItsPictureAndSound) {
    struct Case {
        const char* name;
        int seikai, renzoku, fuseikai, score, timeLeft, hints;
        bool hinted, bonus;
        int wantSeikai, wantRenzoku, wantFuseikai, wantScore, wantHints;
        std::optional<SoundEffect> effect;
        const char* picture;
        PlayOutcome::Blink blink;
        bool cleared;
    };
    using B = PlayOutcome::Blink;
    const Case cases[] = {
        {"whole seconds left count", 0, 0, 0, 0, 12345, 0, false, false, 1, 1, 0, 22, 0, SoundEffect::Seikai,
         "seikai.png", B::Keep, false},
        {"the third in a row takes a wrong answer back", 2, 2, 3, 50, 0, 0, false, false, 3, 3, 2, 160, 0,
         SoundEffect::RenzokuSeikai, "renzokuseikai.png", B::Stop, false},
        {"a streak with four wrong answers keeps the counter blinking", 2, 2, 4, 0, 0, 0, false, false, 3, 3, 3,
         110, 0, SoundEffect::RenzokuSeikai, "renzokuseikai.png", B::Keep, false},
        {"a hint breaks the streak", 5, 4, 1, 0, 1999, 2, true, false, 6, 0, 1, 11, 2, SoundEffect::Seikai,
         "seikai.png", B::Keep, false},
        {"a bonus question clears the wrong answers", 4, 0, 4, 0, 0, 0, false, true, 5, 1, 0, 10, 0,
         SoundEffect::Seikai, "seikai.png", B::Stop, false},
        {"the tenth clears the stage with its own sound only", 9, 4, 2, 0, 0, 6, false, false, 10, 0, 0, 110, 0,
         SoundEffect::StageClear, "10toppa.png", B::Stop, false},
        {"the thirtieth clears the game", 29, 0, 0, 1000, 0, 3, false, false, 30, 1, 0, 1010, 3,
         SoundEffect::GameClear, "GameClear.png", B::Stop, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Normal n;
        GameState& g = n.game;
        g.SeikaiCount = c.seikai;
        g.RenzokuSeikaiCount = c.renzoku;
        g.FuseikaiCount = c.fuseikai;
        g.Score = c.score;
        g.UseHintCount = c.hints;
        g.IsUseHint = c.hinted;
        g.Bonus = c.bonus;
        // Higher than any score in the table, so that the clear at 1010 points shows the plain
        // picture and not the one for a new record.
        g.HighScore = 2000;
        n.round.TimeCount = c.timeLeft;
        const PlayOutcome out = n.mode.judged(true);
        EXPECT_EQ(g.SeikaiCount, c.wantSeikai);
        EXPECT_EQ(g.RenzokuSeikaiCount, c.wantRenzoku);
        EXPECT_EQ(g.FuseikaiCount, c.wantFuseikai);
        EXPECT_EQ(g.Score, c.wantScore);
        EXPECT_EQ(g.UseHintCount, c.wantHints);
        EXPECT_EQ(out.effect, c.effect);
        // The picture is optional and is dereferenced just below, so its absence has to end the
        // test.
        ASSERT_TRUE(out.picture);
        EXPECT_EQ(out.picture->name, QString::fromUtf8(c.picture));
        EXPECT_EQ(out.picture->angle, 0);
        EXPECT_EQ(out.blink, c.blink);
        EXPECT_EQ(g.GameClear, c.cleared);
        EXPECT_EQ(out.save, c.cleared);
        EXPECT_EQ(out.message.has_value(), c.cleared);
        // The bonus flag lasts until the window has shown (and perhaps saved) the verdict.
        EXPECT_EQ(g.Bonus, c.bonus);
        n.mode.judgingDone();
        EXPECT_FALSE(g.Bonus);
    }
}

// The streak goes from 6 to 7 and takes one wrong answer back, from 2 to 1. The labels get those
// values, then the clear sets both counters to 0. Texts made after the reset would show 00 in both
// places.
TEST(NormalGame, AStageClearLeavesTheLabelsWithTheValuesBeforeIt) {
    Normal n;
    n.game.SeikaiCount = 19;
    n.game.RenzokuSeikaiCount = 6;
    n.game.FuseikaiCount = 2;
    const PlayOutcome out = n.mode.judged(true);
    EXPECT_EQ(Normal::shown(out, Counter::RenzokuSeikai), QStringLiteral("連続正解:07"));
    EXPECT_EQ(Normal::shown(out, Counter::Fuseikai), QStringLiteral("不正解:01"));
    EXPECT_EQ(Normal::shown(out, Counter::Seikai), QStringLiteral("正解:20"));
    EXPECT_TRUE(out.picture->raised);
    EXPECT_EQ(n.game.RenzokuSeikaiCount, 0);
    EXPECT_EQ(n.game.FuseikaiCount, 0);
}

TEST(NormalGame, AClearAboveTheHighScoreSetsItAndSaysSo) {
    Normal n;
    n.game.SeikaiCount = 29;
    n.game.Score = 2500;
    n.game.HighScore = 2000;
    const PlayOutcome out = n.mode.judged(true);
    // The final answer's own 10 points count before the comparison: 2500 + 10.
    EXPECT_EQ(n.game.HighScore, 2510);
    EXPECT_EQ(out.picture->name, QStringLiteral("newrecord.png"));
    ASSERT_TRUE(out.message);
    EXPECT_TRUE(out.message->startsWith(QStringLiteral("記録更新!! (2510点)")));
    // Set to false, which differs from an empty value: false switches the zone off, empty leaves
    // it as it is.
    EXPECT_EQ(out.clickZone, false);
    // The high score's label changes with the next game, not now.
    EXPECT_TRUE(Normal::shown(out, Counter::HighScore).isEmpty());
}

// The score stops at zero, so 5 points less 10 leave 0. Blinking is asked for only by the miss
// that reaches three; the fourth finds it running and sends Keep. The fifth ends the game with a
// sound and picture of its own, yet unlike a clear it asks for no save.
TEST(NormalGame, AMissCostsTenPointsAndFiveEndTheGame) {
    struct Case {
        int fuseikai, score;
        int wantScore;
        std::optional<SoundEffect> effect;
        const char* picture;
        PlayOutcome::Blink blink;
        bool over;
    };
    using B = PlayOutcome::Blink;
    const Case cases[] = {
        {0, 25, 15, SoundEffect::Fuseikai, "fuseikai.png", B::Keep, false},
        {2, 5, 0, SoundEffect::Fuseikai, "fuseikai.png", B::Start, false},
        {3, 100, 90, SoundEffect::Fuseikai, "fuseikai.png", B::Keep, false},
        {4, 100, 90, SoundEffect::GameOver, "GameOver.png", B::Keep, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fuseikai);
        Normal n;
        n.game.FuseikaiCount = c.fuseikai;
        n.game.RenzokuSeikaiCount = 2;
        n.game.Score = c.score;
        const PlayOutcome out = n.mode.missed();
        EXPECT_EQ(n.game.FuseikaiCount, c.fuseikai + 1);
        EXPECT_EQ(n.game.RenzokuSeikaiCount, 0);
        EXPECT_EQ(n.game.Score, c.wantScore);
        EXPECT_EQ(out.effect, c.effect);
        EXPECT_EQ(out.picture->name, QString::fromUtf8(c.picture));
        EXPECT_EQ(out.picture->angle, 20);
        EXPECT_EQ(out.blink, c.blink);
        EXPECT_EQ(n.game.GameOver, c.over);
        EXPECT_EQ(n.mode.ended(), c.over);
        EXPECT_EQ(out.message.has_value(), c.over);
        EXPECT_FALSE(out.save);
    }
}

// An empty background or zone means the window keeps what it has. The skip at 20 right and none
// wrong meets the condition for opening a stage, so the skipping flag has to hold it back, or the
// opening would be repeated with each skip.
TEST(NormalGame, BeforePosingASkipANewGameOrANewStage) {
    struct Case {
        const char* name;
        int seikai, fuseikai, renzoku;
        bool over, skipping;
        std::optional<QString> background;
        std::optional<bool> zone;
        int wantSeikai, wantRenzoku;
    };
    const Case cases[] = {
        {"a skip ends the streak", 4, 1, 3, false, true, std::nullopt, std::nullopt, 4, 0},
        {"a new game after game over", 7, 5, 0, true, false, QStringLiteral("Haikei0.jpg"), false, 0, 0},
        {"stage 2 opens", 10, 0, 0, false, false, QStringLiteral("Haikei1.jpg"), std::nullopt, 10, 0},
        {"stage 3 opens with its zone", 20, 0, 0, false, false, QStringLiteral("Haikei2.jpg"), true, 20, 0},
        {"a skip in the first question of a stage changes nothing more", 20, 0, 2, false, true, std::nullopt,
         std::nullopt, 20, 0},
        {"a wrong answer since the clear: the stage is under way", 10, 1, 0, false, false, std::nullopt,
         std::nullopt, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Normal n;
        n.game.SeikaiCount = c.seikai;
        n.game.FuseikaiCount = c.fuseikai;
        n.game.RenzokuSeikaiCount = c.renzoku;
        n.game.GameOver = c.over;
        // Set in each case, because a bonus belongs to one question and must be gone before the
        // next, whether that comes by a skip, a new game or a new stage.
        n.game.Bonus = true;
        EXPECT_EQ(n.mode.startsNewGame(), c.over);
        const PlayOutcome out = n.mode.beforePosing(c.skipping);
        EXPECT_EQ(out.background, c.background);
        EXPECT_EQ(out.clickZone, c.zone);
        EXPECT_EQ(n.game.SeikaiCount, c.wantSeikai);
        EXPECT_EQ(n.game.RenzokuSeikaiCount, c.wantRenzoku);
        EXPECT_FALSE(n.game.Bonus);
    }
}

// With three wrong answers the draw is asked with 20, with four it is asked with 10, and a 0 makes
// the bonus. With two wrong answers the generator must not be called at all, which the empty list
// of calls confirms.
TEST(NormalGame, ABonusQuestionMayComeOnlyWithThreeOrFourWrongAnswers) {
    struct Case {
        int fuseikai;
        std::vector<int> script;
        bool bonus;
        std::vector<int> asked;
    };
    const Case cases[] = {
        {2, {}, false, {}},         {3, {0}, true, {20}}, {3, {1}, false, {20}},
        {4, {0}, true, {10}},       {4, {3}, false, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fuseikai);
        Normal n;
        ScriptedRandom random;
        random.script.assign(c.script.begin(), c.script.end());
        n.game.FuseikaiCount = c.fuseikai;
        // Left over from a finished game; posing a question has to clear it, or ended() would
        // report the new game as over.
        n.game.GameClear = true;
        const PlayOutcome out = n.mode.afterPosing(random);
        EXPECT_EQ(n.game.Bonus, c.bonus);
        EXPECT_EQ(out.bonusBanner, c.bonus);
        EXPECT_EQ(out.effect == SoundEffect::Bonus, c.bonus);
        EXPECT_EQ(random.asked, c.asked);
        EXPECT_FALSE(n.mode.ended());
    }
}

// The label shows the hints that remain, not those used: the tenth of ten turns 9 used into 0000.
// The mark on the question is separate from the count and lasts until the next countdown starts.
TEST(NormalGame, AHintIsCountedAndMarksTheQuestion) {
    Normal n;
    n.game.UseHintCount = 9;
    const PlayOutcome out = n.mode.hintUsed();
    EXPECT_EQ(Normal::shown(out, Counter::Hint), QStringLiteral("HINT:0000"));
    EXPECT_TRUE(n.game.IsUseHint);
    EXPECT_FALSE(n.mode.hintsRemain());
    n.mode.countdownStarted(); // the next question starts without one
    EXPECT_FALSE(n.game.IsUseHint);
}

// Rules other than the standard ones: two short stages, three wrong answers, no time limit, no
// flight, one letter a hint. Each verdict follows the value the game holds, not the usual game.
struct Short : Normal {
    Short() {
        // A reference, so the changes land in the rules the game itself holds, where the mode
        // looks them up.
        PlayRules& r = game.Rules;
        // An empty factor means no time limit, and an empty flightFrom means the fireflies stay
        // put at every count.
        r.letterTimeFactor.reset();
        r.flightFrom.reset();
        r.stageLength = 5;
        r.stageCount = 2;
        // Counted in right answers, not stages: 5 is the point where the second stage begins.
        r.zoneFrom = 5;
        r.wrongLimit = 3;
        r.blinkFrom = 2;
        r.hintsPerStage = 4;
        r.hintLetters = 1;
        r.streakLength = 2;
        r.streakBonus = 50;
        r.wrongPenalty = 7;
    }
};

TEST(NormalGame, TheStagesAndThePaceAreTheRulesItHolds) {
    Short n;
    n.game.SeikaiCount = 9;
    EXPECT_EQ(n.mode.stage(), 2);
    EXPECT_TRUE(n.mode.onlyZoneCounts());
    EXPECT_EQ(n.mode.timePerLetter(), std::nullopt);
    // Goes through the whole game up to the clearing count, since a flight start still fixed at
    // the usual 10 would show only at the upper end.
    for (int s = 0; s <= n.game.Rules.clearAt(); ++s) {
        n.game.SeikaiCount = s;
        EXPECT_FALSE(n.mode.firefliesFly()) << s << " right";
    }
    n.round.pose(1, QStringLiteral("おに"));
    // The empty pace makes the round untimed, even though a standard pace is passed along with it.
    n.round.limitTime(n.mode.timePerLetter(), n.mode.standardTimePerLetter());
    EXPECT_TRUE(n.round.Untimed);
    EXPECT_EQ(n.round.timeGiven(), std::nullopt);

    // The fifth answer closes a stage of five, and the picture's name is built from that count.
    // The hint label then starts from this game's four.
    n.game.SeikaiCount = 4;
    PlayOutcome out = n.mode.judged(true);
    EXPECT_EQ(out.effect, SoundEffect::StageClear);
    EXPECT_EQ(out.picture->name, QStringLiteral("5toppa.png"));
    out = n.mode.beforePosing(false);
    EXPECT_EQ(Normal::shown(out, Counter::Hint), QStringLiteral("HINT:0004"));
    EXPECT_EQ(out.clickZone, std::nullopt) << "the scenery keeps to its stage";

    n.game.SeikaiCount = 9;
    n.game.RenzokuSeikaiCount = 1;
    // Cleared because the stage clear above has already added points. Without a time limit no
    // seconds are added, so the total is the base and the streak bonus alone.
    n.game.Score = 0;
    out = n.mode.judged(true);
    EXPECT_EQ(out.effect, SoundEffect::GameClear);
    EXPECT_TRUE(n.game.GameClear);
    EXPECT_EQ(n.game.Score, 10 + 50) << "the second in a row is a streak";
}

// Each miss costs 7, so 20 becomes 13. Blinking starts at the second miss and the game ends at the
// third, each one taken from the rules set in Short.
TEST(NormalGame, WrongAnswersAndHintsAreTheRulesItHolds) {
    Short n;
    n.game.Score = 20;
    PlayOutcome out = n.mode.missed();
    EXPECT_EQ(out.blink, PlayOutcome::Blink::Keep);
    EXPECT_EQ(n.game.Score, 13);
    out = n.mode.missed();
    EXPECT_EQ(out.blink, PlayOutcome::Blink::Start);
    EXPECT_FALSE(n.mode.ended());
    out = n.mode.missed();
    EXPECT_EQ(out.effect, SoundEffect::GameOver);
    EXPECT_TRUE(n.mode.ended());

    n.round.pose(1, QStringLiteral("おに"));
    // The round is put in its answering state by hand, as no countdown is started here.
    n.round.Kaitochu = true;
    EXPECT_TRUE(n.mode.hintUsable(n.round));
    n.round.take(0, QStringLiteral("お"));
    EXPECT_FALSE(n.mode.hintUsable(n.round)) << "a hint helps with the first letter only";
    // One hint short of the four allowed, so that the next use is the last.
    n.game.UseHintCount = 3;
    EXPECT_TRUE(n.mode.hintsRemain());
    n.mode.hintUsed();
    EXPECT_FALSE(n.mode.hintsRemain());
}

} // namespace
