/*
 * Tests how a history of answers becomes a knowledge state, a next review and a list that can be
 * filtered, sorted and searched, and how the collection's window, board, chart and button show it.
 * In the list tests the data goes from the store through ProverbCollection::read into
 * CollectionModel, then through CollectionFilterModel to the numbers compared. Tests with a
 * fixture begin with the same recorded answers, so their expected numbers follow from the order in
 * which its constructor writes them. The button tests play on the real game form with fake
 * services, where answers reach the history by the game's own path. The rest check window placing,
 * contrast and colours by arithmetic or by reading pixels.
 */
#include "catalogue/builtin_proverbs.h"
#include "catalogue/question_catalogue.h"
#include "collection/collection_launcher.h"
#include "collection/collection_model.h"
#include "collection/collection_window.h"
#include "collection/daily_chart.h"
#include "collection/knowledge_board.h"
#include "editor/form2.h"
#include "history/answer_recorder.h"
#include "history/history_store.h"
#include "learning/furigana_line.h"
#include "platform/cp932.h"
#include "platform/face_button.h"
#include "platform/message_box_dialogs.h"
#include "platform/stage_view.h"
#include "platform/window_centring.h"
#include "save_helpers.h"
#include "text/furigana_layout.h"
#include "text/u16_text.h"
#include "view_shot.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QGraphicsProxyWidget>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace SaveHelpers;

namespace {

// Differs from the game number 1 that the fixture uses by default and from the 2 and 3 used by
// single tests, so only the answers recorded with it count as this game's.
constexpr qint64 ThisGame = 500;
// The number of the player's first question, one past the last built-in one. The fixture adds just
// one question, so this is also the highest number in its list, and its row is at PlayersNo - 1.
constexpr int PlayersNo = QuestionCatalogue::FirstTuikaNo;

// A built-in question is identified by its number alone and its words stay empty. A player's
// question is the other way round: its number is 0 and its words tell it apart, as with Neko
// below.
QuestionKey builtin(int n) {
    return {n, {}, {}};
}

const QuestionKey Neko{0, QStringLiteral("ネコに小判"), QStringLiteral("ねこにこばん")};

// A history written through the real store, and the game's lists with one question of the
// player's, whose written form is in katakana.
struct CollectionFixture {
    // The order of the members matters. The store opens its file inside the folder, so the folder
    // is made first and, as members are destroyed in reverse, removed last. Likewise `now` is read
    // from the fake services, and `at` is worked out from `now`.
    QTemporaryDir dir;
    HistoryStore store{dir.filePath(HistoryStore::fileName())};
    QuestionCatalogue catalogue;
    FakeServices fs;
    QCheckBox sound;
    const qint64 now = fs.wallClock.now;
    // The first answer is an hour old and each later one is a millisecond newer, so the order of
    // the calls below is the order of answering, and every one of the fixture's answers lies
    // before `now`.
    qint64 at = now - 3'600'000;

    CollectionFixture() {
        catalogue.FillCatalogue();
        catalogue.appendPlayersQuestion(Neko.written, Neko.reading);
        sound.setChecked(true);

        using R = AnswerResult;
        // `at++` gives each answer a time of its own, which settles which one is the last. The
        // state of a question depends on that, so moving a call for the same question changes what
        // the tests expect.
        const auto answers = [&](const QuestionKey& q, std::initializer_list<R> results, qint64 game = 1) {
            for (R r : results)
                EXPECT_TRUE(store.record({at++, game, q, r, 0, 2.0, 1}));
        };
        answers(builtin(1), {R::Right, R::Right, R::Right});              // known
        answers(builtin(2), {R::Right, R::Right, R::Right});              // known until ...
        answers(builtin(2), {R::Wrong}, ThisGame);                        // ... missed in this game
        answers(builtin(3), {R::Right, R::Right});                        // right, not yet three times
        answers(builtin(4), {R::TimedOut, R::Right, R::Right, R::Right}); // known after a miss
        answers(builtin(5), {R::Right, R::Right, R::Right, R::Skipped});  // passed on last time
        answers(builtin(6), {R::Skipped});                                // never answered
        answers(builtin(7), {R::TimedOut});                               // missed
        answers(builtin(3), {R::Right}, ThisGame);                        // now right three times
        answers(builtin(8), {R::Skipped}, ThisGame);
        answers(builtin(9), {R::Right, R::Right});
        answers(Neko, {R::Right, R::Right, R::Right});
        // Another question of the player's that is no longer in their file.
        answers({0, QStringLiteral("消えた問題"), QStringLiteral("きえたもんだい")}, {R::Wrong}, ThisGame);
    }
    // The window gets a pointer to the fixture's tick box and works on its store and catalogue.
    // Declare it after the fixture, as the tests do, so that it is destroyed first.
    std::unique_ptr<CollectionWindow> window() {
        return std::make_unique<CollectionWindow>(store, catalogue, fs.services, &sound);
    }
};

// The whole list in rising order without the numbers given: all({1, 2, 3, 4, 5, 7, 9, PlayersNo})
// leaves 6, 8 and then 10 up to the last built-in number.
QList<int> all(std::initializer_list<int> except = {}) {
    QList<int> out;
    for (int n = 1; n <= PlayersNo; ++n)
        if (std::find(except.begin(), except.end(), n) == except.end()) out.append(n);
    return out;
}

} // namespace

