// The review round through the real window: offered when a proverb is due, played on the
// fireflies, summed up, and the game put back as it was, also when the window closes meanwhile.
#include "collection/collection_launcher.h"
#include "collection/collection_window.h"
#include "game/normal_game.h"
#include "game_fixture.h"
#include "history/answer_recorder.h"
#include "history/history_store.h"
#include "learning/furigana_caption.h"
#include "learning/meaning_caption.h"
#include "platform/face_button.h"
#include "platform/float_animation.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/stage_view.h"
#include "platform/text_control.h"
#include "review/review_round.h"
#include "review/review_session.h"
#include "review/review_summary.h"
#include "save_helpers.h"
#include "view_shot.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionGraphicsItem>
#include <QTest>
#include <gtest/gtest.h>

using namespace SaveHelpers;

namespace {

// In milliseconds, the unit of the wall clock: 24 * 60 * 60 * 1000.
constexpr qint64 Day = 86'400'000;

// Romaji that spells the readings of the proverbs the tests make due.
const QHash<int, QString> Romaji = {{3, QStringLiteral("sumebamiyako")}, {4, QStringLiteral("tamanikizu")}};

// The real window on fakes, with a history in which the given proverbs were missed two days ago,
// and the player's own questions if any are given.
struct ReviewGame {
    // Declared before the form because the form is built on these services. Members are destroyed
    // in reverse order, so the form goes first and never outlives them.
    FakeServices fs;
    std::unique_ptr<TForm1> form;

    explicit ReviewGame(QList<int> missedTwoDaysAgo,
                        const QList<std::pair<QString, QString>>& ownQuestions = {}) {
        // Everything the form reads from the player's folder has to be there before it is
        // constructed: the built data, the player's own questions and the history.
        fs.folders.copyBuiltData();
        QDir().mkpath(fs.folders.dataFolder());
        if (!ownQuestions.isEmpty()) writeBytes(tuikaPath(fs), tuikaBytes(ownQuestions));
        {
            // The store lives in a block of its own, so it is destroyed before the form comes to
            // use the same history.
            HistoryStore store(fs.folders.dataFolder() + u'/' + HistoryStore::fileName());
            // Each miss is one millisecond later than the one before, which gives the rows
            // distinct times in the order of the list.
            qint64 at = fs.wallClock.now - 2 * Day;
            for (int n : missedTwoDaysAgo)
                EXPECT_TRUE(store.record(
                    {at++, 1, {n, {}, {}}, AnswerResult::Wrong, 0, 20.0, 1, AnswerSource::Game, 30.0}));
        }
        form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
        // A fixed seed makes each run draw the same numbers. The title is ended last, once the
        // form exists.
        useRealRandom(fs, 7);
        endTitle(fs, *form);
    }
    TForm1& f() { return *form; }
    ReviewSession& review() { return *form->Review; }

    // Firefly i carries letter i of the reading, so clicking the indexes upwards spells the
    // answer. It starts at the row's present length, so letters already placed are not clicked
    // again.
    void answerRight(int n) {
        pose(fs, *form, n);
        for (int i = form->Play->Round.rowLength(); i < form->Play->Round.ShutudaiMojiCount; ++i)
            click(*form, i);
    }
    // Opens the collection and presses its review button; the text it had.
    QString startFromCollection() {
        // Returns an empty text without starting anything when there is no collection window or
        // its button is hidden, so callers that ignore the text check running() next. The text is
        // read before the click, because the click puts the window away.
        form->BtnZukan->click();
        CollectionWindow* w = form->Collection->window();
        if (!w || !w->reviewButton()->isVisible()) return {};
        const QString text = w->reviewButton()->text();
        w->reviewButton()->click();
        return text;
    }
    // Works for proverbs 3 and 4 only: for other numbers the lookup gives an empty string and no
    // key is pressed.
    void typeReading() { QTest::keyClicks(form->View, Romaji.value(form->Play->Round.MondaiNo)); }
    // Lets the pause after the last answer pass as the game's clock runs it, frame by frame:
    // true when the summary comes as the pause ends, not a frame before. The date moves on too.
    bool passSummaryPause() {
        constexpr int Frames = 90; // 1.5 s at 60 frames a second
        const auto frame = [&] {
            fs.animations.advance(1.0 / 60);
            fs.wallClock.now += 1000 / 60;
        };
        // 89 frames are 1.483 s, just short of the pause, so the summary must still be away. The
        // 90th frame completes the 1.5 s and must bring it.
        for (int i = 0; i < Frames - 1; ++i)
            frame();
        if (review().summaryShown()) return false;
        frame();
        return review().summaryShown();
    }
    // The order is fixed, and a test picks a counter out by its place: index 3 is the score.
    QStringList counterTexts() {
        QStringList texts;
        for (Counter c : {Counter::Seikai, Counter::RenzokuSeikai, Counter::Fuseikai, Counter::Score,
                          Counter::HighScore, Counter::Hint, Counter::Time})
            texts << form->CounterLabel(c)->text();
        return texts;
    }
    // The game as it would be saved, in encoded form, so that two states can be compared byte for
    // byte.
    QByteArray gameRecord() {
        TDataRec rec;
        form->Play->GameToDataRec(rec);
        return DataRecCodec::encode(rec);
    }
    // The misses written by the constructor, and answers given in the game, have another source
    // and are left out.
    QList<AnswerEntry> reviewAnswers() {
        QList<AnswerEntry> found;
        for (const AnswerEntry& e : form->History->allAnswers())
            if (e.source == AnswerSource::Review) found << e;
        return found;
    }
};

} // namespace

