// Answer entry on the play alone: presses on fireflies, the click zone, undo and hints, with a
// recording stage in the window's place.
#include "play_fixture.h"
#include "save_helpers.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A reading of `n` different letters, あいうえお...
QString reading(int n) {
    // No letter repeats, so a letter in the row tells which firefly was pressed. There are 44 of
    // them, and left() returns the whole string for a larger n, so a reading cannot be longer than
    // that.
    static const QString letters = QStringLiteral(
        "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわ");
    return letters.left(n);
}

// How the recording stage writes down an effect played.
QString effect(SoundEffect e) {
    return QString::number(static_cast<int>(e));
}

const QString Click = effect(SoundEffect::Click);

// The play is held by pointer so that a test can call SetUp again for each case of its table and
// start from a fresh game.
struct PlayEntry : ::testing::Test {
    std::unique_ptr<PlayFixture> p;

    // The new fixture is built before the old one is destroyed. A reference taken earlier from
    // play() or screen() dangles after this, which is why the tests call them anew each time.
    void SetUp() override { p = std::make_unique<PlayFixture>(); }

    PlayController& play() { return p->play; }
    FakeStageScreen& screen() { return p->screen; }

    // Every question reads `yomi`.
    void readAll(const QString& yomi) {
        // Questions are numbered from 1, so the last one is BuiltinProverbCount itself. With all
        // of them alike, it does not matter which one is posed.
        for (int n = 1; n <= BuiltinProverbCount; ++n)
            p->catalogue.Q[n] = yomi;
    }

    // Poses `yomi` through the question button, as a game at `seikai` correct answers would (20
    // and more: the click zone counts).
    void pose(const QString& yomi, int seikai = 0, int hintsUsed = 0) {
        // The reading and the counts have to be in place before the question is posed, since
        // posing sets up the stage from them. The effects are cleared last, so a test sees just
        // what its own presses play.
        readAll(yomi);
        play().Game.SeikaiCount = seikai;
        play().Game.UseHintCount = hintsUsed;
        p->pose();
        screen().effects.clear();
    }

    // A press on firefly f at a stage point inside the click zone.
    void press(int f, float x = 300, float y = 200) { play().PressFirefly(f, x, y); }

    bool hintShown() { return screen().button(StageButton::Hint); }
    bool undoShown() { return screen().button(StageButton::Undo); }
};

} // namespace