// A timeout counts as a wrong answer, and a skip counts as neither right nor wrong but still takes
// the mark away. Question 5 has three right answers and then a skip, so it is Answered with 3
// right and 0 wrong. Question 2 has the same three and then a wrong one, so it is Missed with 3
// and 1.
TEST(ProverbCollection, TheMarkGoesToThreeRightAnswersWithTheLastOneRight) {
    CollectionFixture fx;
    const QList<ProverbRow> rows = ProverbCollection::read(fx.store, ThisGame, fx.catalogue, fx.now, 0);
    // Stops here if the size is off, because the rows are indexed up to PlayersNo - 1 below. The
    // size also shows that the question missing from the player's file gets no row, although the
    // history holds an answer to it.
    ASSERT_EQ(rows.size(), BuiltinProverbCount + 1) << "every built-in proverb and the player's one";
    struct Case {
        int number;
        Knowledge knowledge;
        int right, wrong;
    };
    const Case cases[] = {
        {1, Knowledge::Known, 3, 0},         {2, Knowledge::Missed, 3, 1},
        {3, Knowledge::Known, 3, 0},         {4, Knowledge::Known, 3, 1},
        {5, Knowledge::Answered, 3, 0},      {6, Knowledge::Unanswered, 0, 0},
        {7, Knowledge::Missed, 0, 1},        {8, Knowledge::Unanswered, 0, 0},
        {9, Knowledge::Answered, 2, 0},      {10, Knowledge::Unanswered, 0, 0},
        {PlayersNo, Knowledge::Known, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // The rows come in the order of their numbers, so question n is at index n - 1.
        const ProverbRow& r = rows[c.number - 1];
        EXPECT_EQ(r.number, c.number);
        EXPECT_EQ(r.knowledge, c.knowledge);
        EXPECT_EQ(r.timesRight, c.right);
        EXPECT_EQ(r.timesWrong, c.wrong);
        EXPECT_EQ(CollectionModel::mark(r.knowledge).isEmpty(), c.knowledge != Knowledge::Known);
    }
    EXPECT_EQ(rows[PlayersNo - 1].written, Neko.written);
    EXPECT_TRUE(rows[PlayersNo - 1].meaning.isEmpty());
    EXPECT_EQ(rows[0].meaning.toStdU16String(), BuiltinMeaning(1));
    EXPECT_EQ(rows[9].lastAnsweredAtMs, 0);
    // Question 1 was last answered by the fixture's third record and question 2 by its seventh,
    // four milliseconds later.
    EXPECT_GT(rows[1].lastAnsweredAtMs, rows[0].lastAnsweredAtMs);
}

TEST(ProverbCollection, FiltersAndTheSearchLetThroughTheRightRows) {
    CollectionFixture fx;
    CollectionModel model;
    model.setRows(ProverbCollection::read(fx.store, ThisGame, fx.catalogue, fx.now, 0));
    CollectionFilterModel filtered(&model);
    // numbers() follows the shown order, so the expected lists are in rising order only because of
    // this sort.
    filtered.sort(CollectionModel::Number);
    struct Case {
        const char* name;
        CollectionFilter filter;
        bool missedOnly;
        const char* search;
        QList<int> numbers;
    };
    // The answers recorded under ThisGame are to 2, 3, 8 and the question that is gone; the last
    // has no row, so the filter gives just 2, 3 and 8. The search looks in the reading as well as
    // in the written form: ねこ finds 129 and 137, which are written with 猫, and also the player's
    // ネコに小判.
    const Case cases[] = {
        {"all", CollectionFilter::All, false, "", all()},
        // A skip is no answer: 6 and 8 still wait for one.
        {"not answered yet", CollectionFilter::Unanswered, false, "", all({1, 2, 3, 4, 5, 7, 9, PlayersNo})},
        {"missed at least once", CollectionFilter::MissedEver, false, "", {2, 4, 7}},
        {"this game, skips included", CollectionFilter::ThisGame, false, "", {2, 3, 8}},
        {"this game's misses", CollectionFilter::ThisGame, true, "", {2}},
        {"missed only means nothing outside this game", CollectionFilter::MissedEver, true, "", {2, 4, 7}},
        {"a reading in hiragana", CollectionFilter::All, false, "さる", {2}},
        {"a reading typed in katakana", CollectionFilter::All, false, "サル", {2}},
        {"the middle of a reading", CollectionFilter::All, false, "きから", {2}},
        {"a written form", CollectionFilter::All, false, "猫", {129, 137}},
        {"hiragana finds a written form in katakana",
         CollectionFilter::All,
         false,
         "ねこ",
         {129, 137, PlayersNo}},
        {"katakana finds readings in hiragana", CollectionFilter::All, false, "ネコ", {129, 137, PlayersNo}},
        {"spaces around the search", CollectionFilter::All, false, "  さる ", {2}},
        {"latin letters in any case", CollectionFilter::All, false, "THE DIE", {167}},
        {"search within a filter", CollectionFilter::MissedEver, false, "いぬ", {7}},
        {"search within this game", CollectionFilter::ThisGame, false, "さる", {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One filter model serves all the cases, so the filter and the search are both set each
        // time, even to an empty text. Otherwise a case would inherit the search of the one before
        // it.
        filtered.setFilter(c.filter, c.missedOnly);
        filtered.setSearch(QString::fromUtf8(c.search));
        EXPECT_EQ(filtered.numbers(), c.numbers);
    }
}

TEST(ProverbCollection, TheNextReviewComesFromTheMemoryOverTheWholeHistory) {
    CollectionFixture fx;
    constexpr qint64 Day = 86'400'000;
    using R = AnswerResult;
    // Recorded after the fixture's newer answers: the memory goes by when they were answered.
    ASSERT_TRUE(fx.store.record({fx.now - 2 * Day, 2, builtin(11), R::Wrong, 0, 3.0, 1}));
    ASSERT_TRUE(fx.store.record({fx.now - 1000, 3, builtin(12), R::Right, 0, 4.0, 1}));
    // Nine hours in seconds, 32400, the offset of Japan's clock from UTC. The two tests above pass
    // 0 here.
    constexpr int Tokyo = 9 * 3600;
    CollectionModel model;
    model.setRows(ProverbCollection::read(fx.store, ThisGame, fx.catalogue, fx.now, Tokyo));
    // Goes from a question's number to its row and returns the text of the cell: 今日 when a review
    // is due, a dash when there is nothing to review, and something else for a later day.
    const auto shown = [&](int number) {
        return model.data(model.index(model.rowOfNumber(number), CollectionModel::NextReview)).toString();
    };
    EXPECT_EQ(model.headerData(CollectionModel::NextReview, Qt::Horizontal).toString(), QStringLiteral("次の復習"));

    // Missed two days ago: due since long ago.
    EXPECT_TRUE(model.row(10).dueNow);
    // The model's rows count from 0, so row 10 is question 11 and row 11 is question 12, while
    // shown() takes the question's number.
    EXPECT_LT(model.row(10).dueMs, fx.now);
    EXPECT_EQ(shown(11), QStringLiteral("今日"));
    // Right just now: not before tomorrow.
    EXPECT_FALSE(model.row(11).dueNow);
    EXPECT_GT(model.row(11).dueMs, fx.now);
    EXPECT_NE(shown(12), QStringLiteral("今日"));
    EXPECT_NE(shown(12), QStringLiteral("—"));
    // Never answered, or only passed on: nothing to review.
    for (int n : {6, 10, 170}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(shown(n), QStringLiteral("—"));
        EXPECT_FALSE(model.row(n - 1).dueNow);
    }
    // The player's question is known to the model by its words.
    EXPECT_GT(model.row(PlayersNo - 1).dueMs, 0);

    CollectionFilterModel filtered(&model);
    filtered.setFilter(CollectionFilter::DueNow, false);
    const QList<int> due = filtered.numbers();
    EXPECT_TRUE(due.contains(11));
    for (int n : {6, 10, 12}) EXPECT_FALSE(due.contains(n)) << n;
    for (int n : due) EXPECT_EQ(shown(n), QStringLiteral("今日")) << n;
    // This text finds only question 2 in the whole list. That one was missed within the last hour
    // and is not due yet, so nothing is left when both conditions apply.
    filtered.setSearch(QStringLiteral("さる"));
    EXPECT_TRUE(filtered.numbers().isEmpty()) << "the search narrows the due ones too";

    // Sorted by when they come back, the never answered last whichever way.
    for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        SCOPED_TRACE(order);
        // A never answered question has a dueMs of 0, the smallest value there is here. Compared
        // as a plain number it would come first in rising order, so the sort has to treat it apart
        // for it to stay last in both directions.
        CollectionFilterModel sorted(&model);
        sorted.sort(CollectionModel::NextReview, order);
        const QList<int> numbers = sorted.numbers();
        ASSERT_EQ(numbers.size(), model.rowCount());
        // Counts the leading rows that have a due time and stops at the first 0. If an unanswered
        // row stood among the answered ones, the count would fall short of 10.
        qsizetype answered = 0;
        while (answered < numbers.size() && model.row(model.rowOfNumber(numbers[answered])).dueMs > 0) ++answered;
        EXPECT_EQ(answered, 10) << "1-5, 7, 9, 11, 12 and the player's; skipped ones are not answers";
        for (qsizetype i = answered; i < numbers.size(); ++i)
            EXPECT_EQ(model.row(model.rowOfNumber(numbers[i])).dueMs, 0) << numbers[i];
        for (qsizetype i = 1; i < answered; ++i) {
            const qint64 before = model.row(model.rowOfNumber(numbers[i - 1])).dueMs;
            const qint64 after = model.row(model.rowOfNumber(numbers[i])).dueMs;
            EXPECT_TRUE(order == Qt::AscendingOrder ? before <= after : before >= after) << numbers[i];
        }
        // Compares two truth values: 11 falls due before 12, so it must stand ahead of it in
        // rising order and behind it in falling order.
        EXPECT_EQ(numbers.indexOf(11) < numbers.indexOf(12), order == Qt::AscendingOrder);
    }
}

// The letters are counted in the reading, not in the written form. さるもきからおちる has 9, which gives 45
// seconds, and ねこにこばん has 6, which gives 30. A time kept with the answer wins over this estimate,
// and 0 stands for no time kept.
TEST(ProverbCollection, AnAnswerWithoutItsTimeIsGivenFiveSecondsALetter) {
    struct Case {
        const char* name;
        QuestionKey question;
        double secondsGiven, expected;
    };
    const Case cases[] = {
        {"kept with the answer", builtin(2), 12.5, 12.5},
        {"a built-in question: さるもきからおちる", builtin(2), 0, 45},
        {"a player's question: ねこにこばん", Neko, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerEntry e;
        e.question = c.question;
        e.secondsGiven = c.secondsGiven;
        EXPECT_DOUBLE_EQ(ProverbCollection::secondsGivenOf(e), c.expected);
    }
}

// In Unicode a katakana letter lies 0x60 above its hiragana: ァ is U+30A1 and ぁ is U+3041. The same
// holds for the repeat marks ヽ and ヾ. The dot ・ and the long sound ー sit between these two groups
// and must be left alone, because the same step would turn them into the voicing marks U+309B and
// U+309C.
TEST(ProverbCollection, KatakanaFoldsToHiraganaAndNothingElseChanges) {
    EXPECT_EQ(ProverbCollection::foldKana(QStringLiteral("ァアヴヶヽヾ・ーゝ猫ABc")),
              QStringLiteral("ぁあゔゖゝゞ・ーゝ猫ABc"));
}

TEST(CollectionWindow, TheBoardCountsKnownProverbsAndAClickSelectsItsRowThroughAnyFilter) {
    CollectionFixture fx;
    auto w = fx.window();
    w->open(ThisGame, CollectionFilter::MissedEver);
    // 1, 3 and 4 are known; the player's known question has no cell.
    EXPECT_EQ(w->knownLabel()->text(), QStringLiteral("覚えた 3 / 170"));

    // Each cell is painted in its proverb's colour (its middle carries the mark).
    const QImage painted = w->board()->grab().toImage();
    // The grabbed image is in device pixels while cellRect is in the widget's own units, so
    // positions are multiplied by the ratio before a pixel is read. Without this the test would
    // look into the wrong cell on a scaled display.
    const qreal ratio = painted.devicePixelRatio();
    for (auto [n, k] : {std::pair{1, Knowledge::Known},
                        {2, Knowledge::Missed},
                        {5, Knowledge::Answered},
                        {6, Knowledge::Unanswered},
                        {170, Knowledge::Unanswered}}) {
        SCOPED_TRACE(n);
        // One unit inside the corner is within the two-pixel edge that drawMark leaves free, so
        // this pixel has the fill's colour even where the cell carries a mark.
        const QPoint corner = (w->board()->cellRect(n).topLeft() + QPoint(1, 1)) * ratio;
        EXPECT_EQ(painted.pixelColor(corner), KnowledgeBoard::colour(k));
    }

    // 10 is hidden by the filter, and by a search: the click shows it and selects it.
    w->searchBox()->setText(QStringLiteral("さる"));
    // Makes sure that 10 is out of sight before the click: the filter alone leaves 2, 4 and 7, and
    // the search cuts that down to 2. The click then has two obstacles to clear, the filter and
    // the text.
    ASSERT_EQ(w->filterModel()->numbers(), QList<int>{2});
    QTest::mouseClick(w->board(), Qt::LeftButton, {}, w->board()->cellRect(10).center());
    EXPECT_EQ(w->selectedNumber(), 10);
    EXPECT_EQ(w->filterModel()->filter(), CollectionFilter::All);
    EXPECT_TRUE(w->filterButton(CollectionFilter::All)->isChecked());
    EXPECT_TRUE(w->searchBox()->text().isEmpty());

    // A shown row is selected without touching the filter.
    w->setFilter(CollectionFilter::MissedEver);
    QTest::mouseClick(w->board(), Qt::LeftButton, {}, w->board()->cellRect(7).center());
    EXPECT_EQ(w->selectedNumber(), 7);
    EXPECT_EQ(w->filterModel()->filter(), CollectionFilter::MissedEver);
    // Between the cells nothing is picked.
    const QRect a = w->board()->cellRect(1);
    // QRect::right() is the last pixel still inside, so right() + 1 is the first one outside and
    // this point lies one further on, in the gap before the next cell.
    QTest::mouseClick(w->board(), Qt::LeftButton, {}, QPoint(a.right() + 2, a.center().y()));
    EXPECT_EQ(w->selectedNumber(), 7);
}

TEST(CollectionWindow, TheReviewButtonShowsOnlyTheProverbsDueNow) {
    CollectionFixture fx;
    ASSERT_TRUE(fx.store.record({fx.now - 2 * 86'400'000, 2, builtin(11), AnswerResult::Wrong, 0, 3.0, 1}));
    auto w = fx.window();
    w->open(ThisGame);
    QAbstractButton* button = w->filterButton(CollectionFilter::DueNow);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("復習が必要"));
    button->click();
    EXPECT_EQ(w->filterModel()->filter(), CollectionFilter::DueNow);
    // The box for misses only has a meaning under the filter for this game, so it is switched off
    // under this one.
    EXPECT_FALSE(w->missedOnlyBox()->isEnabled());
    const QList<int> due = w->filterModel()->numbers();
    EXPECT_TRUE(due.contains(11));
    for (int n : {6, 10, PlayersNo}) EXPECT_FALSE(due.contains(n)) << n;
    // The position of 11 in numbers() is also its row in the filtered model, because numbers()
    // lists the rows as they are shown.
    const QModelIndex first = w->filterModel()->index(due.indexOf(11), CollectionModel::NextReview);
    EXPECT_EQ(first.data().toString(), QStringLiteral("今日"));
}

TEST(CollectionWindow, TheChartShowsTheLastThirtyDaysEndingToday) {
    CollectionFixture fx;
    auto w = fx.window();
    w->open(ThisGame);
    const QList<DayStats>& days = w->chart()->days();
    ASSERT_EQ(days.size(), 30);
    EXPECT_EQ(days.last().day, QDateTime::fromMSecsSinceEpoch(fx.now).date());
    // The fixture records 27 answers. Three are skips, which leaves 24: 20 right and 4 missed. The
    // misses are one each for 2, 4, 7 and the question that is gone, which the chart still counts
    // although the list has no row for it.
    int answered = 0, right = 0;
    for (const DayStats& d : days) {
        answered += d.answered;
        right += d.right;
    }
    // Every fixture answer is from the last hour; skips are not answers.
    EXPECT_EQ(answered, 24);
    EXPECT_EQ(right, 20);
    // The top of the axis is a round number that is at least the highest count. An exact fit is
    // kept, so 4 stays 4, while 5 goes up to 8 and 21 to 40. A chart without answers still gets an
    // axis up to 4.
    for (auto [most, top] :
         {std::pair{0, 4}, {3, 4}, {4, 4}, {5, 8}, {19, 20}, {21, 40}, {160, 200}, {201, 400}})
        EXPECT_EQ(DailyChart::axisTop(most), top) << most;
}

// The share of right answers is the same, one of two, on both sides of the gap. A line drawn
// across the gap would therefore run level at half height, just where the test looks for it.
TEST(DailyChart, TheLineOfRightAnswersBreaksOverDaysWithoutAnswers) {
    // Two days with answers, eighteen without, two more with: half of each day's answers right.
    QList<DayStats> days;
    const QDate first(2026, 11, 18);
    for (int i = 0; i < 30; ++i) {
        const bool answered = i == 3 || i == 4 || i == 23 || i == 24;
        days.append({first.addDays(i), answered ? 2 : 0, answered ? 1 : 0, 0});
    }
    DailyChart chart;
    chart.resize(600, 240);
    chart.setDays(days);
    // An image made this way has a ratio of 1, so the chart's units are the image's pixels
    // whatever the display's scale, and the fixed insets below can be used as they are.
    QImage shot(chart.size(), QImage::Format_RGB32);
    shot.fill(QColor(0x1C, 0x1A, 0x3A));
    chart.render(&shot);
    // Where the chart draws a day and the half-way line: its plot is inset 40 on the left, 44 on
    // the right, 24 above and 34 below.
    const double slot = (600 - 40 - 44) / 30.0;
    // Gives the column of a day's middle, where a half falls midway between two days. A slot is
    // 516 / 30 = 17.2 wide, so day 3 is at 100.2, day 4 at 117.4, and x(3.5) is 108.8, rounded to
    // 109.
    const auto x = [&](double day) { return qRound(40 + slot * (day + 0.5)); };
    const int half = qRound(24 + (240 - 24 - 34) / 2.0);
    // Looks four pixels above and below the half-way height, which is 24 + 182 / 2 = 115, for the
    // yellow of the line. The tolerance takes up rounding and the line's thickness, and the dark
    // ground fails the test for red.
    const auto lineAt = [&](int column) {
        for (int y = half - 4; y <= half + 4; ++y) {
            const QColor c = shot.pixelColor(column, y);
            if (c.red() > 200 && c.green() > 170 && c.blue() < 90) return true;
        }
        return false;
    };
    EXPECT_TRUE(lineAt(x(3.5))) << "between two days with answers";
    EXPECT_TRUE(lineAt(x(23.5)));
    for (double day : {5.0, 8.5, 13.5, 18.5, 22.0}) {
        SCOPED_TRACE(day);
        EXPECT_FALSE(lineAt(x(day))) << "over the days without answers";
    }
}

// With room all round, the x is 100 + (755 - 880) / 2 = 38 and the y is 100 + (600 - 660) / 2 =
// 70. A result beyond an edge is pulled back: at the bottom right the limits are 1920 - 880 = 1040
// and 1080 - 660 = 420. If the window is larger than the screen, the top-left corner wins and the
// rest hangs over. Without a screen nothing is pulled back, so the position may be negative.
TEST(CollectionWindow, OpensOverTheMiddleOfTheGameKeptOnItsScreen) {
    struct Case {
        const char* name;
        QRect game; // its frame
        std::optional<QRect> screen;
        QPoint at;
    };
    const QRect fullHd(0, 0, 1920, 1080);
    const Case cases[] = {
        {"room all round", QRect(100, 100, 755, 600), fullHd, QPoint(38, 70)},
        {"the game in the top-left corner", QRect(0, 0, 755, 600), fullHd, QPoint(0, 0)},
        {"the game half off the bottom right", QRect(1800, 1000, 755, 600), fullHd, QPoint(1040, 420)},
        {"a second screen below a panel", QRect(2000, 40, 755, 600), QRect(1920, 32, 1920, 1048),
         QPoint(1938, 32)},
        {"a screen smaller than the window", QRect(100, 50, 755, 600), QRect(0, 0, 800, 600), QPoint(0, 0)},
        {"no screen", QRect(0, 0, 755, 600), std::nullopt, QPoint(-62, -30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowCentring::overPosition(c.game, QSize(880, 660), c.screen), c.at);
    }
}

// The frame is included in centring and cutting down, but the result is the rectangle inside it.
// In the first case the outer size is 954 × 704, its left edge is 422 + (759 - 954) / 2 = 325, and
// the frame's 2 make it 327. With the title bar, 600 - 30 - 3 leaves a height of 567. In the last
// case 636 × 356 would fit, but the least size of 650 × 400 is kept and the window hangs over to
// the right and below.
TEST(WindowCentring, AWindowOverTheGameIsCutDownToTheScreenAndKeptOnIt) {
    struct Case {
        const char* name;
        QRect screen;
        QRect game; // its frame
        QSize least;
        QMargins frame;
        QRect placed; // the window's own rectangle
    };
    const QRect wide(0, 0, 1600, 1200), halfAsWide(0, 0, 800, 600);
    const QSize wanted(950, 700), least(650, 400);
    const Case cases[] = {
        {"room all round: its own size, centred over the game", wide, QRect(422, 300, 759, 604), least,
         QMargins(2, 2, 2, 2), QRect(327, 252, 950, 700)},
        {"a screen of half the size: cut down to it, frame and all", halfAsWide, QRect(22, 0, 757, 602),
         least, QMargins(1, 1, 1, 1), QRect(1, 1, 798, 598)},
        {"a title bar: the frame's top counts", halfAsWide, QRect(22, 0, 757, 630), least,
         QMargins(3, 30, 3, 3), QRect(3, 30, 794, 567)},
        {"a panel along the top", QRect(0, 40, 800, 560), QRect(22, 40, 757, 560), least, QMargins(),
         QRect(0, 40, 800, 560)},
        {"the game near the right edge: moved inside the screen", wide, QRect(1200, 900, 759, 604), least,
         QMargins(2, 2, 2, 2), QRect(648, 498, 950, 700)},
        {"no smaller than it can be: its top-left corner on the screen", QRect(0, 0, 640, 360),
         QRect(0, 0, 640, 360), least, QMargins(2, 2, 2, 2), QRect(2, 2, 650, 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowCentring::placeOver(c.screen, c.game, wanted, c.least, c.frame), c.placed);
    }
}

namespace {

// The game's window on fakes, on the screen as the program puts it there, past its title.
struct ShownGame {
    // Declared before the form so that the form is destroyed first, since it is built on these
    // services.
    FakeServices fs;
    std::unique_ptr<TForm1> form;
    ShownGame() {
        // The data and the folder have to be there before the form is made on them. Failures in
        // this constructor are reported with EXPECT, because GoogleTest's ASSERT macros return
        // from the function and cannot be used in a constructor.
        fs.folders.copyBuiltData();
        QDir().mkpath(fs.folders.dataFolder());
        form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
        WindowCentring::centre(form.get());
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        endTitle(fs, *form);
    }
};

// Whether `inner` lies in `outer` along one axis, with its middle on `middle`'s unless it meets
// an edge of `outer`.
void expectCentredOrAtAnEdge(int innerStart, int innerLength, int outerStart, int outerLength,
                             int middleStart, int middleLength, const char* axis) {
    SCOPED_TRACE(axis);
    EXPECT_GE(innerStart, outerStart);
    EXPECT_LE(innerStart + innerLength, outerStart + outerLength);
    // A window held at an edge of the screen cannot be centred as well, so touching either edge
    // excuses it from the check of the middles.
    const bool atEdge = innerStart == outerStart || innerStart + innerLength == outerStart + outerLength;
    if (!atEdge) {
        // Both sides are twice the middle, which avoids halves when a length is odd. A difference
        // of 2 therefore allows the middles to be one unit apart.
        EXPECT_LE(std::abs(2 * innerStart + innerLength - (2 * middleStart + middleLength)), 2);
    }
}

} // namespace

// Also run at display scales 1.5 and 2 on a screen of 1600 × 1200 (tests/CMakeLists.txt).
TEST(AtEveryScale, TheCollectionFitsTheScreenCentredOverTheGameWithEveryControlInReach) {
    ShownGame g;
    g.form->Collection->open();
    CollectionWindow* w = g.form->Collection->window();
    // The frame's geometry is only dependable once the window system has shown the window, so the
    // measuring waits for that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QRect screen = g.form->screen()->availableGeometry();
    const QRect frame = w->frameGeometry(), game = g.form->frameGeometry();
    expectCentredOrAtAnEdge(frame.x(), frame.width(), screen.x(), screen.width(), game.x(), game.width(),
                            "across");
    expectCentredOrAtAnEdge(frame.y(), frame.height(), screen.y(), screen.height(), game.y(), game.height(),
                            "down");
    // Never wider than the window: nothing at the right end is cut off or out of reach.
    auto* scroll = w->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    // A maximum of 0 means that there is nothing to scroll sideways: the contents are no wider
    // than the viewport.
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    for (const QWidget* c :
         std::initializer_list<const QWidget*>{w->closeButton(), w->searchBox(), w->chart()}) {
        SCOPED_TRACE(c->metaObject()->className());
        // Positions are taken relative to the viewport, the part that is really visible. mapTo
        // needs the viewport to be an ancestor of the control, so this works only for what lies
        // inside the scroll area.
        const QRect at(c->mapTo(scroll->viewport(), QPoint()), c->size());
        EXPECT_GE(at.left(), 0);
        EXPECT_LE(at.right(), scroll->viewport()->width() - 1);
    }
    // The list shows rows, not only its header.
    EXPECT_GE(w->table()->viewport()->height(), 3 * w->table()->verticalHeader()->defaultSectionSize());
}

TEST(WindowCentring, TheEditorAndTheGamesMessagesOpenOverTheMiddleOfTheGame) {
    // Small enough for either to have room to be centred over it on the smallest test screen.
    QWidget game;
    game.setFixedSize(400, 300);
    game.move(150, 150);
    game.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&game));
    const QRect screen = game.screen()->availableGeometry(), owner = game.frameGeometry();
    // Checks both axes apart, since a window may be centred across and yet be stopped by an edge
    // of the screen downwards.
    const auto expectOverTheGame = [&](const QRect& frame) {
        expectCentredOrAtAnEdge(frame.x(), frame.width(), screen.x(), screen.width(), owner.x(),
                                owner.width(), "across");
        expectCentredOrAtAnEdge(frame.y(), frame.height(), screen.y(), screen.height(), owner.y(),
                                owner.height(), "down");
    };
    {
        SCOPED_TRACE("the editor");
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("template.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("header\n");
        file.close();
        FakeServices fs;
        const QStringList none;
        TForm2 editor(fs.dialogs, {dir.filePath(QStringLiteral("mine.txt")), file.fileName()},
                      ReadingLookup(none, none, none, none, fs.reading), &game);
        ASSERT_TRUE(editor.Prepare());
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        expectOverTheGame(editor.frameGeometry());
        editor.hide();
    }
    {
        SCOPED_TRACE("a message");
        MessageBoxDialogs boxes(QStringLiteral("ひらり文字玉2"));
        boxes.setOwner(&game);
        QRect shown;
        // message() does not return until the box is closed, so the look at it is queued
        // beforehand and runs in the box's own event loop. It notes the frame and then closes the
        // box with done(); without that the test would wait for ever.
        QTimer::singleShot(0, &game, [&] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = box->frameGeometry();
                box->done(0);
            }
        });
        boxes.message(QStringLiteral("ゲームの上のまん中に出ます。"));
        // Still empty if the timer found no dialog open, in which case there is no frame to check.
        ASSERT_FALSE(shown.isEmpty());
        expectOverTheGame(shown);
    }
}

namespace {

// Relative luminance from 0 for black to 1 for white. The channels are made linear first, because
// the weights apply to light and not to the stored sRGB values.
double luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The result does not depend on the order of the two colours. It runs from 1 for equal ones to
// 1.05 / 0.05 = 21 for black and white.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(AtEveryScale, TheCollectionsTickBoxesStandOutFromItsBackgroundTickedOrNot) {
    CollectionFixture fx;
    auto w = fx.window();
    w->open(ThisGame);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const QColor ground = w->palette().color(QPalette::Window);
    for (QCheckBox* box : {w->furiganaBox(), w->missedOnlyBox()}) {
        for (bool ticked : {true, false}) {
            SCOPED_TRACE(box->text().toStdString() + (ticked ? " ticked" : " empty"));
            box->setChecked(ticked);
            const QImage shot = w->grab().toImage();
            const qreal ratio = shot.devicePixelRatio();
            // The box is drawn in the square at the widget's left end.
            const QRect square(box->mapTo(w.get(), QPoint()) * ratio,
                               QSize(box->height(), box->height()) * ratio);
            // Counts the pixels of the square that reach three to one against the window's ground.
            // An empty box has to pass as well as a ticked one, so a thin outline is not enough:
            // one unit thick around a box 12 wide, it would give only 44.
            int standingOut = 0;
            for (int y = square.top(); y <= square.bottom(); ++y)
                for (int x = square.left(); x <= square.right(); ++x)
                    if (contrast(shot.pixelColor(x, y), ground) >= 3) ++standingOut;
            // As much as a box 12 units wide, at three to one at least (WCAG's non-text contrast).
            EXPECT_GE(standingOut, 12 * 12 * ratio * ratio);
        }
    }
}

TEST(AtEveryScale, TheLastAnsweredColumnShowsWholeDatesAndItsTitle) {
    CollectionFixture fx;
    auto w = fx.window();
    w->open(ThisGame);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QTableView* t = w->table();
    // A dash in the first row would make the column look wide enough without proving anything. Row
    // 0 is question 1, which the fixture has answered.
    ASSERT_GT(t->model()->data(t->model()->index(0, CollectionModel::LastAnswered)).toString().size(), 10)
        << "the first row has a date";
    // The cells' hint is asked for through the base class because QTableView makes
    // sizeHintForColumn protected. The call is virtual, so it is still the table's own answer that
    // comes back.
    const int width = t->columnWidth(CollectionModel::LastAnswered);
    // What the cells of the shown rows need, margins and all.
    EXPECT_LE(static_cast<QAbstractItemView*>(t)->sizeHintForColumn(CollectionModel::LastAnswered), width);
    EXPECT_LE(t->horizontalHeader()->sectionSizeHint(CollectionModel::LastAnswered), width);
}

TEST(CollectionWindow, SpeaksAsTheGameDoesTheMeaningOnlyOnRequestAndNothingWithoutSound) {
    CollectionFixture fx;
    // The fake gives this one reading whatever it is asked, so the meaning and the example are
    // both expected as the same spoken text. What tells them apart is the list of texts asked for.
    fx.fs.reading.result = QStringLiteral("いみのよみ");
    auto w = fx.window();
    w->open(ThisGame);

    w->selectProverb(1);
    w->speakButton()->click();
    ASSERT_EQ(fx.fs.speech.spoken.size(), 1u);
    EXPECT_EQ(fx.fs.speech.spoken[0], fx.catalogue.SpeakMoji[1]);
    EXPECT_EQ(fx.fs.speech.lastSpeed, 100);
    EXPECT_TRUE(fx.fs.reading.asked.isEmpty()) << "the meaning is not spoken unasked";

    w->speakMeaningButton()->click();
    // One utterance from the first button, then three from this one: the proverb again, its
    // meaning and its example.
    ASSERT_EQ(fx.fs.speech.spoken.size(), 4u);
    EXPECT_EQ(fx.fs.speech.spoken[1], fx.catalogue.SpeakMoji[1]);
    // The engine reads kana: the meaning and then the example are spoken as they are read.
    const std::u16string_view meaning = BuiltinMeaning(1);
    EXPECT_EQ(fx.fs.reading.asked, QStringList({QString::fromUtf16(meaning.data(), qsizetype(meaning.size())),
                                                toQString(BuiltinProverbs[0].example)}));
    EXPECT_EQ(fx.fs.speech.spoken[2], Cp932::encode(QStringLiteral("いみのよみ")));
    EXPECT_EQ(fx.fs.speech.spoken[3], Cp932::encode(QStringLiteral("いみのよみ")));

    // The player's question is spoken by its reading and has no meaning to speak.
    w->selectProverb(PlayersNo);
    EXPECT_TRUE(w->speakButton()->isEnabled());
    EXPECT_FALSE(w->speakMeaningButton()->isEnabled());
    w->speakButton()->click();
    EXPECT_EQ(fx.fs.speech.spoken.back(), Cp932::encode(Neko.reading));

    // An English saying has no speech string: nothing to say.
    w->selectProverb(167);
    EXPECT_FALSE(w->speakButton()->isEnabled());

    // Without sound both buttons rest and say why; ticking the box brings them back.
    w->selectProverb(1);
    fx.sound.setChecked(false);
    // speakSelected(true) is called directly below, past the disabled buttons, to show that the
    // function itself keeps silent without sound. The count must stay at this value.
    const size_t spoken = fx.fs.speech.spoken.size();
    for (QPushButton* b : {w->speakButton(), w->speakMeaningButton()}) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_TRUE(b->toolTip().contains(QStringLiteral("サウンド"))) << b->toolTip().toStdString();
    }
    w->speakSelected(true);
    EXPECT_EQ(fx.fs.speech.spoken.size(), spoken);
    fx.sound.setChecked(true);
    EXPECT_TRUE(w->speakButton()->isEnabled());
    EXPECT_TRUE(w->speakMeaningButton()->isEnabled());
}