TEST(ReviewInWindow, AMissFromTwoDaysAgoIsOfferedAnsweredInRomajiAndTheGameGoesOnUnchanged) {
    ReviewGame g({4});
    TForm1& f = g.f();
    g.answerRight(20);
    g.answerRight(21);
    // Everything the round must leave alone is noted before it starts. The state is copied by
    // value, so later play does not change the copy.
    const qint64 gameId = f.Recorder->gameId();
    const GameState game = f.Play->Game;
    const QStringList counters = g.counterTexts();
    const QByteArray record = g.gameRecord();

    // Asked relative to the button, so the answer does not depend on whether the button's own
    // parents are on screen.
    ASSERT_TRUE(f.Collection->badge()->isVisibleTo(f.BtnZukan));
    EXPECT_EQ(f.Collection->badge()->text(), QStringLiteral("1"));
    EXPECT_EQ(g.startFromCollection(), QStringLiteral("復習する（1 問）"));
    EXPECT_FALSE(f.Collection->window()->isVisible()) << "the collection makes way for the round";

    ASSERT_TRUE(g.review().running());
    EXPECT_EQ(f.Play->Round.MondaiNo, 4);
    EXPECT_TRUE(f.Play->Round.Kaitochu);
    // The reading たまにきず has five letters at the first stage's 5000 ms each, which makes 25
    // seconds.
    EXPECT_EQ(f.Play->Round.KaitoLimitTime, 5u * 5000u);
    EXPECT_EQ(f.LblRenzokuSeikaiCount->text(), QStringLiteral("復習 1/1"));
    EXPECT_EQ(f.LblScore->text(), counters[3]) << "the game's score stays in view";
    for (const Hotaru* h : f.Hotarus)
        EXPECT_FALSE(h->FloatAniX->isRunning() || h->FloatAniY->isRunning()) << "no firefly flies";
    EXPECT_FALSE(f.BtnZukan->graphicsProxyWidget()->isVisible());
    EXPECT_TRUE(g.review().stopButton()->isVisible());
    EXPECT_FALSE(f.BtnTuikaMondai->isEnabled());

    // No click or key confirms the answer: the last letter fills the row, and that alone has it
    // judged.
    g.typeReading();
    EXPECT_FALSE(f.Play->Round.Kaitochu) << "the row was full and judged";
    EXPECT_EQ(f.LblSeikaiCount->text(), QStringLiteral("正解:01"));
    EXPECT_FALSE(f.BtnTuikaMondai->isEnabled()) << "no editor between review questions";
    const QList<AnswerEntry> answers = g.reviewAnswers();
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].question.builtinNo, 4);
    EXPECT_EQ(answers[0].result, AnswerResult::Right);
    // The sign keeps the two kinds of round apart in the history, so a review's rows cannot be
    // taken for those of the game under way.
    EXPECT_LT(answers[0].gameId, 0) << "a round of its own, never the game's";
    EXPECT_EQ(f.Recorder->gameId(), gameId);

    ASSERT_TRUE(g.passSummaryPause());
    const QList<QStringList> rows = g.review().summary()->rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0], QStringLiteral("玉にきず"));
    EXPECT_EQ(rows[0][1], QStringLiteral("○ 正解"));
    // The last column names the next review. After a right answer it must be a later day, so the
    // text may not end in 今日.
    EXPECT_TRUE(rows[0][2].startsWith(QStringLiteral("次は "))) << rows[0][2].toStdString();
    EXPECT_FALSE(rows[0][2].endsWith(QStringLiteral("今日")));
    EXPECT_FALSE(g.review().summary()->againButton()->isVisibleTo(g.review().summary())) << "nothing more is due";
    EXPECT_FALSE(f.BtnShutudai->isEnabled()) << "nothing is posed under the summary";

    // 図鑑へ: the game comes back and the collection opens over it.
    g.review().summary()->collectionButton()->click();
    EXPECT_FALSE(g.review().running());
    ASSERT_TRUE(f.Collection->window()->isVisible());
    EXPECT_FALSE(f.Collection->window()->reviewButton()->isVisibleTo(f.Collection->window()));
    f.Collection->window()->close();
    // The mode is checked by its type: the counters could look right while the review was still
    // the mode in charge.
    EXPECT_NE(dynamic_cast<NormalGame*>(&f.Play->mode()), nullptr);
    EXPECT_EQ(g.counterTexts(), counters);
    EXPECT_EQ(g.gameRecord(), record);
    EXPECT_TRUE(f.BtnZukan->graphicsProxyWidget()->isVisible());
    EXPECT_TRUE(f.BtnShutudai->isEnabled());
    EXPECT_FALSE(f.Collection->badge()->isVisibleTo(f.BtnZukan)) << "nothing is due any more";

    // 出題 goes on with the game: its counters, score and cycle of asked questions.
    g.answerRight(22);
    // Measured against the copy taken before the round. One more right answer and one more
    // question asked means that the review's own question was counted in neither.
    EXPECT_EQ(f.Play->Game.SeikaiCount, game.SeikaiCount + 1);
    EXPECT_EQ(f.Play->Game.ShutudaiCount, game.ShutudaiCount + 1);
    EXPECT_FALSE(f.Play->Game.ShutudaiSumi[4]) << "the reviewed proverb is not asked in the game";
    EXPECT_GT(f.Play->Game.Score, game.Score);
    EXPECT_EQ(f.Recorder->gameId(), gameId);
}

TEST(ReviewInWindow, ThePauseCutShortByEscapeDoesNotBringTheSummaryOverTheNextRound) {
    ReviewGame g({3, 4});
    TForm1& f = g.f();
    g.answerRight(20);
    g.startFromCollection();
    // The first question is answered right. The next click poses the second, and the click after
    // it skips that one, which was the last.
    g.typeReading();
    f.BtnShutudai->click();
    f.BtnShutudai->click(); // the last one skipped: the pause before the summary begins
    ASSERT_FALSE(g.review().summaryShown());
    QTest::keyClick(f.View, Qt::Key_Escape);
    ASSERT_TRUE(g.review().summaryShown()) << "Escape does not wait for the pause";

    // The skipped proverb is still due, so a new round can start while the old pause would have
    // had time left to run.
    g.review().summary()->againButton()->click();
    ASSERT_TRUE(g.review().running());
    ASSERT_FALSE(g.review().summaryShown());
    // 120 frames are two seconds, longer than the 1.5 s pause. A pause left running by the first
    // round would end within them and show its summary here.
    for (int frame = 0; frame < 120; ++frame) // two seconds of the game's clock
        g.fs.animations.advance(1.0 / 60);
    EXPECT_FALSE(g.review().summaryShown()) << "the summary came over the next round's question";
    EXPECT_TRUE(f.Play->Round.Kaitochu);
}