TEST_F(PlayEntry, FromTwentyCorrectAnswersOnlyPressesInsideTheZoneCountEdgesIncluded) {
    // The zone is 152..609 across and 104..417 down; the press point is the firefly's place plus
    // the point within it.
    struct Case {
        const char* name;
        int seikai;
        float x, y;   // the firefly's place
        float cx, cy; // the press within the firefly
        // Whether the zone stays drawn. It is separate from `accepted`, because what counts is the
        // number of correct answers and not what the stage shows.
        bool zoneShown;
        bool accepted;
    };
    // Place and press point add up to the tested pixel. On the left 130 + 22 = 152 is taken and
    // 130 + 21 = 151 is not; at the bottom 325 + 92 = 417 is taken and 325 + 93 = 418 is not.
    const Case cases[] = {
        {"left edge", 20, 130, 200, 22, 50, true, true},
        {"one pixel left of it", 20, 130, 200, 21, 50, true, false},
        {"right edge", 20, 580, 200, 29, 50, true, true},
        {"one pixel right of it", 20, 580, 200, 30, 50, true, false},
        {"top edge", 25, 300, 60, 10, 44, true, true},
        {"one pixel above it", 25, 300, 60, 10, 43, true, false},
        {"bottom edge", 29, 300, 325, 10, 92, true, true},
        {"one pixel below it", 29, 300, 325, 10, 93, true, false},
        {"top left corner", 20, 152, 104, 0, 0, true, true},
        {"bottom right corner", 20, 559, 317, 50, 100, true, true},
        {"the zone counts even when hidden", 20, 0, 0, 1, 1, false, false},
        {"below twenty anywhere counts", 19, 0, 0, 1, 1, false, true},
        {"below twenty, far corner", 19, 655, 225, 49, 99, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        pose(reading(3), c.seikai);
        if (!c.zoneShown) {
            // Takes the zone off the stage without touching the count of correct answers, so at 20
            // a press at 1, 1 is still refused.
            PlayOutcome hide;
            hide.clickZone = false;
            play().Present(hide);
        }
        const FireflyPlaces before = screen().places;
        // The firefly is not moved to c.x, c.y; the play gets just the sum, in stage coordinates.
        press(1, c.x + c.cx, c.y + c.cy);
        EXPECT_EQ(play().Round.KaitoranText, c.accepted ? QStringLiteral("い") : QString());
        EXPECT_EQ(screen().places[1].onRow, c.accepted);
        EXPECT_EQ(screen().effects, c.accepted ? QStringList{Click} : QStringList{});
        EXPECT_EQ(undoShown(), c.accepted);
        // Ignored means untouched: nothing on the stage moved.
        if (!c.accepted) {
            EXPECT_EQ(screen().places, before);
        }
    }
}

// The press that fills the row also judges it, within the same call, so no tick is needed between
// the last letter and the checks.
TEST_F(PlayEntry, LettersGoIntoTheRowInPressOrderAndAFullRowIsJudged) {
    for (int letters : {3, 20, 21, 40}) {
        SCOPED_TRACE(letters);
        SetUp();
        pose(reading(letters));
        for (int n = 0; n < letters; ++n) {
            // Firefly order is not letter order: take them from the back.
            const int f = letters - 1 - n;
            press(f);
            // Slot n of the row keeps the number of the firefly in it. With three letters the
            // slots hold 2, 1, 0 and the row reads ういあ.
            EXPECT_EQ(play().Round.HotaruNoOnKaitoran[n], f);
            // The recording stage puts slot n at 30 n across.
            EXPECT_TRUE(screen().places[f].onRow) << n;
            EXPECT_FLOAT_EQ(screen().places[f].x, 30.0f * n) << n;
        }
        // Judging leaves the letters in the row.
        EXPECT_EQ(play().Round.KaitoranText.size(), letters);
        // The reading was pressed backwards: judged, and wrong.
        EXPECT_FALSE(play().Round.Kaitochu);
        EXPECT_EQ(play().Game.FuseikaiCount, 1);
        // A single result shows that the row was judged once, at the last press and not at an
        // earlier one.
        ASSERT_EQ(p->settled.size(), 1);
        EXPECT_EQ(p->settled.back().second, AnswerResult::Wrong);
    }
}

TEST_F(PlayEntry, AnAcceptedPressClicksOnceAndASecondPressOnTheSameFireflyIsIgnored) {
    struct Case {
        const char* name;
        int seikai, f;
    };
    const Case cases[] = {
        {"resting in stage 1", 0, 0},
        {"flying across in stage 2", 12, 2},
        {"flying up and down in stage 3", 24, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        pose(reading(5), c.seikai);
        // Forgets the draws made so far, so that one made by the press itself would show up.
        p->fs.random.asked.clear();

        press(c.f);
        EXPECT_EQ(screen().effects, QStringList{Click});
        EXPECT_TRUE(p->fs.random.asked.empty()) << "the play drew for a press";
        EXPECT_TRUE(screen().places[static_cast<size_t>(c.f)].onRow);
        EXPECT_TRUE(undoShown());

        const FireflyPlaces after = screen().places;
        press(c.f);
        // mid() picks the one letter firefly f carries, う for firefly 2. A second press that was
        // taken would make the row two letters long.
        EXPECT_EQ(play().Round.KaitoranText, QStringLiteral("あいうえお").mid(c.f, 1));
        EXPECT_EQ(screen().effects.size(), 1);
        EXPECT_EQ(screen().places, after);
    }
}

TEST_F(PlayEntry, PressesOnTheTitleScreenOrWithNoQuestionBeingAnsweredAreIgnored) {
    play().StartTitle();
    play().Tick();
    // A firefly that shows a letter is not enough; a question must be open for the press to count.
    press(0); // title word on fireflies 0..6
    EXPECT_TRUE(play().Round.KaitoranText.isEmpty());
    EXPECT_FALSE(screen().places[0].onRow);
    EXPECT_TRUE(screen().effects.isEmpty());

    pose(reading(3));
    // Closes the question by hand, without judging it, so the letters are still on the stage but
    // may no longer be entered.
    play().Round.Kaitochu = false;
    press(0);
    EXPECT_TRUE(play().Round.KaitoranText.isEmpty());
    EXPECT_TRUE(screen().effects.isEmpty());
    EXPECT_FALSE(screen().places[0].onRow);
}

// Letters come back in the reverse of press order: firefly 0, pressed last, goes first and firefly
// 2 after it.
TEST_F(PlayEntry, UndoTakesTheLastLetterBackUntilTheRowIsEmpty) {
    pose(reading(4));
    // Remembered before the press. The fireflies rest in stage 1, so undo has to put this one back
    // on the same spot.
    const FireflyPlace at = screen().places[2];
    press(2);
    press(0);
    play().Undo();
    EXPECT_EQ(play().Round.KaitoranText, QStringLiteral("う"));
    EXPECT_TRUE(screen().places[2].onRow);
    EXPECT_FALSE(screen().places[0].onRow);
    EXPECT_TRUE(undoShown());
    play().Undo();
    EXPECT_TRUE(play().Round.KaitoranText.isEmpty());
    // -1 marks an empty slot of the row; 0 could not, being the number of a firefly.
    EXPECT_EQ(play().Round.HotaruNoOnKaitoran[0], -1);
    EXPECT_FALSE(screen().places[2].onRow);
    EXPECT_FLOAT_EQ(screen().places[2].x, at.x);
    EXPECT_FLOAT_EQ(screen().places[2].y, at.y);
    // Two presses and two undos: taking a letter back clicks as well.
    EXPECT_EQ(screen().effects, (QStringList{Click, Click, Click, Click}));
    // Nothing left to take back.
    EXPECT_FALSE(undoShown());
    // The firefly can be pressed again.
    press(2);
    EXPECT_EQ(play().Round.KaitoranText, QStringLiteral("う"));
}

TEST_F(PlayEntry, UndoFromStageTwoEmptiesTheRowAndShowsTheHintAgain) {
    struct Case {
        int seikai, f;
    };
    // Counts from 10 to 19 are stage 2 and from 20 on stage 3. The fireflies fly there, so the
    // test asks whether the firefly has left the row and not where it went.
    const Case cases[] = {{12, 2}, {15, 0}, {24, 4}, {12, 1}, {27, 3}, {19, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seikai) + " right, firefly " + std::to_string(c.f));
        SetUp();
        pose(reading(5), c.seikai);
        press(c.f);
        ASSERT_TRUE(screen().places[static_cast<size_t>(c.f)].onRow);
        // One letter in the row leaves the hint button on, so without this the check after the
        // undo would pass even if the undo showed nothing.
        screen().buttons[static_cast<size_t>(StageButton::Hint)] = false; // forget it, to see undo show it
        play().Undo();
        EXPECT_FALSE(screen().places[static_cast<size_t>(c.f)].onRow);
        EXPECT_TRUE(play().Round.KaitoranText.isEmpty());
        EXPECT_TRUE(hintShown());
    }
}

TEST_F(PlayEntry, UndoShowsTheHintAgainBelowThreeLettersWhileHintsAreLeft) {
    struct Case {
        int hintsUsed, pressed;
        bool enabled;
    };
    // The length after the undo decides: 3 letters become 2 and the button returns, 4 become 3 and
    // it stays off. With 10 hints used it stays off at any length.
    const Case cases[] = {{0, 3, true}, {9, 3, true}, {10, 3, false}, {0, 4, false}, {0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hintsUsed) + " hints used, " + std::to_string(c.pressed) + " letters");
        SetUp();
        // Six letters leave room for the four presses of the longest case; a full row would be
        // judged and there would be nothing to undo.
        pose(reading(6), 0, c.hintsUsed);
        for (int f = 0; f < c.pressed; ++f)
            press(f);
        EXPECT_EQ(hintShown(), c.pressed < 3 && c.hintsUsed < 10);
        screen().buttons[static_cast<size_t>(StageButton::Hint)] = false; // forget it, to see undo show it
        play().Undo();
        EXPECT_EQ(play().Round.KaitoranText.size(), c.pressed - 1);
        EXPECT_EQ(hintShown(), c.enabled);
    }
}