namespace {

// The real window on fakes, past its title, with the answer history in its data folder.
struct WindowGame {
    FakeServices fs;
    std::unique_ptr<TForm1> form;

    // beforeStart runs when the data folder exists and the form does not, so a test can prepare
    // what the form will find at its start. The form is still on its title afterwards, and the
    // tests call endTitle themselves.
    explicit WindowGame(const std::function<void(const QString& dataFolder)>& beforeStart = {}) {
        fs.folders.copyBuiltData();
        QDir().mkpath(fs.folders.dataFolder());
        if (beforeStart) beforeStart(fs.folders.dataFolder());
        form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
        useRealRandom(fs, 11);
    }
    void answerRight(int n) {
        pose(fs, *form, n);
        // Begins after the letters already in the answer, so none is given twice: with 2 there out
        // of 9 it clicks 2 to 8. The round is read only after pose(), which sets it up for this
        // question.
        for (int i = static_cast<int>(form->Play->Round.KaitoranText.size()); i < form->Play->Round.ShutudaiMojiCount; ++i)
            click(*form, i);
    }
    void timeOut(int n) {
        pose(fs, *form, n);
        // Moves the fake clock on by the whole time limit and calls the timer's handler by hand,
        // so a question runs out without any real waiting.
        fs.clock.now += form->Play->Round.KaitoLimitTime;
        form->Timer1Timer();
    }
    bool glowing() const {
        // Asks for both the launcher's own state and an effect on the button in the scene, so a
        // glow that is noted but not drawn does not count, nor one that is left over.
        return form->Collection->isGlowing() && form->BtnZukan->graphicsProxyWidget()->graphicsEffect();
    }
};

} // namespace

