// The play on its own: the controller with a recording stage, no window.
#include "play_fixture.h"
#include "review/review_round.h"
#include "save/save_pair.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using Play = PlayFixture;

// One game is played from the title to the clear, with the fixture's clock moved by hand. The
// answers run as five right, a time-out, two wrong and a right bonus question, then right answers
// up to thirty. The tally at the end depends on that order, so a step added here changes the
// totals below.
TEST(PlayController, AWholeGameIsPlayedToAClearWithAStageClearABonusQuestionAndATimeOut) {
    Play p;
    p.play.StartTitle();
    EXPECT_TRUE(p.play.Title);
    EXPECT_EQ(p.screen.letters, QStringLiteral("ひらりもじたま"));
    EXPECT_TRUE(p.screen.flying) << "the title word flies";
    p.fs.clock.now += 7000;
    p.play.Tick();
    EXPECT_TRUE(p.screen.button(StageButton::Shutudai));
    EXPECT_EQ(p.screen.message, QStringLiteral("[出題]ボタンを押せば始まります。"));
    EXPECT_TRUE(p.fs.dialogs.questions.isEmpty()) << "no saved game to offer";

    for (int i = 0; i < 5; ++i) {
        p.pose();
        EXPECT_FALSE(p.screen.message) << "the message goes with the first question";
        EXPECT_FALSE(p.screen.flying) << "stage 1 keeps still";
        p.answerRight();
    }
    EXPECT_EQ(p.counter(Counter::Seikai), QStringLiteral("正解:05"));
    EXPECT_EQ(p.screen.picture->name, QStringLiteral("renzokuseikai.png"));

    p.pose();
    p.timeOut();
    EXPECT_EQ(p.settled.back().second, AnswerResult::TimedOut);
    EXPECT_EQ(p.screen.written, p.catalogue.MondaiSeikai(p.play.Round.MondaiNo))
        << "shown when the time is out";
    EXPECT_EQ(p.counter(Counter::Time), QStringLiteral("0000"));
    p.pose();
    p.answerWrong();
    p.pose();
    p.answerWrong();
    // A time-out counts as a wrong answer: one time-out and two wrong answers make 03, which is
    // also where the blinking starts.
    EXPECT_EQ(p.counter(Counter::Fuseikai), QStringLiteral("不正解:03"));
    EXPECT_TRUE(p.screen.blinking);

    // Makes the very next question the bonus one, while there are three wrong answers for it to
    // clear.
    p.bonusAt = p.posed + 1;
    p.pose();
    ASSERT_TRUE(p.play.Game.Bonus);
    EXPECT_EQ(p.screen.picture->name, QStringLiteral("Bonus.png"));
    p.fs.clock.now += 1000;
    p.play.Tick();
    EXPECT_FALSE(p.screen.pictureShown) << "the banner is up for a second";
    p.answerRight();
    EXPECT_EQ(p.counter(Counter::Fuseikai), QStringLiteral("不正解:00"))
        << "a bonus question clears the wrong answers";
    EXPECT_FALSE(p.screen.blinking);

    // The right bonus answer counted as the sixth, so this loop gives four more to reach ten.
    while (p.play.Game.SeikaiCount < 10) {
        p.pose();
        p.answerRight();
    }
    EXPECT_EQ(p.screen.picture->name, QStringLiteral("10toppa.png"));
    // The tenth answer alone does not change the background; the look of stage 2 comes with the
    // next question.
    p.pose();
    EXPECT_EQ(p.play.Game.stage(), 2);
    EXPECT_EQ(p.screen.background, QStringLiteral("Haikei1.jpg"));
    EXPECT_TRUE(p.screen.flying) << "from stage 2 the fireflies fly";
    p.answerRight();

    while (p.play.Game.SeikaiCount < 20) {
        p.pose();
        p.answerRight();
    }
    p.pose();
    EXPECT_TRUE(p.screen.clickZone);
    p.answerRight({20, 20}); // outside the zone: nothing is taken
    EXPECT_EQ(p.play.Round.rowLength(), 0);
    // Stage 3 allows less than five seconds for each letter of the reading.
    EXPECT_LT(p.play.Round.KaitoLimitTime, 5000u * p.play.Round.ShutudaiMojiCount) << "less time in stage 3";
    p.answerRight(p.play.Game.Rules.clickZone.center());
    // The zone's centre is used from here on, because a press elsewhere would not enter a letter
    // and the count would never reach thirty.
    while (p.play.Game.SeikaiCount < 30) {
        p.pose();
        p.answerRight(p.play.Game.Rules.clickZone.center());
    }

    EXPECT_TRUE(p.play.Game.GameClear);
    EXPECT_EQ(p.counter(Counter::Seikai), QStringLiteral("正解:30"));
    ASSERT_TRUE(p.screen.message);
    EXPECT_TRUE(p.screen.message->contains(QStringLiteral("おめでとうございます")));
    EXPECT_FALSE(p.screen.clickZone);
    EXPECT_TRUE(QFileInfo::exists(p.fs.playerFolder.file(SavePair::recordName()))) << "a clear is saved";
    int right = 0, wrong = 0, timedOut = 0;
    // Each comparison adds 0 or 1. The bonus question is among the 30 right answers, and the
    // time-out is settled as its own result although the counter showed it as wrong.
    for (const auto& [n, r] : p.settled) {
        right += r == AnswerResult::Right;
        wrong += r == AnswerResult::Wrong;
        timedOut += r == AnswerResult::TimedOut;
    }
    EXPECT_EQ(right, 30);
    EXPECT_EQ(wrong, 2);
    EXPECT_EQ(timedOut, 1);
    EXPECT_TRUE(p.play.mode().ended());
    EXPECT_FALSE(p.play.hasGameToSave());
}

