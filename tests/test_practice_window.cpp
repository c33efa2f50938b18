// Practice through the real window: started from the collection's list as it is shown, played on
// the fireflies, summed up, and the game put back as it was, also when the window closes meanwhile.
#include "collection/collection_launcher.h"
#include "collection/collection_model.h"
#include "collection/collection_window.h"
#include "game/normal_game.h"
#include "game_fixture.h"
#include "history/answer_recorder.h"
#include "history/history_store.h"
#include "platform/face_button.h"
#include "platform/float_animation.h"
#include "platform/label_control.h"
#include "platform/stage_view.h"
#include "practice/practice_round.h"
#include "practice/practice_session.h"
#include "practice/practice_summary.h"
#include "save_helpers.h"

#include <QGraphicsProxyWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace SaveHelpers;

namespace {

// In milliseconds, the unit of the fake clock and of the history's times.
constexpr qint64 Day = 86'400'000;

// Only the two proverbs of the missed list have a spelling here. Another number would give an
// empty string, and typeReading would then type nothing.
const QHash<int, QString> Romaji = {{3, QStringLiteral("sumebamiyako")}, {4, QStringLiteral("tamanikizu")}};

// The real window on fakes, with a history in which proverbs 3 and 4 were missed and 5 was
// answered right two days ago.
struct PracticeGame {
    // Declared before the form, so that the form is destroyed first and its services outlive it.
    FakeServices fs;
    std::unique_ptr<TForm1> form;

    PracticeGame() {
        fs.folders.copyBuiltData();
        QDir().mkpath(fs.folders.dataFolder());
        {
            // The history is written and its store closed at the end of this block, before the
            // form is made and opens the same folder's history.
            HistoryStore store(fs.folders.dataFolder() + u'/' + HistoryStore::fileName());
            // Adding the proverb's number to this gives each of the three answers its own
            // millisecond, so their order in time is definite.
            const qint64 at = fs.wallClock.now - 2 * Day;
            for (auto [n, result] : {std::pair{3, AnswerResult::Wrong}, std::pair{4, AnswerResult::TimedOut},
                                     std::pair{5, AnswerResult::Right}})
                EXPECT_TRUE(
                    store.record({at + n, 1, {n, {}, {}}, result, 0, 20.0, 1, AnswerSource::Game, 30.0}));
        }
        form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
        useRealRandom(fs, 7);
        endTitle(fs, *form);
    }
    TForm1& f() { return *form; }
    PracticeSession& practice() { return *form->Practice; }

    void answerRight(int n) {
        pose(fs, *form, n);
        answerOnShow(true);
    }
    // Fills the row by clicks, which is what gets the question judged. A right answer clicks the
    // fireflies from 0 to n-1. A wrong one still uses each firefly once but starts with the last:
    // with four letters the clicks are 3, 0, 1, 2.
    void answerOnShow(bool right) {
        TForm1& f = *form;
        // Wrong: the last letter first.
        const int n = f.Play->Round.ShutudaiMojiCount;
        if (!right) click(f, n - 1);
        for (int i = 0; i < (right ? n : n - 1); ++i)
            click(f, i);
    }
    // Goes through the game's own button, so it needs the button to be enabled. The window may be
    // null, so callers check it before use.
    CollectionWindow* openCollection() {
        form->BtnZukan->click();
        return form->Collection->window();
    }
    // まちがえたことがある in the collection, then れんしゅうする.
    void startOnMissed() {
        // A failed ASSERT leaves only this helper and not the test that called it, so the tests
        // check running() themselves afterwards.
        CollectionWindow* w = openCollection();
        ASSERT_NE(w, nullptr);
        w->filterButton(CollectionFilter::MissedEver)->click();
        ASSERT_TRUE(w->practiceButton()->isEnabled());
        w->practiceButton()->click();
    }
    // Looks up the spelling by the question on show, so it works in whichever order the two
    // proverbs come.
    void typeReading() { QTest::keyClicks(form->View, Romaji.value(form->Play->Round.MondaiNo)); }
    bool passSummaryPause() {
        // Ninety steps of a sixtieth make one and a half seconds of animation time, fed in as
        // frames with no real waiting.
        for (int i = 0; i < 90; ++i)
            fs.animations.advance(1.0 / 60);
        return practice().summaryShown();
    }
    QStringList counterTexts() {
        // The order is used by index: 3 is the score and 4 the high score.
        QStringList texts;
        for (Counter c : {Counter::Seikai, Counter::RenzokuSeikai, Counter::Fuseikai, Counter::Score,
                          Counter::HighScore, Counter::Hint, Counter::Time})
            texts << form->CounterLabel(c)->text();
        return texts;
    }
    QByteArray gameRecord() {
        // Compares as bytes whatever the encoder writes for the game, so a change in a saved field
        // shows without naming the field.
        TDataRec rec;
        form->Play->GameToDataRec(rec);
        return DataRecCodec::encode(rec);
    }
    QList<AnswerEntry> answersFrom(AnswerSource source) {
        // Keeps the order in which the store returns the answers, which the tests rely on when
        // they read the first and second entry.
        QList<AnswerEntry> found;
        for (const AnswerEntry& e : form->History->allAnswers())
            if (e.source == source) found << e;
        return found;
    }
    bool noFireflyFlies() {
        // A firefly counts as flying if it moves along either axis, so both animations have to be
        // at rest.
        for (const Hotaru* h : form->Hotarus)
            if (h->FloatAniX->isRunning() || h->FloatAniY->isRunning()) return false;
        return true;
    }
};

} // namespace