TEST(CollectionButton, ItsRoundedFaceShowsTheStageInItsCornersAtRatiosOneAndTwo) {
    WindowGame g;
    TForm1& f = *g.form;
    endTitle(g.fs, f);
    QGraphicsProxyWidget* button = f.BtnZukan->graphicsProxyWidget();
    const QRect at = button->sceneBoundingRect().toRect();
    for (qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        // The same view is taken with the button and without it. A corner pixel that is equal in
        // both lets the stage through. The button is shown again afterwards for the next ratio.
        const QImage shown = viewShot(*f.View, TForm1::ClientWidth, TForm1::ClientHeight, ratio);
        button->setVisible(false);
        const QImage stage = viewShot(*f.View, TForm1::ClientWidth, TForm1::ClientHeight, ratio);
        button->setVisible(true);
        // The outermost device pixel of each corner, where the face's rounding leaves nothing.
        const int last = qRound(ratio) - 1;
        const QPoint corners[] = {at.topLeft() * ratio, at.topRight() * ratio + QPoint(last, 0),
                                  at.bottomLeft() * ratio + QPoint(0, last),
                                  at.bottomRight() * ratio + QPoint(last, last)};
        for (const QPoint& p : corners) {
            SCOPED_TRACE(QStringLiteral("%1,%2").arg(p.x()).arg(p.y()).toStdString());
            EXPECT_EQ(shown.pixelColor(p), stage.pixelColor(p));
        }
        // Without this check a button that is not drawn at all would pass the comparison of the
        // corners.
        EXPECT_NE(shown.pixelColor(at.center() * ratio), stage.pixelColor(at.center() * ratio))
            << "the face itself is drawn";
    }
}