TEST_F(PlayEntry, UndoWithAnEmptyRowDoesNothing) {
    pose(reading(3));
    EXPECT_FALSE(undoShown());
    play().Undo();
    // An undo with nothing to take back does not even click.
    EXPECT_TRUE(screen().effects.isEmpty());
    EXPECT_TRUE(play().Round.KaitoranText.isEmpty());
    EXPECT_FALSE(undoShown());
    // A skip empties the row and leaves nothing to undo.
    press(0);
    EXPECT_TRUE(undoShown());
    // Asking for a new question while one is open skips it, and the row must not carry over.
    play().Shutudai();
    EXPECT_TRUE(play().Round.KaitoranText.isEmpty());
    EXPECT_FALSE(undoShown());
}

TEST_F(PlayEntry, AHintEntersTheLetterOfTheFireflyAtTheRowsLengthAndIsCountedAnyway) {
    // Reading あいう. The hint presses firefly n, n being the letters in the row.
    struct Case {
        const char* name;
        int first; // firefly the player pressed first
        QString want;
        // True when the hint's press was not taken: the flag it set is then still waiting for a
        // press to use it.
        bool hintClickedAfter;
    };
    const Case cases[] = {
        {"after う the hint enters い", 2, QStringLiteral("うい"), false},
        {"after い the hint finds firefly 1 taken and moves nothing", 1, QStringLiteral("い"), true},
        {"after あ the hint enters い", 0, QStringLiteral("あい"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        pose(QStringLiteral("あいう"));
        press(c.first);
        const FireflyPlace zero = screen().places[0];
        // One letter is in the row, so the hint presses firefly 1 in every case, whichever letter
        // is still missing from the reading.
        play().Hint();
        EXPECT_EQ(play().Round.KaitoranText, c.want);
        // The hint is used up even when firefly 1 was already in the row and no letter came of it.
        EXPECT_EQ(play().Game.UseHintCount, 1);
        EXPECT_EQ(p->counter(Counter::Hint), QStringLiteral("HINT:0009"));
        EXPECT_TRUE(play().Game.IsUseHint);
        EXPECT_EQ(play().Round.HintClicked, c.hintClickedAfter);
        // One click for each letter in the row, so a hint that enters nothing makes no sound.
        EXPECT_EQ(screen().effects.size(), c.want.size());
        // Unless the player pressed it, firefly 0 has to stay where it was: the hint does not go
        // back for the first letter of the reading.
        if (c.first != 0) {
            EXPECT_EQ(screen().places[0], zero);
            EXPECT_FALSE(screen().places[0].onRow);
        }
        EXPECT_TRUE(play().Round.Kaitochu);
    }
}

// HintClicked lets a press through wherever it lands, and an accepted press clears it. A hint that
// was not taken leaves it set, so the player's next press gets the exemption.
TEST_F(PlayEntry, AHintThatWasNotTakenLetsTheNextPressPassOutsideTheZone) {
    pose(QStringLiteral("あいう"), 20);
    press(1);
    ASSERT_EQ(play().Round.KaitoranText, QStringLiteral("い"));
    play().Hint(); // firefly 1 is taken
    EXPECT_TRUE(play().Round.HintClicked);
    // The point 1, 1 lies outside the zone, which counts from 20 correct answers; the waiting flag
    // alone lets this press in.
    press(0, 1, 1);
    EXPECT_EQ(play().Round.KaitoranText, QStringLiteral("いあ"));
    EXPECT_FALSE(play().Round.HintClicked);
    press(2, 701, 1); // the exemption was used up
    EXPECT_EQ(play().Round.KaitoranText, QStringLiteral("いあ"));
}

TEST_F(PlayEntry, AHintEntersItsLetterOutsideTheZone) {
    pose(QStringLiteral("あいう"), 20);
    // The point is refused before the hint, so the letter below can only have got in through the
    // hint's exemption.
    ASSERT_FALSE(play().PressCounts(0, 0));
    play().Hint();
    EXPECT_EQ(play().Round.KaitoranText, QStringLiteral("あ"));
    EXPECT_FALSE(play().Round.HintClicked);
}

TEST_F(PlayEntry, HintsSupplyOnlyTheFirstThreeLetters) {
    pose(reading(5));
    // The fourth call finds three letters in the row and does nothing. It is not counted either,
    // so 10 - 3 = 7 hints are left.
    for (int i = 0; i < 4; ++i)
        play().Hint();
    EXPECT_EQ(play().Round.KaitoranText, QStringLiteral("あいう"));
    EXPECT_EQ(play().Game.UseHintCount, 3);
    EXPECT_FALSE(hintShown());
    EXPECT_EQ(p->counter(Counter::Hint), QStringLiteral("HINT:0007"));
}

TEST_F(PlayEntry, TheTenthHintOfAStageTurnsTheButtonOff) {
    pose(reading(5), 3, 9);
    EXPECT_TRUE(hintShown());
    play().Hint();
    EXPECT_EQ(play().Game.UseHintCount, 10);
    EXPECT_FALSE(hintShown());
    EXPECT_EQ(p->counter(Counter::Hint), QStringLiteral("HINT:0000"));
    // Taking the letter back leaves it off.
    play().Undo();
    // The row is empty again, short enough for a hint, but all ten are used and that outweighs the
    // length.
    EXPECT_FALSE(hintShown());
}

TEST_F(PlayEntry, AHintThatFillsTheRowIsJudgedWithinThePress) {
    // The player enters い and the hint finds firefly 1 with ぬ, which completes the reading.
    pose(QStringLiteral("いぬ"));
    press(0);
    play().Hint();
    EXPECT_FALSE(play().Round.Kaitochu);
    EXPECT_EQ(play().Game.SeikaiCount, 1);
    EXPECT_EQ(play().Game.UseHintCount, 1);
    // The order matters: both clicks come before the sound of the verdict.
    EXPECT_EQ(screen().effects, (QStringList{Click, Click, effect(SoundEffect::Seikai)}));
}

TEST_F(PlayEntry, ASkipCarriesTheHintFlagToTheNextQuestion) {
    pose(reading(4));
    // With two in a row, a right answer without a hint would be the third and show the streak
    // picture. The flag from the skipped question is what prevents it.
    play().Game.RenzokuSeikaiCount = 2;
    play().Hint();
    play().Shutudai(); // skip
    EXPECT_TRUE(play().Game.IsUseHint);
    for (int f = 0; f < 4; ++f)
        press(f);
    EXPECT_EQ(play().Game.SeikaiCount, 1);
    EXPECT_EQ(play().Game.RenzokuSeikaiCount, 0); // hinted: no run begins
    ASSERT_TRUE(screen().picture);
    EXPECT_EQ(screen().picture->name, QStringLiteral("seikai.png"));
}

TEST_F(PlayEntry, AHintOnAnEmptyReadingTakesNoHiddenFireflyIntoTheRow) {
    // The fireflies carried a reading before; the question skipped to has none.
    pose(reading(3));
    // Only questions posed from now on are empty; the one on show keeps its three letters until
    // the skip.
    readAll(QString());
    play().Shutudai();
    ASSERT_EQ(play().Round.ShutudaiMojiCount, 0);
    // The row is empty, so the hint goes for firefly 0, which has no letter in this question. The
    // hint is still counted.
    play().Hint();
    EXPECT_TRUE(play().Round.KaitoranText.isEmpty());
    EXPECT_FALSE(screen().places[0].onRow);
    EXPECT_EQ(play().Round.HotaruNoOnKaitoran[0], -1);
    EXPECT_EQ(play().Game.UseHintCount, 1);
}

// ---- when a hint can be had ----

namespace {

// Every question reads いぬ. A player's own question may be that short, and a full row of fewer
// than three letters does not turn the hint off by its length: only the end of the question can.
void readInu(PlayFixture& p) {
    for (int n = 1; n <= BuiltinProverbCount; ++n)
        p.catalogue.Q[n] = QStringLiteral("いぬ");
}

// The first tick at the end of the title period, where the offer is made.
void endTitle(PlayFixture& p) {
    // The title period is over after 7000 milliseconds, but nothing happens until a tick sees the
    // new time.
    p.play.StartTitle();
    p.fs.clock.now += 7000;
    p.play.Tick();
}

// The readings are replaced before the question is posed, so that it takes up いぬ.
void poseInu(PlayFixture& p) {
    readInu(p);
    endTitle(p);
    p.pose();
}

// Fireflies 0 and 1 carry い and ぬ: in order the answer is right, backwards wrong.
void answerInu(PlayFixture& p, bool right) {
    // The centre of the zone is accepted at any number of correct answers, so this also works for
    // the case that starts one answer short of the clear.
    const QPointF in = p.play.Game.Rules.clickZone.center();
    p.play.PressFirefly(right ? 0 : 1, float(in.x()), float(in.y()));
    p.play.PressFirefly(right ? 1 : 0, float(in.x()), float(in.y()));
}

// Resumes a saved game of question 1 (おににかなぼう) with `row` in the answer row.
void resume(PlayFixture& p, const QList<int>& row, bool answering, int32_t timeLeft) {
    // The files have to be saved before ReadRecord looks for them, and the answer to the offer has
    // to be set before the title ends, when the question is asked. The row goes both into the
    // record and into the text beside it.
    p.fs.folders.copyBuiltData();
    TDataRec r = SaveHelpers::freshRecord(1, 7);
    SaveHelpers::putInRow(r, row);
    r.Kaitochu = answering;
    r.TimeCount = timeLeft;
    r.UseHintCount = 2;
    SaveHelpers::saveFiles(
        p.fs, r, SaveHelpers::iniBytes(SaveHelpers::rowText(QStringLiteral("おににかなぼう"), row)));
    p.fs.dialogs.answer = true;
    p.play.ReadRecord();
    endTitle(p);
    // A failed ASSERT leaves just this function; the calling test goes on with the failure noted.
    ASSERT_EQ(p.play.Round.MondaiNo, 1) << "the saved game was taken up";
}

} // namespace

// Each case brings a fresh play to one moment, checks the button, then calls Hint directly, so the
// play itself has to refuse it and not merely hide the button.
TEST(PlayHint, IsUsableOnlyWhileAQuestionIsBeingAnsweredAndAHintAtAnyOtherMomentUsesNothingUp) {
    using Reach = std::function<void(PlayFixture&)>;
    struct Case {
        const char* name;
        Reach reach;
        bool usable;
    };
    const Case cases[] = {
        {"the title's first seconds",
         [](PlayFixture& p) {
             readInu(p);
             p.play.StartTitle();
         },
         false},
        {"the title once the question button wakes",
         [](PlayFixture& p) {
             readInu(p);
             endTitle(p);
         },
         false},
        {"a question just posed", [](PlayFixture& p) { poseInu(p); }, true},
        {"after a time-out",
         [](PlayFixture& p) {
             poseInu(p);
             // The whole time limit passes in one step, and the tick then ends the question.
             p.fs.clock.now += p.play.Round.KaitoLimitTime;
             p.play.Tick();
         },
         false},
        {"after a right answer",
         [](PlayFixture& p) {
             poseInu(p);
             answerInu(p, true);
         },
         false},
        {"after a wrong answer",
         [](PlayFixture& p) {
             poseInu(p);
             answerInu(p, false);
         },
         false},
        {"after game over",
         [](PlayFixture& p) {
             poseInu(p);
             // One wrong answer short of the limit, so the answer on the next line ends the game.
             p.play.Game.FuseikaiCount = PlayRules{}.wrongLimit - 1;
             answerInu(p, false);
             ASSERT_TRUE(p.play.Game.GameOver);
         },
         false},
        {"after game clear",
         [](PlayFixture& p) {
             poseInu(p);
             p.play.Game.SeikaiCount = PlayRules{}.clearAt() - 1;
             answerInu(p, true);
             ASSERT_TRUE(p.play.Game.GameClear);
         },
         false},
        {"a resumed game whose clock had run out",
         [](PlayFixture& p) {
             // Both letters are in the row, but the question is closed and no time is left, so
             // there is nothing a hint could add to.
             resume(p, {0, 1}, false, 0);
         },
         false},
        {"a resumed game in the middle of a question", [](PlayFixture& p) { resume(p, {0}, true, 20000); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFixture p;
        SaveHelpers::useRealRandom(p.fs, 3);
        c.reach(p);
        EXPECT_EQ(p.screen.button(StageButton::Hint), c.usable);

        const int32_t used = p.play.Game.UseHintCount;
        const bool hinted = p.play.Game.IsUseHint;
        const QString label = p.counter(Counter::Hint);
        const QString row = p.play.Round.KaitoranText;
        p.play.Hint();
        p.play.Hint();
        if (c.usable) {
            // Both usable cases have room for two hints: a fresh いぬ goes from 0 letters to 2, the
            // resumed row from 1 to 3 while its count goes from 2 to 4.
            EXPECT_EQ(p.play.Game.UseHintCount, used + 2);
            EXPECT_EQ(p.play.Round.KaitoranText.size(), row.size() + 2);
        } else {
            EXPECT_EQ(p.play.Game.UseHintCount, used);
            EXPECT_EQ(p.play.Game.IsUseHint, hinted);
            EXPECT_EQ(p.counter(Counter::Hint), label);
            EXPECT_EQ(p.play.Round.KaitoranText, row);
        }
    }
}