TEST(PracticeInWindow, TheMissedListIsPlayedRecordedAsPracticeAndTheGameGoesOnUnchanged) {
    PracticeGame g;
    TForm1& f = g.f();
    // Two answers give the game counters, a score and a recorded game number that practice could
    // disturb. All of them are taken down before practice starts.
    g.answerRight(20);
    g.answerRight(21);
    const qint64 gameId = f.Recorder->gameId();
    // A copy, not a reference: it keeps the values from before practice to compare with at the
    // end.
    const GameState game = f.Play->Game;
    const QStringList counters = g.counterTexts();
    const QByteArray record = g.gameRecord();
    {
        // Both are due before practice. Without this check, finding them not due at the end would
        // prove nothing. The window is closed because startOnMissed opens it anew.
        CollectionWindow* w = g.openCollection();
        for (int n : {3, 4})
            EXPECT_TRUE(w->model()->row(w->model()->rowOfNumber(n)).dueNow) << n;
        w->close();
    }

    g.startOnMissed();
    EXPECT_FALSE(f.Collection->window()->isVisible()) << "the collection makes way for practice";
    ASSERT_TRUE(g.practice().running());
    // The order is drawn at random, so the test takes whichever comes first and refers to first
    // and second from here on.
    const int first = f.Play->Round.MondaiNo;
    EXPECT_TRUE(first == 3 || first == 4) << first;
    EXPECT_TRUE(f.Play->Round.Kaitochu);
    // The limit is for the whole row, so it grows with the number of letters: four letters would
    // give 20000.
    EXPECT_EQ(f.Play->Round.KaitoLimitTime, f.Play->Round.ShutudaiMojiCount * 5000u)
        << "the first stage's pace";
    EXPECT_EQ(f.LblRenzokuSeikaiCount->text(), QStringLiteral("練習 1/2"));
    EXPECT_EQ(f.LblHintCount->text(), QStringLiteral("HINT:0003"));
    EXPECT_EQ(f.LblScore->text(), counters[3]) << "the game's score stays in view";
    EXPECT_EQ(f.LblHighScore->text(), counters[4]);
    EXPECT_TRUE(g.noFireflyFlies());
    EXPECT_FALSE(f.BtnZukan->graphicsProxyWidget()->isVisible());
    EXPECT_TRUE(g.practice().stopButton()->isVisible());
    EXPECT_FALSE(f.BtnTuikaMondai->isEnabled());

    // This question is answered from the keyboard and the next by clicks, so both ways in are
    // shown to reach practice.
    g.typeReading();
    EXPECT_FALSE(f.Play->Round.Kaitochu) << "the row was full and judged";
    EXPECT_EQ(f.LblSeikaiCount->text(), QStringLiteral("正解:01"));
    EXPECT_FALSE(f.BtnTuikaMondai->isEnabled()) << "no editor between practice questions";
    EXPECT_FALSE(f.BtnZukan->isEnabled()) << "no collection between practice questions";
    f.BtnShutudai->click();
    const int second = f.Play->Round.MondaiNo;
    // Equal sets mean that the second question is the other one of the two, not the first again.
    EXPECT_EQ(QSet<int>({first, second}), QSet<int>({3, 4}));
    EXPECT_EQ(f.LblRenzokuSeikaiCount->text(), QStringLiteral("練習 2/2"));
    g.answerOnShow(false);
    EXPECT_EQ(f.LblFuseikaiCount->text(), QStringLiteral("不正解:01"));
    EXPECT_FALSE(f.BtnShutudai->isEnabled()) << "every one was played";

    // After the last answer the summary waits for its pause, unlike a stop, which shows it at
    // once.
    ASSERT_TRUE(g.passSummaryPause());
    PracticeSummary* summary = g.practice().summary();
    EXPECT_EQ(summary->headline()->text(), QStringLiteral("練習のけっか　2問中 1問 正解"));
    EXPECT_EQ(summary->progress()->text(), QStringLiteral("リストのことわざを、ぜんぶ練習しました！"));
    const QList<QStringList> rows = summary->rows();
    // The one answered right is not listed. Of the row's columns, the first is the proverb's words
    // and the third is how it was missed.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0], f.Catalogue.MondaiSeikai(second));
    EXPECT_EQ(rows[0][2], QStringLiteral("× まちがい"));

    const QList<AnswerEntry> practised = g.answersFrom(AnswerSource::Practice);
    ASSERT_EQ(practised.size(), 2);
    EXPECT_EQ(practised[0].question.builtinNo, first);
    EXPECT_EQ(practised[0].result, AnswerResult::Right);
    EXPECT_EQ(practised[1].result, AnswerResult::Wrong);
    // A negative number can't meet the game's own, so the lookup of the game's answers below finds
    // two and not four.
    EXPECT_LT(practised[0].gameId, 0) << "a round of its own, never the game's";
    EXPECT_EQ(practised[0].gameId, practised[1].gameId);
    EXPECT_EQ(f.Recorder->gameId(), gameId);
    EXPECT_EQ(f.History->gameAnswers(gameId).size(), 2) << "the game's answers are its own two";

    // On the summary, Escape closes it and puts the game back; during a question the same key ends
    // the practice instead.
    QTest::keyClick(f.View, Qt::Key_Escape);
    EXPECT_FALSE(g.practice().running());
    // The mode itself must be the game's again. Labels that merely look right would not show which
    // mode the next question goes to.
    EXPECT_NE(dynamic_cast<NormalGame*>(&f.Play->mode()), nullptr);
    EXPECT_EQ(g.counterTexts(), counters);
    EXPECT_EQ(g.gameRecord(), record);
    EXPECT_TRUE(f.BtnZukan->graphicsProxyWidget()->isVisible());
    EXPECT_TRUE(f.BtnShutudai->isEnabled());
    EXPECT_TRUE(f.BtnTuikaMondai->isEnabled());

    // Practice answers are answers: the collection counts them, and the memory model takes
    // them, so that neither is due for review now that it was just answered.
    CollectionWindow* w = g.openCollection();
    const ProverbRow& right = w->model()->row(w->model()->rowOfNumber(first));
    const ProverbRow& missed = w->model()->row(w->model()->rowOfNumber(second));
    EXPECT_EQ(right.timesRight, 1);
    // One wrong answer comes from the history written two days ago and one from practice. The
    // other proverb had no right answer before, so its single one is from practice.
    EXPECT_EQ(missed.timesWrong, 2);
    EXPECT_FALSE(right.dueNow);
    EXPECT_FALSE(missed.dueNow);
    w->close();

    // 出題 goes on with the game: its counters, score and cycle of asked questions.
    g.answerRight(22);
    // One more than the copy taken before practice: the two practice questions in between were not
    // added.
    EXPECT_EQ(f.Play->Game.SeikaiCount, game.SeikaiCount + 1);
    EXPECT_EQ(f.Play->Game.ShutudaiCount, game.ShutudaiCount + 1);
    EXPECT_FALSE(f.Play->Game.ShutudaiSumi[3]) << "a practised proverb is not asked in the game";
    EXPECT_FALSE(f.Play->Game.ShutudaiSumi[4]);
    EXPECT_GT(f.Play->Game.Score, game.Score);
    EXPECT_EQ(f.Recorder->gameId(), gameId);
}