TEST(CollectionButton, IsUsableExactlyWhenTheQuestionEditorsButtonIs) {
    WindowGame g;
    TForm1& f = *g.form;
    // Compares the two buttons with each other and not with a fixed value, so it holds at any
    // moment of the game. The separate checks say which value is expected at the moments that
    // matter.
    const auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(f.BtnZukan->isEnabled(), f.BtnTuikaMondai->isEnabled());
    };
    EXPECT_FALSE(f.BtnZukan->isEnabled());
    same("on the title");
    endTitle(g.fs, f);
    EXPECT_TRUE(f.BtnZukan->isEnabled());
    pose(g.fs, f, 20);
    EXPECT_FALSE(f.BtnZukan->isEnabled()) << "never while a question runs";
    click(f, 0);
    same("while answering");
    g.fs.clock.now += f.Play->Round.KaitoLimitTime;
    f.Timer1Timer();
    EXPECT_TRUE(f.BtnZukan->isEnabled());
    g.answerRight(21);
    same("after a right answer");
    pose(g.fs, f, 22);
    same("on the next question");
    EXPECT_EQ(f.BtnZukan->accessibleName(), QStringLiteral("ことわざずかん"));
    EXPECT_FALSE(f.BtnZukan->toolTip().isEmpty());
}

// The game's buttons go with its scene, the followed one before the launcher, which still sees
// the events that the button's destruction sends.
TEST(CollectionButton, FollowsItsButtonUntilThatButtonIsDestroyedFirst) {
    CollectionFixture fx;
    AnswerRecorder recorder(
        fx.store, [](int) { return QuestionKey{}; }, [] { return AnswerRecorder::Moment{}; },
        [] { return qint64{0}; });
    QPushButton button;
    // Held by a pointer so that the test can destroy it while the launcher lives on. The launcher
    // is declared last and so goes before the button it controls.
    auto follows = std::make_unique<QPushButton>();
    CollectionLauncher launcher(
        &button, follows.get(), fx.store, recorder, [] { return false; },
        []() -> CollectionWindow* { return nullptr; });
    follows->setEnabled(false);
    EXPECT_FALSE(button.isEnabled());
    follows->setEnabled(true);
    EXPECT_TRUE(button.isEnabled());
    follows.reset();
    EXPECT_TRUE(button.isEnabled());
}