TEST(ReviewInWindow, EscapeEndsTheRoundWithTheRestSkippedAndAgainOffersWhatIsStillDue) {
    ReviewGame g({3, 4});
    TForm1& f = g.f();
    g.answerRight(20);
    const QStringList counters = g.counterTexts();
    EXPECT_EQ(f.Collection->badge()->text(), QStringLiteral("2"));
    EXPECT_EQ(g.startFromCollection(), QStringLiteral("復習する（2 問）"));
    // The order in which due proverbs come is not assumed: both numbers are noted and compared as
    // a set, and the later steps refer to whichever came second.
    const int first = f.Play->Round.MondaiNo;
    g.typeReading();
    f.BtnShutudai->click();
    EXPECT_EQ(f.LblRenzokuSeikaiCount->text(), QStringLiteral("復習 2/2"));
    const int second = f.Play->Round.MondaiNo;
    EXPECT_EQ(QSet<int>({first, second}), QSet<int>({3, 4}));

    QTest::keyClick(f.View, Qt::Key_Escape);
    ASSERT_TRUE(g.review().summaryShown()) << "at once, with no wait";
    const QList<QStringList> rows = g.review().summary()->rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][1], QStringLiteral("○ 正解"));
    // Escape came while the second question was on show, so it counts as skipped, not as missing
    // from the summary.
    EXPECT_EQ(rows[1][1], QStringLiteral("― とばした"));
    QPushButton* again = g.review().summary()->againButton();
    EXPECT_TRUE(again->isVisibleTo(g.review().summary()));
    EXPECT_EQ(again->text(), QStringLiteral("もう一度（1 問）"));

    again->click();
    ASSERT_TRUE(g.review().running());
    // The proverb answered right is no longer due, so the one that was skipped is all that the new
    // round can ask.
    EXPECT_EQ(f.Play->Round.MondaiNo, second);
    // Counting visible fireflies shows that the layout was really made again: one for each letter
    // of the question, none left hidden and none too many.
    int onShow = 0;
    for (const Hotaru* h : f.Hotarus)
        if (h->RectHotaru->isVisible()) ++onShow;
    EXPECT_EQ(onShow, f.Play->Round.ShutudaiMojiCount)
        << "the question is laid out on fireflies the summary put away";
    EXPECT_EQ(f.LblRenzokuSeikaiCount->text(), QStringLiteral("復習 1/1"));
    g.review().stopButton()->click();
    ASSERT_TRUE(g.review().summaryShown());
    // Escape has two meanings: on a question it ends the round and brings the summary, and on the
    // summary it goes back to the game.
    QTest::keyClick(f.View, Qt::Key_Escape);
    EXPECT_FALSE(g.review().running());
    EXPECT_EQ(g.counterTexts(), counters);

    // A skip is no answer: the history holds the one right answer and the two skips.
    QList<AnswerResult> results;
    for (const AnswerEntry& e : g.reviewAnswers())
        results << e.result;
    // Right in the first round, skipped by Escape at its end, and skipped by the stop button in
    // the second round.
    EXPECT_EQ(results, QList<AnswerResult>({AnswerResult::Right, AnswerResult::Skipped, AnswerResult::Skipped}));
}

TEST(ReviewInWindow, ClosingDuringARoundSavesTheGameAsItWasBeforeTheRound) {
    const QStringList moments = {"on a question", "between questions", "on the summary"};
    for (const QString& moment : moments) {
        SCOPED_TRACE(moment.toStdString());
        ReviewGame g({3, 4});
        TForm1& f = g.f();
        g.answerRight(20);
        g.answerRight(21);
        // Saved once before the round, so there are files to compare with. Closing in the middle
        // of the round has to write the same bytes again.
        f.Play->SaveGame();
        const QByteArray record = readBytes(recordPath(g.fs));
        const QByteArray ini = readBytes(iniPath(g.fs));
        ASSERT_FALSE(record.isEmpty());

        g.startFromCollection();
        ASSERT_TRUE(g.review().running());
        // A wrong letter first: a wrong answer, recorded.
        click(f, f.Play->Round.ShutudaiMojiCount - 1);
        // The last letter went in first, so a reading ABCD is entered as DABC. The row is full,
        // and it is judged wrong.
        for (int i = 0; i < f.Play->Round.ShutudaiMojiCount - 1; ++i)
            click(f, i);
        ASSERT_FALSE(f.Play->Round.Kaitochu);
        // Between questions the round waits with nothing on show. For the other two moments the
        // second question is posed, and for the summary the round is then stopped on it.
        if (moment != "between questions") f.BtnShutudai->click();
        if (moment == "on the summary") g.review().stop();

        // Starts as false, so the close is allowed only if the handler says so itself.
        bool canClose = false;
        f.FormCloseQuery(canClose);
        EXPECT_TRUE(canClose);
        EXPECT_EQ(readBytes(recordPath(g.fs)), record);
        EXPECT_EQ(readBytes(iniPath(g.fs)), ini);
        const QList<AnswerEntry> answers = g.reviewAnswers();
        // The count depends on the moment: the wrong answer alone between questions, and a second
        // row for the skipped question otherwise. The wrong answer comes first in each.
        ASSERT_GE(answers.size(), 1);
        EXPECT_EQ(answers[0].result, AnswerResult::Wrong);
    }
}

TEST(ReviewInWindow, TheGameComesBackWithItsClickZoneBlinkingCounterAndFlyingFireflies) {
    ReviewGame g({4});
    TForm1& f = g.f();
    // Set by hand to reach a late stage without playing it: the fireflies fly there, and with two
    // misses the next one brings the counter to three.
    f.Play->Game.SeikaiCount = 25;
    f.Play->Game.FuseikaiCount = 2;
    pose(g.fs, f, 21);
    // The fake clock jumps by the whole time limit, and a timer tick then finds the time used up.
    g.fs.clock.now += f.Play->Round.KaitoLimitTime;
    f.Timer1Timer(); // out of time: the third miss, and the counter blinks
    PlayOutcome stage3; // the zone as the third stage's first question drew it
    stage3.clickZone = true;
    f.Play->Present(stage3);
    ASSERT_TRUE(f.RectClickZone->isVisible());
    ASSERT_TRUE(f.FloatAniFuseikaiCount->isRunning());
    // Movement on either axis is enough, and hidden fireflies are not counted even if an animation
    // of theirs runs.
    const auto flying = [&] {
        int n = 0;
        for (const Hotaru* h : f.Hotarus)
            if (h->RectHotaru->isVisible() && (h->FloatAniX->isRunning() || h->FloatAniY->isRunning())) ++n;
        return n;
    };
    ASSERT_GT(flying(), 0);
    const QStringList counters = g.counterTexts();
    const QByteArray record = g.gameRecord();

    g.startFromCollection();
    ASSERT_TRUE(g.review().running());
    EXPECT_FALSE(f.RectClickZone->isVisible()) << "any press counts in a round";
    EXPECT_FALSE(f.FloatAniFuseikaiCount->isRunning());
    // A blink stopped halfway could leave the label half faded, so its opacity has to be back at
    // full, not merely still.
    EXPECT_EQ(f.LblFuseikaiCount->opacityValue(), 1.0f);
    EXPECT_EQ(flying(), 0);

    g.review().stop();
    g.review().summary()->backButton()->click();
    // The zone, the blinking and the flight are looked up again one by one, because the counters
    // and the saved record below would not show that one of them had stayed off.
    EXPECT_TRUE(f.RectClickZone->isVisible());
    EXPECT_TRUE(f.FloatAniFuseikaiCount->isRunning());
    EXPECT_GT(flying(), 0);
    EXPECT_EQ(g.counterTexts(), counters);
    EXPECT_EQ(g.gameRecord(), record);
}