TEST(PracticeInWindow, ItsButtonFollowsTheListAndAsksForTheProverbsShownInTheirOrder) {
    PracticeGame g;
    CollectionWindow* w = g.openCollection();
    ASSERT_NE(w, nullptr);
    QPushButton* button = w->practiceButton();
    EXPECT_EQ(button->accessibleName(), QStringLiteral("れんしゅうする"));
    EXPECT_FALSE(button->toolTip().isEmpty());
    EXPECT_TRUE(button->isEnabled()) << "everything is listed";

    // The spy records each request, so the test can show both that none was made and exactly what
    // was asked for.
    QSignalSpy asked(w, &CollectionWindow::practiceRequested);
    w->filterButton(CollectionFilter::MissedEver)->click();
    EXPECT_TRUE(button->isEnabled());
    // The search works on top of the filter that is still set, so clearing it brings back the two
    // missed proverbs and not the whole collection.
    w->searchBox()->setText(QStringLiteral("ことわざにない言葉"));
    EXPECT_FALSE(button->isEnabled()) << "nothing is listed";
    // A click on a disabled button does nothing, so the spy stays empty.
    button->click();
    EXPECT_EQ(asked.size(), 0);
    w->searchBox()->clear();
    EXPECT_TRUE(button->isEnabled());

    // Sorted the other way round, the list is asked for as shown.
    w->table()->sortByColumn(CollectionModel::Number, Qt::DescendingOrder);
    // Read from the filter model, which holds the rows as filtered and sorted. Descending numbers
    // turn 3, 4 into 4, 3, so a request in the collection's own order would be noticed.
    const QList<int> shown = w->filterModel()->numbers();
    ASSERT_EQ(shown, QList<int>({4, 3}));
    button->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0][0].value<QList<int>>(), shown);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(g.practice().running());
    ASSERT_NE(g.practice().round(), nullptr);
    EXPECT_EQ(g.practice().round()->questionCount(), 2);
}