// The counters are set by hand so that a game can be brought to its end in a few questions. The
// history still holds only the answers really given, and these are what the window lists.
TEST(CollectionButton, GlowsAfterAGameEndedWithMissesAndOpensOnThem) {
    enum class End { OverAfterMisses, ClearWithoutMisses, ClearAfterAMiss, MissWithoutEnd };
    struct Case {
        const char* name;
        End end;
        bool glows;
    };
    const Case cases[] = {
        {"game over", End::OverAfterMisses, true},
        {"a clear without a miss", End::ClearWithoutMisses, false},
        {"a clear after a miss", End::ClearAfterAMiss, true},
        {"a miss, the game going on", End::MissWithoutEnd, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowGame g;
        TForm1& f = *g.form;
        endTitle(g.fs, f);
        g.answerRight(30);
        switch (c.end) {
        case End::OverAfterMisses:
            g.timeOut(31);
            // Two more misses take the count from 3 to 5, where the game is over. Only 31, 32 and
            // 33 were really missed, which is why just these three are expected in the list.
            f.Play->Game.FuseikaiCount = 3;
            g.timeOut(32);
            g.timeOut(33);
            ASSERT_TRUE(f.Play->Game.GameOver);
            break;
        case End::ClearWithoutMisses:
            // The right answer that follows is the thirtieth, which clears the game.
            f.Play->Game.SeikaiCount = 29;
            g.answerRight(31);
            ASSERT_TRUE(f.Play->Game.GameClear);
            break;
        case End::ClearAfterAMiss:
            g.timeOut(31);
            f.Play->Game.SeikaiCount = 29;
            g.answerRight(32);
            ASSERT_TRUE(f.Play->Game.GameClear);
            break;
        case End::MissWithoutEnd:
            g.timeOut(31);
            ASSERT_FALSE(f.Play->Game.GameOver);
            break;
        }
        EXPECT_EQ(g.glowing(), c.glows);
        if (!c.glows) continue;

        f.BtnZukan->click();
        CollectionWindow* w = f.Collection->window();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("ことわざ図鑑"));
        EXPECT_EQ(w->filterModel()->filter(), CollectionFilter::ThisGame);
        EXPECT_TRUE(w->missedOnlyBox()->isChecked());
        const QList<int> missed = c.end == End::OverAfterMisses ? QList<int>{31, 32, 33} : QList<int>{31};
        EXPECT_EQ(w->filterModel()->numbers(), missed);
        EXPECT_FALSE(g.glowing()) << "looking at them puts the glow out";
        w->close();

        // Opened again, it shows everything.
        f.BtnZukan->click();
        // Closing does not destroy the window, so `w` still points to it. It opens on everything
        // this time because there is no glow left to lead to the misses.
        EXPECT_EQ(w->filterModel()->filter(), CollectionFilter::All);
        w->close();
    }
}