TEST(ReviewInWindow, ARoundStartedOnTheTitleScreenGoesBackToIt) {
    ReviewGame g({4});
    TForm1& f = g.f();
    // The fixture ends the title's opening but not the title itself, so a round can start from
    // here before a game has begun.
    ASSERT_TRUE(f.Play->Title);
    // On the title screen the fireflies spell letters of their own, held in the same field as a
    // question's reading. The round overwrites it, so it is noted for the way back.
    const QString titleLetters = f.Play->Round.ShutudaiBun;
    g.startFromCollection();
    ASSERT_TRUE(g.review().running());
    EXPECT_FALSE(f.Play->Title);
    EXPECT_FALSE(f.ImgLogo->isVisible());
    g.typeReading();
    ASSERT_TRUE(g.passSummaryPause());
    QTest::keyClick(f.View, Qt::Key_Escape);
    EXPECT_FALSE(g.review().running());
    EXPECT_TRUE(f.Play->Title);
    EXPECT_TRUE(f.ImgLogo->isVisible());
    EXPECT_EQ(f.Play->Round.ShutudaiBun, titleLetters);
    // The first firefly is looked at as well, since the field alone could be right while the
    // letters of the review were still on the screen.
    EXPECT_EQ(f.Hotarus[0].TextMoji->text(), titleLetters.left(1));
    EXPECT_TRUE(f.BtnShutudai->isEnabled());
    EXPECT_TRUE(f.BtnZukan->isEnabled());

    // 出題 starts the game as from the title.
    g.answerRight(20);
    // A new game with its first right answer: the one given in the review is not carried over into
    // it.
    EXPECT_EQ(f.Play->Game.SeikaiCount, 1);
    EXPECT_EQ(f.LblRenzokuSeikaiCount->text(), QStringLiteral("連続正解:01"));
}

namespace {

// What the player does to end a round: Escape, やめる, ゲームにもどる, closing the window,
// 図鑑へ, もう一度, or waiting for the summary that follows the last answer.
enum class End { Escape, Stop, Back, Close, Collection, Again, Wait };

// A case holds what is done and what the history must hold afterwards. The two strings differ
// where the way of skipping is lost: both S and E are recorded as S.
struct EndingCase {
    const char* name;
    // How the round is played before it ends, one letter per question: R answered right, W wrong,
    // T out of time, S skipped with 出題, E skipped with Enter. A question is posed for the next
    // letter when none is on show.
    const char* played;
    bool nextOnShow; // after the letters, the next question is posed and left unanswered
    QList<End> ends;
    // The history's rows of each round, in order: R, W, T, or S for a skip; rounds split by |.
    const char* rows;
};

// GoogleTest finds this by the parameter's type, and failures then show the case's name instead of
// its raw bytes.
void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

// No default case, so that a compiler can warn when a result is added. The return after the switch
// covers a value outside the enumeration.
char letterOf(AnswerResult r) {
    switch (r) {
    case AnswerResult::Right: return 'R';
    case AnswerResult::Wrong: return 'W';
    case AnswerResult::TimedOut: return 'T';
    case AnswerResult::Skipped: return 'S';
    }
    return '?';
}

// Ten proverbs missed two days ago: a full round.
const QList<int> TenDue = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

class ReviewRoundEnding : public testing::TestWithParam<EndingCase> {};

} // namespace

TEST_P(ReviewRoundEnding, RecordsEachQuestionPosedOnceWithItsResult) {
    const EndingCase& c = GetParam();
    ReviewGame g(TenDue);
    TForm1& f = g.f();
    g.startFromCollection();
    ASSERT_TRUE(g.review().running());
    // The cases that play ten letters rely on this: their last letter must fall on the last
    // question.
    ASSERT_EQ(g.review().round()->questionCount(), 10);

    QStringList summaries;
    // Spells the summary's rows as letters by matching the result text of each row. When no
    // summary is shown nothing is noted, so an Escape that closes one adds no entry.
    const auto noteSummary = [&] {
        if (!g.review().summaryShown()) return;
        QString letters;
        for (const QStringList& row : g.review().summary()->rows())
            for (AnswerResult r : {AnswerResult::Right, AnswerResult::Wrong, AnswerResult::TimedOut,
                                   AnswerResult::Skipped})
                if (row[1] == ReviewSummary::resultText(r)) letters += QChar(letterOf(r));
        summaries << letters;
    };
    // For a wrong answer the last firefly is clicked first and then the others, n clicks in both
    // cases, so the row is full and judged.
    const auto answer = [&](bool right) {
        const int n = f.Play->Round.ShutudaiMojiCount;
        if (!right) click(f, n - 1);
        for (int i = 0; i < (right ? n : n - 1); ++i)
            click(f, i);
        ASSERT_FALSE(f.Play->Round.Kaitochu);
    };

    for (const char* p = c.played; *p; ++p) {
        g.fs.wallClock.now += 5000; // a question takes the player a while
        // Skipping with 出題 also poses the next question, so one may be on show already. A click
        // then would skip it. In "RS" the click comes before S only, since the first question is
        // posed by the start of the round.
        if (!f.Play->Round.Kaitochu) f.BtnShutudai->click();
        ASSERT_TRUE(f.Play->Round.Kaitochu) << "question " << (p - c.played + 1);
        switch (*p) {
        case 'R': answer(true); break;
        case 'W': answer(false); break;
        case 'T':
            // A time-out leaves the question settled and nothing on show, so the next letter poses
            // its question itself.
            g.fs.clock.now += f.Play->Round.KaitoLimitTime;
            f.Timer1Timer();
            break;
        case 'S': f.BtnShutudai->click(); break;
        case 'E': QTest::keyClick(f.View, Qt::Key_Return); break;
        }
    }
    // After a skip the next question is already waiting, and a click here would skip that one too.
    if (c.nextOnShow && !f.Play->Round.Kaitochu) f.BtnShutudai->click();

    for (End end : c.ends) {
        switch (end) {
        case End::Escape: QTest::keyClick(f.View, Qt::Key_Escape); break;
        case End::Stop: g.review().stopButton()->click(); break;
        case End::Back: g.review().summary()->backButton()->click(); break;
        case End::Collection: g.review().summary()->collectionButton()->click(); break;
        case End::Again: g.review().summary()->againButton()->click(); break;
        case End::Wait:
            // The date moves on with the pause as well, so rows written late would not be hidden
            // by a clock that stands still.
            ASSERT_TRUE(g.passSummaryPause());
            break;
        case End::Close: {
            bool canClose = false;
            f.FormCloseQuery(canClose);
            EXPECT_TRUE(canClose);
            break;
        }
        }
        // Only these three can bring a summary. With End::Again between them, a case notes one for
        // each round.
        if (end == End::Escape || end == End::Stop || end == End::Wait) noteSummary();
    }
    EXPECT_FALSE(g.review().running());
    // The collection may have been opened as the way out of the round, and it is closed before the
    // history is read.
    if (CollectionWindow* w = f.Collection->window()) w->close();

    QStringList rounds;
    QList<QSet<int>> questions;
    qint64 round = 0;
    for (const AnswerEntry& e : g.reviewAnswers()) {
        // A change of game id begins a new round, which relies on the rows of one round standing
        // together. The test for an empty list starts the first one whatever its id is.
        if (rounds.isEmpty() || e.gameId != round) {
            rounds << QString();
            questions << QSet<int>();
        }
        round = e.gameId;
        rounds.last() += QChar(letterOf(e.result));
        questions.last() << e.question.builtinNo;
    }
    // Ids are not compared, only where they change: two rounds, the first with three rows and the
    // second with one, read as "RWS|S".
    EXPECT_EQ(rounds.join(u'|').toStdString(), c.rows);
    // A question recorded twice would be one entry in the set but two letters in the string, so
    // the sizes would differ.
    for (int i = 0; i < rounds.size(); ++i)
        EXPECT_EQ(questions[i].size(), rounds[i].size()) << "no question twice in round " << i + 1;
    // The history and the summaries are gathered separately and must agree. value() gives an empty
    // text for a round the history lacks, so the comparison fails instead of reading past the end.
    for (int i = 0; i < summaries.size(); ++i)
        EXPECT_EQ(summaries[i].toStdString(), rounds.value(i).toStdString())
            << "the summary of round " << i + 1;
}