// The game is brought to stage 3 with a letter pressed and the time run out, so that blink, zone,
// row and written proverb are all there to be restored.
TEST(PlayController, ARoundPushedOverTheGameIsPoppedWithTheGameAndItsLookAsTheyWere) {
    Play p;
    p.play.StartTitle();
    p.fs.clock.now += 7000;
    p.play.Tick();
    while (p.play.Game.SeikaiCount < 20) {
        p.pose();
        p.answerRight();
    }
    p.pose();
    // Three wrong answers start the blink and the time-out below makes four, one short of the
    // fifth that would end the game.
    p.answerWrong();
    p.pose();
    p.answerWrong();
    p.pose();
    p.answerWrong();
    ASSERT_TRUE(p.screen.blinking);
    ASSERT_TRUE(p.screen.clickZone);
    p.pose();
    p.play.PressFirefly(0, 300, 300);
    p.timeOut();
    // These are copies, not references, so the review cannot change what the later checks compare
    // against.
    const GameState game = p.play.Game;
    const QuestionRound round = p.play.Round;
    const StageLook look = p.play.look();
    const auto counters = p.screen.counters;
    const FireflyPlaces places = p.screen.places;
    const auto buttons = p.screen.buttons;

    // Pushing the round takes the zone and the blink off at once, before its first question is
    // posed.
    p.play.push(std::make_unique<ReviewRound>(p.play.Round, QList<int32_t>{3, 4}, p.play.game()));
    EXPECT_FALSE(p.screen.clickZone);
    EXPECT_FALSE(p.screen.blinking);
    p.play.Shutudai();
    EXPECT_EQ(p.play.Round.MondaiNo, 3);
    // The streak's counter shows the review's progress instead, here the first of the two
    // questions 3 and 4.
    EXPECT_EQ(p.counter(Counter::RenzokuSeikai), QStringLiteral("復習 1/2"));
    EXPECT_EQ(p.counter(Counter::Score), counters.at(Counter::Score)) << "the game's score stays in view";
    EXPECT_FALSE(p.screen.flying);
    p.answerRight();
    p.play.Shutudai();
    p.play.PressFirefly(0, 0, 0);
    // Question 4 is still open here, so popping has to settle it, and exactly one result may be
    // added.
    const qsizetype before = p.settled.size();
    p.play.pop(PlayController::Redraw::Moving);
    ASSERT_EQ(p.settled.size(), before + 1);
    EXPECT_EQ(p.settled.back(), std::make_pair(int32_t(4), AnswerResult::Skipped)) << "the question on show";

    EXPECT_FALSE(p.play.pushed());
    EXPECT_EQ(p.play.Game.SeikaiCount, game.SeikaiCount);
    EXPECT_EQ(p.play.Game.Score, game.Score);
    EXPECT_EQ(p.play.Game.ShutudaiSumi, game.ShutudaiSumi);
    EXPECT_EQ(p.play.Round.MondaiNo, round.MondaiNo);
    EXPECT_EQ(p.play.Round.KaitoranText, round.KaitoranText);
    EXPECT_EQ(p.play.Round.HotaruNoOnKaitoran, round.HotaruNoOnKaitoran);
    for (const auto& [c, text] : counters)
        EXPECT_EQ(p.screen.counters[c], text) << static_cast<int>(c);
    EXPECT_EQ(p.screen.places, places);
    EXPECT_EQ(p.screen.buttons, buttons);
    EXPECT_TRUE(p.screen.clickZone);
    EXPECT_TRUE(p.screen.blinking);
    EXPECT_TRUE(p.screen.flying) << "stage 3 flies again";
    EXPECT_EQ(p.screen.written, look.written);
    EXPECT_EQ(p.play.look().counters, look.counters);

    // The game goes on from where it was.
    p.pose();
    // One more than before the push: the two review questions were not counted as the game's own.
    EXPECT_EQ(p.play.Game.ShutudaiCount, game.ShutudaiCount + 1);
}