TEST(CollectionButton, TheGlowGoesOutWhenTheNextGameBegins) {
    WindowGame g;
    TForm1& f = *g.form;
    endTitle(g.fs, f);
    // The next miss is the fifth and ends the game, which is what starts the glow.
    f.Play->Game.FuseikaiCount = 4;
    g.timeOut(40);
    ASSERT_TRUE(f.Play->Game.GameOver);
    ASSERT_TRUE(g.glowing());
    pose(g.fs, f, 41);
    EXPECT_FALSE(g.glowing());
    EXPECT_EQ(f.Collection->window(), nullptr) << "the window is made only when first opened";
}

TEST(CollectionWindow, TheHistorysNoticeIsShownOnceInTheWindowAndNeverOverTheGame) {
    // A folder where the file should be: the history cannot be kept.
    WindowGame g([](const QString& data) { QDir(data).mkdir(HistoryStore::fileName()); });
    TForm1& f = *g.form;
    endTitle(g.fs, f);
    g.timeOut(50);
    g.answerRight(51);
    // Taken after the two answers and just before the window is opened, so any message box that
    // opening it twice brings up would show as a difference at the end.
    const QStringList before = g.fs.dialogs.messages;

    f.BtnZukan->click();
    CollectionWindow* w = f.Collection->window();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->noticeLabel()->isHidden());
    EXPECT_EQ(w->noticeLabel()->text(), HistoryStore::unavailableMessage());
    // Without a history nothing is counted, but every proverb is still there.
    EXPECT_EQ(w->filterModel()->rowCount(), BuiltinProverbCount);
    w->close();

    f.BtnZukan->click();
    EXPECT_TRUE(w->noticeLabel()->isHidden());
    EXPECT_EQ(g.fs.dialogs.messages, before);
}

TEST(FuriganaInCollection, TheDetailShowsReadingsOverKanjiExampleRelatedLinksAndRecord) {
    CollectionFixture fx;
    auto w = fx.window();
    w->open(ThisGame);
    QSignalSpy toggled(w.get(), &CollectionWindow::furiganaToggled);
    w->selectProverb(164); // 紺屋の白袴
    const QString html = w->detailLabel()->text();
    for (const char* part : {"読み：こうやのしろばかま", "proverb:21", "医者の不養生", "似た意味",
                             "これまで：まだ答えていません"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(part))) << part;
    EXPECT_TRUE(html.contains(toQString(BuiltinProverbs[163].example).toHtmlEscaped()));

    // Reads the layout anew at each call, so the same function shows the readings before and after
    // the box is unticked. The kanji are split into 紺屋, 白 and 袴, and the の between them gets no
    // reading, hence three entries.
    const auto readings = [&w] {
        QStringList out;
        const FuriganaLayout layout = w->writtenLine()->lineLayout();
        for (const FuriganaLayout::Reading& r : layout.readings())
            out << r.text;
        return out;
    };
    EXPECT_EQ(w->writtenLine()->written(), QStringLiteral("紺屋の白袴"));
    EXPECT_EQ(readings(),
              QStringList({QStringLiteral("こうや"), QStringLiteral("しろ"), QStringLiteral("ばかま")}));
    w->furiganaBox()->setChecked(false);
    EXPECT_TRUE(readings().isEmpty());
    EXPECT_EQ(w->writtenLine()->written(), QStringLiteral("紺屋の白袴"));
    // One signal for one change, and its first argument is the box's new state.
    ASSERT_EQ(toggled.size(), 1);
    EXPECT_FALSE(toggled[0][0].toBool());

    // A related saying is a link: it picks that saying.
    emit w->detailLabel()->linkActivated(QStringLiteral("proverb:21"));
    EXPECT_EQ(w->selectedNumber(), 21);
    EXPECT_TRUE(w->detailLabel()->text().contains(QStringLiteral("proverb:164")));

    // A proverb answered before shows its record and when it comes back.
    w->selectProverb(7); // timed out once
    EXPECT_TRUE(w->detailLabel()->text().contains(QStringLiteral("正解 0 回・不正解 1 回")));
    EXPECT_TRUE(w->detailLabel()->text().contains(QStringLiteral("次の復習")));
}

TEST(UsageExample, EachFitsOneLineOfTheCollectionsDetail) {
    CollectionFixture fx;
    auto w = fx.window();
    w->open(ThisGame);
    // Measured with the label's own font and against its width in the opened window, so a change
    // of font, of layout or of an example's length can break this. The prefix 例： takes its share
    // of the line too.
    const QFontMetrics metrics(w->detailLabel()->font());
    for (const BuiltinProverb& p : BuiltinProverbs) {
        SCOPED_TRACE(p.number);
        EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("例：") + toQString(p.example)), w->detailLabel()->width());
    }
}