TEST(PracticeInWindow, EscapeEndsItWithTheQuestionOnShowSkippedAndTheSummaryLeadsBack) {
    PracticeGame g;
    TForm1& f = g.f();
    g.answerRight(20);
    const QStringList counters = g.counterTexts();
    g.startOnMissed();
    ASSERT_TRUE(g.practice().running());
    // The first question is answered and the second is left open, so that Escape finds one on show
    // to count as skipped.
    g.answerOnShow(true);
    f.BtnShutudai->click();
    ASSERT_TRUE(f.Play->Round.Kaitochu);

    QTest::keyClick(f.View, Qt::Key_Escape);
    ASSERT_TRUE(g.practice().summaryShown()) << "at once, with no wait";
    EXPECT_FALSE(f.BtnShutudai->isEnabled()) << "nothing is posed under the summary";
    PracticeSummary* summary = g.practice().summary();
    EXPECT_EQ(summary->headline()->text(), QStringLiteral("練習のけっか　2問中 1問 正解"));
    EXPECT_TRUE(summary->rows().isEmpty()) << "a skip is no miss";
    QList<AnswerResult> results;
    for (const AnswerEntry& e : g.answersFrom(AnswerSource::Practice))
        results << e.result;
    EXPECT_EQ(results, QList<AnswerResult>({AnswerResult::Right, AnswerResult::Skipped}));

    QTest::keyClick(f.View, Qt::Key_Escape);
    EXPECT_FALSE(g.practice().running());
    EXPECT_FALSE(g.practice().summaryShown());
    EXPECT_EQ(g.counterTexts(), counters);
    EXPECT_TRUE(f.BtnZukan->isEnabled());
    EXPECT_TRUE(f.BtnZukan->graphicsProxyWidget()->isVisible());
}