// The same endings are tried on a question, between questions and after the tenth, both during the
// pause and on the summary. A question on show when the round ends adds an S, as "RW" becomes
// "RWS", and between questions nothing is added. The last argument names each test after its case,
// so the names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    ReviewInWindow, ReviewRoundEnding,
    testing::Values(
        EndingCase{"EscapeOnAQuestion", "RW", true, {End::Escape, End::Back}, "RWS"},
        EndingCase{"StopOnAQuestion", "RT", true, {End::Stop, End::Escape}, "RTS"},
        EndingCase{"CloseOnTheFirstQuestion", "", true, {End::Close}, "S"},
        EndingCase{"CloseOnAQuestionAfterASkip", "RS", true, {End::Close}, "RSS"},
        EndingCase{"EscapeBetweenQuestions", "RW", false, {End::Escape, End::Back}, "RW"},
        EndingCase{"StopBetweenQuestions", "W", false, {End::Stop, End::Collection}, "W"},
        EndingCase{"CloseBetweenQuestions", "RWT", false, {End::Close}, "RWT"},
        EndingCase{"BackAfterTheTenthIsAnswered", "RWTSRWTSRW", false, {End::Wait, End::Back}, "RWTSRWTSRW"},
        EndingCase{"CollectionAfterTheTenthRunsOutOfTime", "RWTSRWTSRT", false, {End::Wait, End::Collection},
                   "RWTSRWTSRT"},
        EndingCase{"CloseOnTheSummaryOfAStop", "R", true, {End::Escape, End::Close}, "RS"},
        EndingCase{"AgainAfterAStop", "RW", true, {End::Escape, End::Again, End::Escape, End::Escape},
                   "RWS|S"},
        EndingCase{"SkipTheTenthThenBack", "RWTSRWTSRS", false, {End::Wait, End::Back}, "RWTSRWTSRS"},
        EndingCase{"SkipTheTenthThenClose", "RWTSRWTSRS", false, {End::Wait, End::Close}, "RWTSRWTSRS"},
        EndingCase{"SkipTheTenthWithEnterThenEscape", "RWTSRWTSRE", false, {End::Wait, End::Escape},
                   "RWTSRWTSRS"},
        EndingCase{"SkipTheTenthThenCollection", "RWTSRWTSRS", false, {End::Wait, End::Collection},
                   "RWTSRWTSRS"},
        EndingCase{"SkipTheTenthThenAgain", "RWTSRWTSRS", false,
                   {End::Wait, End::Again, End::Stop, End::Back}, "RWTSRWTSRS|S"},
        EndingCase{"SkipTheTenthThenCloseBeforeTheSummary", "RWTSRWTSRS", false, {End::Close}, "RWTSRWTSRS"},
        EndingCase{"SkipTheTenthThenEscapeBeforeTheSummary", "RWTSRWTSRS", false, {End::Escape, End::Back},
                   "RWTSRWTSRS"},
        EndingCase{"SkipTheTenthWithEnterThenStopBeforeTheSummary", "RWTSRWTSRE", false,
                   {End::Stop, End::Collection}, "RWTSRWTSRS"}),
    [](const testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

TEST(ReviewInWindow, OnceTheTenthIsSkippedNothingIsLeftToAnswerUnderTheSummary) {
    ReviewGame g(TenDue);
    TForm1& f = g.f();
    g.startFromCollection();
    // The first question is posed by the start of the round, so nine clicks skip one and pose the
    // next, and the tenth only skips.
    for (int k = 0; k < 10; ++k)
        f.BtnShutudai->click();
    ASSERT_EQ(g.reviewAnswers().size(), 10);

    EXPECT_FALSE(f.Play->Round.Kaitochu) << "the tenth is settled, not posed";
    EXPECT_FALSE(f.BtnShutudai->isEnabled());
    EXPECT_FALSE(f.BtnHint->isEnabled()) << "no hint for a question that is over";
    // Clicking a firefly of a question that is over must not put a letter in the row.
    click(f, 0);
    EXPECT_EQ(f.Play->Round.rowLength(), 0) << "its fireflies take no answer";
    g.fs.clock.now += 1000;
    f.Timer1Timer();
    // The text is taken after one tick, and the clock then passes the whole time limit. A
    // countdown still running would change the text or add a row for running out of time.
    const std::string time = f.CounterLabel(Counter::Time)->text().toStdString();
    g.fs.clock.now += f.Play->Round.KaitoLimitTime;
    f.Timer1Timer();
    EXPECT_EQ(f.CounterLabel(Counter::Time)->text().toStdString(), time) << "no countdown runs on";
    EXPECT_EQ(g.reviewAnswers().size(), 10) << "neither running out of time nor an answer adds a row";

    ASSERT_TRUE(g.passSummaryPause());
    EXPECT_EQ(g.review().summary()->rows().size(), 10);
    EXPECT_FALSE(f.Play->Round.Kaitochu);
}

TEST(ReviewInWindow, ItsHintsAreUsableOnlyWhileOneOfItsQuestionsIsBeingAnswered) {
    ReviewGame g({3, 4});
    TForm1& f = g.f();
    g.answerRight(20);
    g.startFromCollection();
    ASSERT_TRUE(g.review().running());
    EXPECT_TRUE(f.BtnHint->isEnabled());
    // A time-out settles the question but leaves the round waiting for 出題, the state in which a
    // hint would have no question to help with.
    g.fs.clock.now += f.Play->Round.KaitoLimitTime;
    f.Timer1Timer(); // out of time
    ASSERT_FALSE(f.Play->Round.Kaitochu);
    EXPECT_FALSE(f.BtnHint->isEnabled());
    // The hint is asked for in both ways, by the button and by the ? key, because a disabled
    // button alone would not stop the key.
    const QString hints = f.LblHintCount->text();
    f.BtnHint->click();
    QTest::keyClicks(f.View, QStringLiteral("?"));
    EXPECT_EQ(f.LblHintCount->text(), hints);

    // The next question has them all again.
    f.BtnShutudai->click();
    EXPECT_TRUE(f.BtnHint->isEnabled());
    f.BtnHint->click();
    // Three hints less the one just used. The two attempts made between the questions have cost
    // nothing.
    EXPECT_EQ(f.LblHintCount->text(), QStringLiteral("HINT:0002"));

    g.review().stop();
    g.review().summary()->backButton()->click();
    ASSERT_FALSE(g.review().running());
    // The button follows the game again, not the round: question 20 had been answered before the
    // review began, so there is nothing to give a hint for.
    EXPECT_FALSE(f.BtnHint->isEnabled()) << "the game was between questions";
}

namespace {

// How the last question of a round leaves the screen before the summary comes.
enum class LastQuestion { Right, Wrong, TimedOut, SkippedWithShutudai, SkippedWithEnter, Escape, Stop };

struct SummaryCase {
    const char* name;
    LastQuestion last;
};

void PrintTo(const SummaryCase& c, std::ostream* os) {
    *os << c.name;
}

class ReviewSummaryOnShow : public testing::TestWithParam<SummaryCase> {};

// The visible items whose boxes meet the panel and that are stacked above it.
QStringList itemsOverPanel(QGraphicsScene& scene, QGraphicsProxyWidget* panel) {
    QStringList over;
    // The scene lists the items from the top down, so the search can end at the panel: whatever
    // comes after it lies below. Comparing the top-level item makes parts of the panel count as
    // the panel.
    for (QGraphicsItem* item :
         scene.items(panel->sceneBoundingRect(), Qt::IntersectsItemBoundingRect, Qt::DescendingOrder)) {
        if (item->topLevelItem() == panel) break;
        // Something hidden or wholly transparent covers nothing, even when it is stacked higher.
        if (!item->isVisible() || item->effectiveOpacity() <= 0) continue;
        // Null for items that are not graphics objects. These have no class name to report and are
        // listed simply as "item".
        const QGraphicsObject* o = item->toGraphicsObject();
        const auto* label = dynamic_cast<const LabelControl*>(item);
        over << QStringLiteral("%1 \"%2\" at z %3")
                    .arg(o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("item"),
                         label ? label->text() : QString())
                    .arg(item->zValue());
    }
    return over;
}

int differingPixels(const QImage& a, const QImage& b) {
    // Images of different sizes cannot be compared pixel by pixel, so every pixel of the first
    // counts as different and the test fails.
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

} // namespace

TEST_P(ReviewSummaryOnShow, NothingOfTheLastQuestionIsDrawnOverOrAroundIt) {
    const SummaryCase& c = GetParam();
    ReviewGame g({1}); // 鬼に金棒: a written form with furigana and a meaning under it
    TForm1& f = g.f();
    // The game is left with question 20 answered and its written form on show, which the end of
    // the test looks for again.
    g.answerRight(20);
    g.startFromCollection();
    ASSERT_TRUE(g.review().running());
    ASSERT_EQ(f.Play->Round.MondaiNo, 1);
    const int n = f.Play->Round.ShutudaiMojiCount;

    switch (c.last) {
    case LastQuestion::Right:
        for (int i = 0; i < n; ++i)
            click(f, i);
        break;
    case LastQuestion::Wrong:
        click(f, n - 1);
        for (int i = 0; i < n - 1; ++i)
            click(f, i);
        break;
    case LastQuestion::TimedOut:
        g.fs.clock.now += f.Play->Round.KaitoLimitTime;
        f.Timer1Timer();
        break;
    case LastQuestion::SkippedWithShutudai:
        f.BtnShutudai->click();
        break;
    case LastQuestion::SkippedWithEnter:
        QTest::keyClick(f.View, Qt::Key_Return);
        break;
    case LastQuestion::Escape:
        QTest::keyClick(f.View, Qt::Key_Escape);
        break;
    case LastQuestion::Stop:
        g.review().stopButton()->click();
        break;
    }
    // A stop shows the summary at once; the last answer, after the pause.
    const bool stopped = c.last == LastQuestion::Escape || c.last == LastQuestion::Stop;
    // Only one side of the choice is evaluated, so the clock does not move after a stop and the
    // summary has to be there already.
    ASSERT_TRUE(stopped ? g.review().summaryShown() : g.passSummaryPause());
    QGraphicsProxyWidget* panel = g.review().summary()->graphicsProxyWidget();
    ASSERT_NE(panel, nullptr);

    // What is still visible is gathered as text and compared with an empty one, so a failure names
    // each item that was left over.
    QStringList shown;
    for (const Hotaru* h : f.Hotarus)
        if (h->RectHotaru->isVisible())
            shown << QStringLiteral("firefly %1 \"%2\"").arg(h->index()).arg(h->TextMoji->text());
    if (f.LblSeikaiBun->isVisible()) shown << QStringLiteral("the written form");
    if (f.Meaning->label()->isVisible()) shown << QStringLiteral("the meaning");
    if (!f.KanjiReadings->readings().isEmpty()) shown << QStringLiteral("the furigana");
    if (f.ImgTitle->isVisible()) shown << QStringLiteral("the event picture");
    EXPECT_EQ(shown.join(u", ").toStdString(), "") << "nothing of the last question stays on show";
    EXPECT_EQ(itemsOverPanel(*f.Scene, panel).join(u", ").toStdString(), "")
        << "nothing is stacked over the panel";

    // Inside its rounded border the view shows the panel and nothing else.
    const QRect box = panel->sceneBoundingRect().toAlignedRect();
    const QImage view = viewShot(*f.View, TForm1::ClientWidth, TForm1::ClientHeight);
    // Each case leaves its picture beside the test program, for a look at it when the comparison
    // fails.
    view.save(QCoreApplication::applicationDirPath() + QStringLiteral("/review-summary-%1.png").arg(c.name));
    QImage alone(box.size(), QImage::Format_RGB32);
    alone.fill(Qt::black);
    {
        // The painter has a block of its own, so it has finished with the image before the image
        // is read.
        QPainter p(&alone);
        QStyleOptionGraphicsItem option;
        // The proxy paints only the exposed part of its widget, and a new option has an empty
        // rectangle, which would leave the image black.
        option.exposedRect = panel->boundingRect();
        panel->paint(&p, &option, nullptr);
    }
    // Twelve pixels are left out on each side, because at the rounded border what lies behind the
    // panel may rightly show.
    const QRect inside = QRect(QPoint(0, 0), box.size()).adjusted(12, 12, -12, -12);
    // The same area is cut from both pictures: moved to the panel's place in the view, and counted
    // from the corner in the panel drawn alone.
    EXPECT_EQ(differingPixels(view.copy(inside.translated(box.topLeft())), alone.copy(inside)), 0)
        << "pixels of the panel drawn over";

    // The game comes back as it was.
    QTest::keyClick(f.View, Qt::Key_Escape);
    EXPECT_FALSE(g.review().running());
    // Question 20 was settled before the round, so it comes back with its written form visible and
    // not as a question to answer.
    EXPECT_EQ(f.Play->Round.MondaiNo, 20);
    EXPECT_TRUE(f.LblSeikaiBun->isVisible());
    EXPECT_EQ(f.LblSeikaiBun->text(), f.Catalogue.MondaiSeikai(20));
}

// One test for each way the last question can leave the screen, since each runs through different
// code before the panel comes up.
INSTANTIATE_TEST_SUITE_P(
    ReviewInWindow, ReviewSummaryOnShow,
    testing::Values(SummaryCase{"AnsweredRight", LastQuestion::Right},
                    SummaryCase{"AnsweredWrong", LastQuestion::Wrong},
                    SummaryCase{"TimedOut", LastQuestion::TimedOut},
                    SummaryCase{"SkippedWithShutudai", LastQuestion::SkippedWithShutudai},
                    SummaryCase{"SkippedWithEnter", LastQuestion::SkippedWithEnter},
                    SummaryCase{"Escape", LastQuestion::Escape}, SummaryCase{"Stop", LastQuestion::Stop}),
    [](const testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

TEST(ReviewInWindow, SkippingTheLastQuestionLaysNothingOutAgain) {
    ReviewGame g({1, 4});
    TForm1& f = g.f();
    g.startFromCollection();
    // This first click skips question one and poses the second. The next one skips the last, with
    // no question to lay out in its place.
    f.BtnShutudai->click();
    ASSERT_EQ(f.LblRenzokuSeikaiCount->text(), QStringLiteral("復習 2/2"));
    f.BtnShutudai->click();
    // The check is made during the pause, before the summary could cover or clear away what a new
    // layout had left.
    EXPECT_FALSE(g.review().summaryShown()) << "the summary comes after its wait";
    QStringList shown;
    for (const Hotaru* h : f.Hotarus)
        if (h->RectHotaru->isVisible()) shown << h->TextMoji->text();
    EXPECT_EQ(shown.join(QString()).toStdString(), "") << "the skipped question's fireflies";
    EXPECT_FALSE(f.LblSeikaiBun->isVisible());
}

namespace {

// The interrupted game's state, its question and what the screen shows of them, as text: a
// difference names the part a round left changed.
QString gameText(const GameState& g) {
    // Questions asked are listed by number, as "20,22,", and the player's own as a string of 0s
    // and 1s, so a difference shows which flag changed and not only that the count did.
    QString asked, tuika;
    for (int k = 1; k <= BuiltinProverbCount; ++k)
        if (g.ShutudaiSumi[k]) asked += QString::number(k) + u',';
    for (bool a : g.TuikaShutudaiSumi)
        tuika += a ? u'1' : u'0';
    return QStringLiteral(
               "right %1 streak %2 wrong %3 score %4 high %5 hints %6 usedHint %7 bonus %8 over %9 "
               "clear %10 asked %11 [%12] tuika %13 [%14]")
        .arg(g.SeikaiCount)
        .arg(g.RenzokuSeikaiCount)
        .arg(g.FuseikaiCount)
        .arg(g.Score)
        .arg(g.HighScore)
        .arg(g.UseHintCount)
        .arg(g.IsUseHint)
        .arg(g.Bonus)
        .arg(g.GameOver)
        .arg(g.GameClear)
        .arg(g.ShutudaiCount)
        .arg(asked)
        .arg(g.TuikaShutudaiCount)
        .arg(tuika);
}

QString questionText(const QuestionRound& r) {
    // Negative entries are places with no firefly and are left out. The others are kept in the
    // order of the row.
    QString inRow;
    for (int32_t f : r.HotaruNoOnKaitoran)
        if (f >= 0) inRow += QString::number(f) + u',';
    // The starting time and the time left are part of the text. The clock moves on during a
    // review, so these would differ if the question came back as newly posed.
    return QStringLiteral(
               "no %1 [%2] of %3 row [%4] slots [%5] hint %6 answering %7 since %8 limit %9 left %10")
        .arg(r.MondaiNo)
        .arg(r.ShutudaiBun)
        .arg(r.ShutudaiMojiCount)
        .arg(r.KaitoranText, inRow)
        .arg(r.HintClicked)
        .arg(r.Kaitochu)
        .arg(r.KaitoStartTime)
        .arg(r.KaitoLimitTime)
        .arg(r.TimeCount);
}

// Takes the state from the controls and not from the game, so it finds a control that was not
// restored although the data behind it was.
QString screenText(TForm1& f) {
    QStringList lines;
    QStringList counters;
    for (Counter c : {Counter::Seikai, Counter::RenzokuSeikai, Counter::Fuseikai, Counter::Score,
                      Counter::HighScore, Counter::Hint, Counter::Time})
        counters << f.CounterLabel(c)->text();
    lines << counters.join(u' ');
    lines << QStringLiteral("title %1 blink %2 zone %3")
                 .arg(f.Play->Title)
                 .arg(f.FloatAniFuseikaiCount->isRunning())
                 .arg(f.RectClickZone->isVisible());
    // A hidden control is written as a dash: text left in it does not count, but its being hidden
    // does.
    const auto shown = [](const Control* c, const QString& text) {
        return c->isVisible() ? text : QStringLiteral("-");
    };
    lines << QStringLiteral("written %1 message %2")
                 .arg(shown(f.LblSeikaiBun, f.LblSeikaiBun->text()), shown(f.LblMsg, f.LblMsg->text()));
    lines << QStringLiteral("picture %1 at %2 logo %3")
                 .arg(shown(f.ImgTitle, f.EventPictureName))
                 .arg(f.ImgTitle->rotationAngle())
                 .arg(f.ImgLogo->isVisible());
    // A button is noted by whether it can be used, and 図鑑 must be visible as well, because a round
    // hides it.
    lines << QStringLiteral("出題 %1 ヒント %2 戻す %3 問題追加 %4 図鑑 %5")
                 .arg(f.BtnShutudai->isEnabled())
                 .arg(f.BtnHint->isEnabled())
                 .arg(f.BtnUndo->isEnabled())
                 .arg(f.BtnTuikaMondai->isEnabled())
                 .arg(f.BtnZukan->graphicsProxyWidget()->isVisible() && f.BtnZukan->isEnabled());
    // Visible fireflies only, each with its place, its size and the position kept as its old one,
    // so a firefly that returns to the wrong spot shows up as its own line.
    for (const Hotaru* h : f.Hotarus) {
        const RectangleControl* r = h->RectHotaru;
        if (!r->isVisible()) continue;
        lines << QStringLiteral("firefly %1 %2 %3 at %4,%5 size %6x%7 from %8,%9")
                     .arg(h->index())
                     .arg(h->TextMoji->text(),
                          h->IsHotaruOnKaitoran ? QStringLiteral("in the row") : QStringLiteral("free"))
                     .arg(r->positionX())
                     .arg(r->positionY())
                     .arg(r->width())
                     .arg(r->height())
                     .arg(h->HotaruOldPosX)
                     .arg(h->HotaruOldPosY);
    }
    return lines.join(u'\n');
}

// Draws from the seeded engine, with no bonus question unless one is asked for.
void noBonusUnlessAsked(FakeServices& fs, const bool& bonusWanted) {
    // The flag is held by reference, so the caller can switch it between questions and must keep
    // it alive as long as draws are made. The engine is held by value in a mutable lambda, so it
    // moves on with each call instead of repeating its first number.
    fs.random.fallback = [&bonusWanted, engine = std::mt19937(11)](int n) mutable {
        // Draws out of 20 or 10 are answered from the flag, 0 for a bonus question and 1 for none,
        // without using up a number of the engine.
        if (n == 20 || n == 10) return bonusWanted ? 0 : 1;
        // The distribution needs a range that is not empty, so zero or less is answered with 0
        // before it is asked.
        return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(engine);
    };
}

} // namespace

TEST(ReviewRound, LeavesTheGameItInterruptsAsItFoundIt) {
    // Two questions of the player's own, so that the cycle's flags for them are in play.
    ReviewGame g({3, 4, 5, 6}, {{QStringLiteral("朝の川"), QStringLiteral("あさのかわ")},
                                {QStringLiteral("夜の森"), QStringLiteral("よるのもり")}});
    TForm1& f = g.f();
    // Without both of them loaded, the number used for the player's question below would name
    // nothing.
    ASSERT_EQ(f.Catalogue.TuikaJukugos, 2);
    bool bonusWanted = false;
    noBonusUnlessAsked(g.fs, bonusWanted);
    // A second passes after posing, so that a right answer scores its time.
    const auto poseAndTick = [&](int n) {
        pose(g.fs, f, n);
        g.fs.clock.now += 1000;
        f.Timer1Timer();
    };
    // The row's length is read again before each click, so it goes on from whatever a hint has
    // changed. It ends when the row is full or the question is no longer being answered.
    const auto take = [&] {
        while (f.Play->Round.Kaitochu && f.Play->Round.rowLength() < f.Play->Round.ShutudaiMojiCount)
            click(f, FireflyFor(f, f.Play->Round.rowLength()));
    };
    // Last letter first, then the others in order: the row fills up, but with the wrong text.
    const auto wrong = [&] {
        const int n = f.Play->Round.ShutudaiMojiCount;
        click(f, n - 1);
        for (int i = 0; i < n - 1; ++i)
            click(f, i);
    };

    // A game under way: right and wrong answers, hints, a question of the player's, the
    // wrong-answer counter blinking, and last a bonus question that ran out of time after a hint
    // (it stays a bonus question, and its hint counts, until the next).
    poseAndTick(BuiltinProverbCount + 1);
    // Numbers above the built-in ones are the player's own questions, so the first of them is
    // answered wrong here and sets one of the cycle's flags for them.
    wrong();
    poseAndTick(20);
    f.BtnHint->click();
    take();
    poseAndTick(22);
    wrong();
    poseAndTick(23);
    wrong();
    poseAndTick(24);
    take();
    // Switched on for the posing of question 25 alone, so no other question becomes a bonus by
    // chance.
    bonusWanted = true;
    poseAndTick(25);
    bonusWanted = false;
    f.BtnHint->click();
    g.fs.clock.now += f.Play->Round.KaitoLimitTime;
    f.Timer1Timer();
    ASSERT_FALSE(f.Play->Round.Kaitochu);
    // A reference, not a copy, used only to shorten the checks of the starting point.
    const GameState& s = f.Play->Game;
    // A value still at its starting point would prove little, since a round that reset it would go
    // unnoticed. So each is required to have moved before the round begins.
    ASSERT_TRUE(s.SeikaiCount > 0 && s.FuseikaiCount >= PlayRules{}.blinkFrom && s.Score > 0 &&
                s.UseHintCount > 0)
        << gameText(s).toStdString();
    ASSERT_TRUE(s.Bonus && s.IsUseHint && s.TuikaShutudaiCount == 1) << gameText(s).toStdString();
    ASSERT_TRUE(f.FloatAniFuseikaiCount->isRunning());

    // Taken as text and bytes, so they stay as they are while the game's objects go on changing.
    const QString game = gameText(f.Play->Game);
    const QString question = questionText(f.Play->Round);
    const QString screen = screenText(f);
    const QByteArray record = g.gameRecord();
    const QImage background = f.View->backgroundPicture();
    const QString score = f.LblScore->text();

    // A whole round: a hint and a right answer, a wrong answer, a skip and a time-out.
    g.startFromCollection();
    ASSERT_TRUE(g.review().running());
    ASSERT_EQ(g.review().round()->questionCount(), 4);
    f.BtnHint->click();
    // Finishes the first question after its hint. It counts as right, with no mark in the
    // history's result for the hint.
    take();
    f.BtnShutudai->click();
    wrong();
    f.BtnShutudai->click();
    // The click before this one posed the third question. This one skips it and poses the fourth,
    // which then runs out of time.
    f.BtnShutudai->click();
    g.fs.clock.now += f.Play->Round.KaitoLimitTime;
    f.Timer1Timer();
    ASSERT_TRUE(g.review().round()->ended());
    QList<AnswerResult> results;
    for (const AnswerEntry& e : g.reviewAnswers())
        results << e.result;
    ASSERT_EQ(results, QList<AnswerResult>({AnswerResult::Right, AnswerResult::Wrong, AnswerResult::Skipped,
                                            AnswerResult::TimedOut}));
    EXPECT_EQ(f.LblScore->text(), score) << "the game's score stays in view";
    // Compared while the round is still on, so it shows that the state was never touched, not
    // merely put back at the end.
    EXPECT_EQ(gameText(f.Play->Game), game) << "the round touched the game's state";

    ASSERT_TRUE(g.passSummaryPause());
    g.review().summary()->backButton()->click();
    ASSERT_FALSE(g.review().running());
    // With the mode the game's own again, state, question, screen, record and background are each
    // compared, because each could be restored without the others.
    EXPECT_NE(dynamic_cast<NormalGame*>(&f.Play->mode()), nullptr);
    EXPECT_EQ(gameText(f.Play->Game), game);
    EXPECT_EQ(questionText(f.Play->Round), question);
    EXPECT_EQ(screenText(f), screen);
    EXPECT_EQ(g.gameRecord(), record);
    // Images are compared by their contents, so a copy of the same picture counts as equal.
    EXPECT_EQ(f.View->backgroundPicture(), background);
}