namespace {

// sRGB to CIE L*, and the colour a deuteranope sees (Machado, Oliveira and Fernandes 2009,
// severity 1, applied to linear RGB).
double linear(double c) {
    // The channels come in as 0 to 255 here and are scaled to 0 to 1 before the gamma is undone.
    // luminance() above gets its channels already scaled.
    c /= 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// Gives 0 for black and 100 for white. Below the threshold a straight line replaces the cube root,
// and it starts at 16 / 116, so that black comes out at exactly 0.
double lightness(double r, double g, double b) {
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double f = y > 0.008856 ? std::cbrt(y) : 7.787 * y + 16.0 / 116;
    return 116 * f - 16;
}
// The mixing is done on linear values, so the gamma is undone first. Each row of factors adds up
// to 1 but for rounding, which leaves greys as they are. Strong colours can fall outside the
// range: pure blue gives a red of -0.227968, which is cut to 0.
double lightnessForDeuteranope(QColor c) {
    const double r = linear(c.red()), g = linear(c.green()), b = linear(c.blue());
    const auto clamp = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return lightness(clamp(0.367322 * r + 0.860646 * g - 0.227968 * b),
                     clamp(0.280085 * r + 0.672501 * g + 0.047413 * b),
                     clamp(-0.011820 * r + 0.042940 * g + 0.968881 * b));
}

} // namespace

TEST(ColourBlind, TheBoardsFourColoursDifferInLightnessForARedGreenBlindPlayer) {
    const Knowledge states[] = {Knowledge::Unanswered, Knowledge::Missed, Knowledge::Answered, Knowledge::Known};
    for (Knowledge a : states) {
        for (Knowledge b : states) {
            // Skips a state paired with itself and the second order of each pair, which leaves six
            // pairs out of the four states.
            if (a >= b) continue;
            SCOPED_TRACE(testing::Message() << KnowledgeBoard::name(a).toStdString() << " / "
                                            << KnowledgeBoard::name(b).toStdString());
            EXPECT_GE(std::abs(lightnessForDeuteranope(KnowledgeBoard::colour(a)) -
                               lightnessForDeuteranope(KnowledgeBoard::colour(b))),
                      15.0);
        }
    }
}

TEST(ColourBlind, EachStateOfTheBoardHasAMarkOfItsOwnShape) {
    // The mark's pixels alone, each state's cell drawn on one and the same plain ground.
    const auto mark = [](Knowledge k) {
        // A transparent ground makes the mark's own pixels the only ones with any alpha, so shapes
        // can be compared whatever their colours.
        QImage cell(14, 14, QImage::Format_ARGB32);
        cell.fill(Qt::transparent);
        QPainter p(&cell);
        p.setRenderHint(QPainter::Antialiasing);
        KnowledgeBoard::drawMark(p, cell.rect(), k);
        // The painter has to be finished before the image it draws on is read.
        p.end();
        // Holds 196 values with pixel (x, y) at y * 14 + x, so 4 * 14 + 4 below is the pixel four
        // in from the left and from the top. In the last check i and 14 + i are the two top rows,
        // and i * 14 and i * 14 + 1 the two left columns.
        QList<bool> ink;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x)
                ink << (qAlpha(cell.pixel(x, y)) > 128);
        return ink;
    };
    const QList<bool> none = mark(Knowledge::Unanswered), cross = mark(Knowledge::Missed),
                      dot = mark(Knowledge::Answered), star = mark(Knowledge::Known);
    EXPECT_EQ(none.count(true), 0);
    for (const QList<bool>* m : {&cross, &dot, &star})
        EXPECT_GT(m->count(true), 3);
    EXPECT_NE(cross, dot);
    EXPECT_NE(cross, star);
    EXPECT_NE(dot, star);
    // The cross reaches the corners of the mark's square, the dot does not.
    EXPECT_TRUE(cross[4 * 14 + 4]);
    EXPECT_FALSE(dot[4 * 14 + 4]);
    // Two pixels of the edge stay the fill's own colour.
    for (const QList<bool>* m : {&cross, &dot, &star})
        for (int i = 0; i < 14; ++i)
            EXPECT_FALSE((*m)[i] || (*m)[14 + i] || (*m)[i * 14] || (*m)[i * 14 + 1]);
}

TEST(CollectionWindow, EscapeOrItsCloseButtonClosesItWhereverTheFocusIsAndTheListHasItFirst) {
    CollectionFixture fx;
    auto w = fx.window();
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"Escape in the list", [&] { QTest::keyClick(w->table(), Qt::Key_Escape); }},
        {"Escape in the search box",
         [&] {
             // Escape must close the window even with a text in the search box, and not merely
             // clear that text.
             w->searchBox()->setFocus();
             w->searchBox()->setText(QStringLiteral("さる"));
             QTest::keyClick(w->searchBox(), Qt::Key_Escape);
         }},
        {"閉じる", [&] { w->closeButton()->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->open(ThisGame);
        ASSERT_TRUE(w->isVisible());
        // Asks the window for its own focus widget, which is known even when the window is not the
        // active one.
        EXPECT_EQ(w->focusWidget(), w->table()) << "the list has the focus";
        c.close();
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(w->closeButton()->text(), QStringLiteral("閉じる"));
}

// Tab leaves the list for the window's other controls, and Shift+Tab comes back to it.
TEST(CollectionWindow, TabLeavesTheListForTheButtons) {
    CollectionFixture fx;
    auto w = fx.window();
    w->open(ThisGame);
    // QApplication::focusWidget() gives a widget only while a window of the program is active, so
    // the test makes this one active and waits for it.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_EQ(QApplication::focusWidget(), w->table());
    // A QTableView by default uses Tab to go from cell to cell, so the focus leaves the list only
    // if the window has switched that off.
    QTest::keyClick(w->table(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), w->table());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), w->table());
}

TEST(CollectionButton, AGameClosedResumedAndLostListsEveryMissUnderThisGame) {
    WindowGame g;
    endTitle(g.fs, *g.form);
    g.timeOut(31);
    g.timeOut(32);
    pose(g.fs, *g.form, 33);
    // Closes the game as its window does, asking first and destroying the form afterwards. The
    // first form is gone before the second is made on the same folders, where it finds what the
    // first one left.
    bool canClose = false;
    g.form->FormCloseQuery(canClose);
    g.form.reset();

    // The next start: the offer to go on is taken.
    g.fs.dialogs.answer = true;
    g.form = std::make_unique<TForm1>(g.fs.services, g.fs.playerFolder);
    useRealRandom(g.fs, 12);
    endTitle(g.fs, *g.form);
    TForm1& f = *g.form;
    // The resumed game stands at the question that was running. Its time is then let run out
    // directly, because timeOut(33) would pose the question afresh instead of going on with it.
    ASSERT_EQ(f.Play->Round.MondaiNo, 33);
    g.fs.clock.now += f.Play->Round.KaitoLimitTime;
    f.Timer1Timer();
    g.timeOut(34);
    g.timeOut(35);
    // The two misses from before the restart and the three after it make five. The game is over
    // only because the count was carried on, and the list below is complete only because the game
    // kept its identity in the history.
    ASSERT_TRUE(f.Play->Game.GameOver);
    ASSERT_TRUE(g.glowing());
    f.BtnZukan->click();
    CollectionWindow* w = f.Collection->window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->filterModel()->numbers(), (QList<int>{31, 32, 33, 34, 35}));
    w->close();
}

TEST(CollectionButton, AHintPressedBetweenQuestionsUsesNothingUpAndIsChargedToNoQuestion) {
    WindowGame g;
    TForm1& f = *g.form;
    endTitle(g.fs, f);
    g.answerRight(40);
    ASSERT_FALSE(f.Play->Round.Kaitochu);
    f.BtnHintClick(); // there is no letter to give: nothing is used up
    EXPECT_EQ(f.Play->Game.UseHintCount, 0);
    g.answerRight(41);
    // Reads the answers back from the history by the current game's id, in the order given, so
    // index 1 is question 41, the first one after the press on the hint button.
    const QList<AnswerEntry> answers = f.History->gameAnswers(f.Recorder->gameId());
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers[1].hints, 0);
}