TEST(PracticeInWindow, StoppedPartWayTheSummarySaysHowMuchOfTheListWasPlayed) {
    PracticeGame g;
    TForm1& f = g.f();
    CollectionWindow* w = g.openCollection();
    ASSERT_NE(w, nullptr);
    w->practiceButton()->click(); // all of them
    ASSERT_TRUE(g.practice().running());
    // The number is read from the round, so the test holds whatever the size of the collection.
    const int listed = g.practice().round()->questionCount();
    EXPECT_EQ(f.LblRenzokuSeikaiCount->text(), QStringLiteral("練習 1/%1").arg(listed));
    g.answerOnShow(false);
    // Stopped between two questions: the first is already judged and no second is on show, so
    // nothing is added as skipped and one counts as practised.
    g.practice().stopButton()->click();
    ASSERT_TRUE(g.practice().summaryShown());
    PracticeSummary* summary = g.practice().summary();
    EXPECT_EQ(summary->progress()->text(), QStringLiteral("%1問のうち 1問 練習しました。").arg(listed));
    ASSERT_EQ(summary->rows().size(), 1);
    summary->backButton()->click();
    EXPECT_FALSE(g.practice().running());
}

TEST(PracticeInWindow, ClosingDuringPracticeSavesTheGameAsItWasBefore) {
    // Each moment gets a fresh window and folder, so that what one run saves can't help the next.
    for (const char* moment : {"on a question", "between questions", "on the summary"}) {
        SCOPED_TRACE(moment);
        PracticeGame g;
        TForm1& f = g.f();
        g.answerRight(20);
        g.answerRight(21);
        // Saved before practice, so there are files on disk to compare with byte by byte after the
        // close.
        f.Play->SaveGame();
        const QByteArray record = readBytes(recordPath(g.fs));
        const QByteArray ini = readBytes(iniPath(g.fs));
        ASSERT_FALSE(record.isEmpty());

        g.startOnMissed();
        ASSERT_TRUE(g.practice().running());
        g.answerOnShow(false);
        // Posing again puts the second question on show. For the summary the practice is then
        // stopped on it; between questions the first stays judged with nothing open.
        if (std::string(moment) != "between questions") f.BtnShutudai->click();
        if (std::string(moment) == "on the summary") g.practice().stop();

        // Starts as false, so a true afterwards was set by the query itself and practice did not
        // hold up the close.
        bool canClose = false;
        f.FormCloseQuery(canClose);
        EXPECT_TRUE(canClose);
        EXPECT_EQ(readBytes(recordPath(g.fs)), record);
        EXPECT_EQ(readBytes(iniPath(g.fs)), ini);
        const QList<AnswerEntry> practised = g.answersFrom(AnswerSource::Practice);
        // At least one, because the number depends on the moment: a question still open at a stop
        // is recorded too, as skipped.
        ASSERT_GE(practised.size(), 1);
        EXPECT_EQ(practised[0].result, AnswerResult::Wrong);
    }
}

TEST(PracticeInWindow, ItsMissesNeverMakeTheCollectionGlowForTheGame) {
    PracticeGame g;
    TForm1& f = g.f();
    // The game's single answer was right, so misses made from here on are practice's alone.
    g.answerRight(20);
    // The game is over with no miss of its own.
    f.Play->Game.GameClear = true;
    g.startOnMissed();
    ASSERT_TRUE(g.practice().running());
    g.answerOnShow(false);
    f.BtnShutudai->click();
    g.answerOnShow(false);
    ASSERT_TRUE(g.passSummaryPause());
    g.practice().summary()->backButton()->click();
    ASSERT_FALSE(g.practice().running());
    // The button is back in use, so the missing glow below is not just that of a disabled button.
    ASSERT_TRUE(f.BtnZukan->isEnabled());
    EXPECT_FALSE(f.Collection->isGlowing());
    // Both misses really were recorded, so the collection had something to glow for if practice
    // counted.
    EXPECT_EQ(g.answersFrom(AnswerSource::Practice).size(), 2);
}
