/*
 * Checks the progress report that a player saves as a PDF from the collection window, and the
 * facts it is built from. Answers go into a real history store, a press of the window's report
 * button takes the path set in the fake dialog, and the file written there is read back as text,
 * as a page count or as pixels by the poppler tools. Where a tool is missing, the test is skipped
 * from that point. The path must therefore be set before the button is pressed. The file name and
 * the gathered facts are also tested directly, without a window.
 */
#include "catalogue/builtin_proverbs.h"
#include "catalogue/question_catalogue.h"
#include "collection/collection_window.h"
#include "collection/knowledge_board.h"
#include "collection/progress_report.h"
#include "fakes.h"
#include "history/history_store.h"
#include "text/u16_text.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr qint64 Day = 86'400'000;
using R = AnswerResult;

// Proverbs are numbered from 1 and the table from 0, so number 1 reads entry 0. There is no check,
// so the number must be one of the table's.
QString written(int number) {
    return toQString(BuiltinProverbs[size_t(number - 1)].written);
}

QString reading(int number) {
    return toQString(BuiltinProverbs[size_t(number - 1)].reading);
}

// What a poppler tool prints, or nothing when it is not installed.
std::optional<QString> poppler(const QString& tool, const QStringList& arguments) {
    // Three results are kept apart: no value when the tool is not installed, an empty string when
    // it fails or takes over a minute, and its output otherwise. A failure therefore doesn't skip
    // the test but shows up in the checks on the text.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) return std::nullopt;
    QProcess run;
    run.start(program, arguments);
    if (!run.waitForFinished(60'000) || run.exitCode() != 0) return QString();
    // The embedded font shares some kanji's glyphs with the radicals of the same shape, and the
    // PDF's text map names the radical (⽇ for 日): those alone are folded back.
    QString text = QString::fromUtf8(run.readAllStandardOutput());
    // Compatibility normalization turns such a radical into the ordinary character. It is limited
    // to the radicals' range so that other characters, such as full-width ones, stay as the report
    // wrote them. A result longer than one character is left alone, as it wouldn't fit in place.
    for (QChar& c : text)
        if (c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) {
            const QString folded = QString(c).normalized(QString::NormalizationForm_KC);
            if (folded.size() == 1) c = folded[0];
        }
    return text;
}

// A macro because GTEST_SKIP returns from the function it stands in, which has to be the test
// itself. It expands to a declaration and an if, so it can't be the body of a loop or if without
// braces. The variable is an optional and is read with a star.
#define POPPLER_OR_SKIP(var, tool, ...)                                                                      \
    const std::optional<QString> var = poppler(QStringLiteral(tool), {__VA_ARGS__});                         \
    if (!var) GTEST_SKIP() << tool " is not installed (poppler-utils)";

// Gives 0 when the output has no page count, as after a failed run, and so fails the tests' checks
// on the number.
int pagesOf(const QString& info) {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

const QStringList Headings = {QStringLiteral("おぼえた ことわざ"),
                              QStringLiteral("さいきん まちがえた ことわざ"),
                              QStringLiteral("つぎに ふくしゅうする ことわざ")};

// Everything between a heading and the next one of the report's three lists.
QString sectionOf(const QString& text, const QString& heading) {
    // Starts at the first place where the heading stands and includes it. An absent heading gives
    // an empty string.
    const qsizetype from = text.indexOf(heading);
    if (from < 0) return {};
    qsizetype to = text.size();
    for (const QString& h : Headings) {
        const qsizetype at = text.indexOf(h, from + heading.size());
        // The nearest other heading ends the section, whatever order the lists are in. The
        // section's own heading is passed over, since it is repeated where a list goes on over a
        // page. The last list runs to the end of the text.
        if (at >= 0 && h != heading) to = std::min(to, at);
    }
    return text.mid(from, to - from);
}

// How many pixels of the board's gold and of its red the first page shows at 60 dpi.
std::optional<std::pair<int, int>> goldAndRed(const QString& pdf, const QString& folder) {
    // The path has no extension because pdftoppm adds .png itself; with -singlefile it adds no
    // page number either.
    const QString png = folder + QStringLiteral("/page");
    if (!poppler(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                  QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, png}))
        return std::nullopt;
    const QImage page(png + QStringLiteral(".png"));
    EXPECT_FALSE(page.isNull());
    // The differences of the three channels are added up and must stay below 24, which leaves room
    // for small shifts in rendering. Three channels off by 7 give 21 and match; off by 8 they give
    // 24 and don't.
    const auto near = [](QColor c, QColor want) {
        return std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) +
                   std::abs(c.blue() - want.blue()) <
               24;
    };
    // Both numbers start at zero, as a pair's default constructor sets them. Each match then adds
    // 1, since a true converts to 1.
    std::pair<int, int> count;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            count.first += near(c, KnowledgeBoard::colour(Knowledge::Known));
            count.second += near(c, KnowledgeBoard::colour(Knowledge::Missed));
        }
    return count;
}

// A player's history in the real store, the collection window over it, and where its report goes.
struct ReportFixture {
    // The folder comes first because the store's file lies in it. Members are destroyed in
    // reverse, so the store is closed before the folder is removed.
    QTemporaryDir dir;
    HistoryStore store{dir.filePath(HistoryStore::fileName())};
    QuestionCatalogue catalogue;
    FakeServices fs;
    QCheckBox sound;
    // Taken once from the fake clock, so the answers' times and the report's day come from the
    // same moment.
    const qint64 now = fs.wallClock.now;
    QString pdf = dir.filePath(QStringLiteral("きろく.pdf"));

    ReportFixture() { catalogue.FillCatalogue(); }
    void answer(int number, R result, qint64 at) {
        EXPECT_TRUE(store.record({at, 1, {number, {}, {}}, result, 0, 2.0, 1}));
    }
    // The window as the player opens it, its report saved where the dialog says.
    std::unique_ptr<CollectionWindow> saved(const QString& name = QStringLiteral("はると")) {
        auto w = std::make_unique<CollectionWindow>(store, catalogue, fs.services, &sound);
        w->setPlayerName(name);
        w->open(0);
        // Set before the click, because the click runs the whole save and asks for the path on the
        // way. The window is returned so that a test can still read its note.
        fs.dialogs.savePath = pdf;
        w->reportButton()->click();
        return w;
    }
};

// Shared by the tests in this file, so a test that looks at it clears it first.
QStringList openedInViewer;
// Stands in for the desktop's viewer: it notes the path and reports that it could be shown.
bool recordOpening(const QString& path) {
    openedInViewer << path;
    return true;
}

} // namespace

TEST(ProgressReport, HoldsTheNameTheCountAndEachProverbInItsOwnList) {
    ReportFixture fx;
    // Three right answers make proverb 1 known, while 7 and 9 have one right answer each and a
    // miss. The added i sets the three answers a millisecond apart.
    for (int i = 0; i < 3; ++i)
        fx.answer(1, R::Right, fx.now - 3 * Day + i);
    fx.answer(7, R::Right, fx.now - 2 * Day);
    fx.answer(7, R::TimedOut, fx.now - Day);   // missed yesterday
    fx.answer(9, R::Wrong, fx.now - 40 * Day); // missed, but long ago
    fx.answer(9, R::Right, fx.now - 39 * Day);
    const auto window = fx.saved();
    EXPECT_FALSE(window->reportNote()->isVisible()) << window->reportNote()->text().toStdString();
    // The dash sends the text to standard output, where it is read, instead of into a file.
    POPPLER_OR_SKIP(text, "pdftotext", QStringLiteral("-layout"), fx.pdf, QStringLiteral("-"));
    ASSERT_FALSE(text->isEmpty()) << "no text in the report, or no report";

    EXPECT_TRUE(text->contains(QStringLiteral("はると"))) << text->toStdString();
    EXPECT_TRUE(text->contains(QStringLiteral("2026年6月15日"))) << text->toStdString();
    EXPECT_TRUE(text->contains(QStringLiteral("覚えた 1 / 170"))) << text->toStdString();
    // Seven answers: three for proverb 1 and two each for 7 and 9. Those for 1 fall on one day and
    // the other four on a day each, which makes five days.
    EXPECT_TRUE(text->contains(QStringLiteral("これまでに 5日、ぜんぶで 7問"))) << text->toStdString();
    const QString known = sectionOf(*text, QStringLiteral("おぼえた ことわざ"));
    const QString missed = sectionOf(*text, QStringLiteral("さいきん まちがえた ことわざ"));
    const QString due = sectionOf(*text, QStringLiteral("つぎに ふくしゅうする ことわざ"));
    EXPECT_TRUE(known.contains(written(1))) << known.toStdString();
    EXPECT_FALSE(known.contains(written(7)));
    EXPECT_TRUE(missed.contains(written(7))) << missed.toStdString();
    EXPECT_TRUE(missed.contains(reading(7))) << "with its reading";
    EXPECT_TRUE(missed.contains(QStringLiteral("6月14日"))) << "and the day it was missed";
    EXPECT_FALSE(missed.contains(written(9))) << "a miss of forty days ago is not recent";
    EXPECT_FALSE(missed.contains(written(1)));
    // Every proverb answered comes back some day; the one missed yesterday is due today.
    for (int n : {1, 7, 9})
        EXPECT_TRUE(due.contains(written(n))) << n << due.toStdString();
    EXPECT_TRUE(due.contains(QStringLiteral("今日"))) << due.toStdString();
    // Only the order within this list is compared: 7 is due today, so it must come before 1, which
    // is due later.
    EXPECT_LT(due.indexOf(written(7)), due.indexOf(written(1))) << "the soonest first";

    // The board is drawn in its colours: against the same report with every cell blank, the known
    // cell adds gold to the page and the missed one red.
    const QDateTime now = fx.fs.wallClock.localNow();
    // Gathered from the same store, clock and offset as the window's report. Only the knowledge of
    // each row is then wiped, so the two pages differ in the board and not in their lists or
    // numbers for other reasons.
    ProgressFacts blank =
        ProgressFacts::gather(ProverbCollection::read(fx.store, 0, fx.catalogue, fx.now, now.offsetFromUtc()),
                              fx.store.answersPerDay(now.date(), 30, now.offsetFromUtc()),
                              fx.store.allAnswers(), fx.now, now.offsetFromUtc());
    for (ProverbRow& r : blank.rows)
        r.knowledge = Knowledge::Unanswered;
    const QString blankPdf = fx.dir.filePath(QStringLiteral("blank.pdf"));
    // An empty string means that the file was written; otherwise the text would show up in the
    // failure message.
    ASSERT_EQ(ProgressReport::write(blankPdf, QStringLiteral("はると"), blank,
                                    QDateTime::fromMSecsSinceEpoch(fx.now)),
              QString());
    const std::optional<std::pair<int, int>> colours = goldAndRed(fx.pdf, fx.dir.path());
    if (!colours) GTEST_SKIP() << "pdftoppm is not installed (poppler-utils)";
    // Read without a check, since the call before it has shown that the tool is there.
    const std::pair<int, int> blankColours = *goldAndRed(blankPdf, fx.dir.path());
    // Compared with the blank page rather than with zero, so that gold or red elsewhere on the
    // page doesn't count for the board. The margin of 20 pixels keeps a stray match from passing.
    EXPECT_GT(colours->first, blankColours.first + 20);
    EXPECT_GT(colours->second, blankColours.second + 20);
}

TEST(ProgressReport, APlayerWithNoAnswersGetsOnePageThatSaysSo) {
    ReportFixture fx;
    const auto window = fx.saved(QStringLiteral("みお"));
    POPPLER_OR_SKIP(text, "pdftotext", fx.pdf, QStringLiteral("-"));
    EXPECT_TRUE(text->contains(QStringLiteral("みお"))) << text->toStdString();
    EXPECT_TRUE(text->contains(QStringLiteral("覚えた 0 / 170"))) << text->toStdString();
    EXPECT_TRUE(text->contains(QStringLiteral("まだ 一つも 答えていません"))) << text->toStdString();
    // The three headings stand even over empty lists.
    for (const QString& heading : Headings)
        EXPECT_TRUE(text->contains(heading)) << heading.toStdString();
    POPPLER_OR_SKIP(info, "pdfinfo", fx.pdf);
    EXPECT_EQ(pagesOf(*info), 1) << info->toStdString();
}

TEST(ProgressReport, LongListsGoOnOverFurtherPagesUnderTheNameAndTheirHeading) {
    ReportFixture fx;
    // Every proverb known, and every one missed lately after that: three long lists.
    for (int n = 1; n <= BuiltinProverbCount; ++n)
        for (int i = 0; i < 3; ++i)
            fx.answer(n, R::Right, fx.now - 10 * Day + n * 1000 + i);
    // The miss comes after a proverb was known, and three right answers a day later make it known
    // again, with the miss still recent. Each proverb thus belongs in all three lists. The n *
    // 1000 sets proverbs a second apart, and i sets one proverb's answers a millisecond apart.
    for (int n = 1; n <= BuiltinProverbCount; ++n) {
        fx.answer(n, R::Wrong, fx.now - 5 * Day + n * 1000);
        for (int i = 0; i < 3; ++i)
            fx.answer(n, R::Right, fx.now - 4 * Day + n * 1000 + i);
    }
    fx.saved();
    POPPLER_OR_SKIP(info, "pdfinfo", fx.pdf);
    const int pages = pagesOf(*info);
    // With a single page, the loop over the later pages below would check nothing.
    EXPECT_GE(pages, 2) << info->toStdString();
    POPPLER_OR_SKIP(text, "pdftotext", fx.pdf, QStringLiteral("-"));
    for (int n : {1, 85, 160}) {
        // The opening bracket is part of what is counted, as it stands between a proverb's words
        // and its reading in a list entry. The three numbers are taken from the start, the middle
        // and near the end of the table.
        SCOPED_TRACE(n);
        // Each proverb once in each list: known, missed lately and due.
        EXPECT_EQ(text->count(written(n) + u'（'), 3);
    }
    for (int page = 2; page <= pages; ++page) {
        SCOPED_TRACE(page);
        // The first and last page are the same number, so the text is of this page alone and a
        // heading elsewhere can't satisfy the checks.
        POPPLER_OR_SKIP(later, "pdftotext", QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                        QString::number(page), fx.pdf, QStringLiteral("-"));
        EXPECT_TRUE(later->contains(QStringLiteral("はると さんの きろく")))
            << later->left(200).toStdString();
        EXPECT_TRUE(later->contains(QStringLiteral("%1ページ").arg(page)));
        EXPECT_TRUE(std::any_of(Headings.begin(), Headings.end(), [&](const QString& h) {
            return later->contains(h);
        })) << "a list goes on under its heading";
    }
    // Only a list that begins at the top of a page has no continuation mark there.
    EXPECT_GE(text->count(QStringLiteral("（つづき）")), pages - 1 - 3);
}

TEST(ProgressReport, TheProposedNameIsTheGamesThePlayersAndTheDaysMadeSafe) {
    // In the third name the leading dots are dropped and each forbidden character becomes one
    // underscore: the backslash before x, the colon before y and the six signs after it. A name of
    // blanks gives way to a general word, and a newline at the end is trimmed. Month and day have
    // two digits, so 5 becomes 05.
    struct Case {
        const char* name;
        QDate day;
        const char* file;
    } const cases[] = {
        {"はると", QDate(2026, 6, 15), "ひらり文字玉2-きろく-はると-2026-06-15.pdf"},
        {"a/b", QDate(2026, 6, 15), "ひらり文字玉2-きろく-a_b-2026-06-15.pdf"},
        {"..\\x:y*?\"<>|", QDate(2027, 1, 2), "ひらり文字玉2-きろく-_x_y______-2027-01-02.pdf"},
        {"  ", QDate(2026, 12, 31), "ひらり文字玉2-きろく-プレイヤー-2026-12-31.pdf"},
        {"みお\n", QDate(2026, 6, 5), "ひらり文字玉2-きろく-みお-2026-06-05.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProgressReport::fileName(QString::fromUtf8(c.name), c.day), QString::fromUtf8(c.file));
    }
}

TEST(ProgressReport, TheWindowProposesTheDocumentsFolderWritesNothingWhenCancelledAndOpensWhatItWrote) {
    ReportFixture fx;
    fx.answer(1, R::Right, fx.now - Day);
    openedInViewer.clear();
    fx.fs.services.openInViewer = &recordOpening;
    CollectionWindow window(fx.store, fx.catalogue, fx.fs.services, &fx.sound);
    window.open(0);
    EXPECT_EQ(window.reportButton()->accessibleName(), QStringLiteral("きろくを ほぞん"));
    // The policy is a set of flags, so it is masked: the button may take focus by a click as well.
    EXPECT_EQ(window.reportButton()->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << "reached by Tab";
    EXPECT_EQ(window.playerName(), QStringLiteral("プレイヤー1")) << "until the game names the player";
    // The slash in the name would otherwise split the proposed path into a further folder; it
    // comes back as an underscore below.
    window.setPlayerName(QStringLiteral("そら/2"));

    // Cancelled: nothing anywhere.
    fx.fs.dialogs.savePath.clear();
    // With an empty path the dialog acts as cancelled, but it still notes what it was offered.
    window.reportButton()->click();
    // Stops the test here if nothing was proposed, since the next lines read the first entry.
    ASSERT_EQ(fx.fs.dialogs.proposedPaths.size(), 1);
    EXPECT_EQ(fx.fs.dialogs.proposedPaths[0],
              fx.fs.folders.documents + QStringLiteral("/ひらり文字玉2-きろく-そら_2-2026-06-15.pdf"));
    EXPECT_TRUE(QDir(fx.fs.folders.documents).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fx.fs.dialogs.proposedPaths[0]));
    EXPECT_TRUE(openedInViewer.isEmpty());
    // isHidden tells whether the note itself was hidden, and isVisible would also be false if only
    // a parent were.
    EXPECT_TRUE(window.reportNote()->isHidden());

    // Saved where the player said, and shown.
    fx.fs.dialogs.savePath = fx.pdf;
    window.reportButton()->click();
    EXPECT_TRUE(QFileInfo(fx.pdf).size() > 0);
    // Exactly one path: the cancelled attempt before it opened nothing.
    EXPECT_EQ(openedInViewer, QStringList{fx.pdf});
    EXPECT_TRUE(window.reportNote()->isHidden()) << window.reportNote()->text().toStdString();

    // With nothing on the desktop to show it, the window says where it is.
    fx.fs.services.openInViewer = [](const QString&) { return false; };
    window.reportButton()->click();
    EXPECT_FALSE(window.reportNote()->isHidden());
    EXPECT_TRUE(window.reportNote()->text().contains(fx.pdf)) << window.reportNote()->text().toStdString();
    // The file was written and just can't be shown, so the note must not read like a failed save.
    EXPECT_FALSE(window.reportNote()->text().contains(QStringLiteral("できません")));
}

TEST(ProgressReport, AFailedWriteSaysSoInALineOfTheWindowAndLeavesNothingBehind) {
    ReportFixture fx;
    fx.answer(1, R::Right, fx.now - Day);
    openedInViewer.clear();
    fx.fs.services.openInViewer = &recordOpening;
    const QString folder = fx.dir.filePath(QStringLiteral("フォルダ"));
    // The folder has something inside it, so a write that tried to replace the folder would have
    // contents to lose. They are looked for at the end.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/中身")));
    const QString plainFile = fx.dir.filePath(QStringLiteral("メモ.txt"));
    {
        // In its own block so that the file is closed, and its text on disk, before the tests
        // write near it.
        QFile f(plainFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("memo");
    }
    // Taken after the folder and the file are made, so the only difference a later listing could
    // show is something left by a failed write.
    const QStringList before = QDir(fx.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const struct {
        const char* what;
        QString path;
    } cases[] = {
        {"a folder that does not exist", fx.dir.filePath(QStringLiteral("ない/きろく.pdf"))},
        {"a folder's own name", folder},
        {"a file taken for a folder", plainFile + QStringLiteral("/きろく.pdf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case, so a note shown by one failure can't pass for that of the
        // next.
        CollectionWindow window(fx.store, fx.catalogue, fx.fs.services, &fx.sound);
        window.open(0);
        fx.fs.dialogs.savePath = c.path;
        window.reportButton()->click();
        EXPECT_FALSE(window.reportNote()->isHidden());
        EXPECT_TRUE(window.reportNote()->text().contains(QStringLiteral("保存できませんでした")));
        EXPECT_FALSE(window.reportNote()->text().contains(u'\n')) << "one line";
        // The list is not cleared between the cases, so it also shows that no earlier one opened
        // anything.
        EXPECT_TRUE(openedInViewer.isEmpty());
        EXPECT_EQ(QDir(fx.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before)
            << "no half-written file left";
    }
    // The listing above covers only the top level and names, so the folder's contents and the
    // file's text are checked on their own.
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/中身")).isDir());
    QFile f(plainFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("memo"));
}

TEST(ProgressFacts, CountsAnswersAndDaysAndKeepsEachRecentMissOnceNewestFirst) {
    const qint64 now = 1'781'524'800'000; // 15 June 2026, 12:00 UTC
    // The offset from UTC in seconds. Noon UTC is 21:00 there, three hours before the day changes.
    constexpr int Tokyo = 9 * 3600;
    // A player's own question has number 0 and is known by its words, while the built-in ones
    // carry a number and leave the words empty.
    const QuestionKey neko{0, QStringLiteral("ネコに小判"), QStringLiteral("ねこにこばん")};
    // Sets just the three fields that this test needs; the others keep their defaults.
    const auto entry = [](qint64 at, QuestionKey q, R r) {
        AnswerEntry e;
        e.answeredAtMs = at;
        e.question = q;
        e.result = r;
        return e;
    };
    const QList<AnswerEntry> history = {
        entry(now - 31 * Day, {3, {}, {}}, R::Wrong),           // too long ago to be recent
        entry(now - 20 * Day, {2, {}, {}}, R::Wrong),           //
        entry(now - 10 * Day, {2, {}, {}}, R::TimedOut),        // 2's latest miss
        entry(now - 9 * Day, neko, R::Wrong),                   // a player's question, by its words
        entry(now - 9 * Day + 60'000, {4, {}, {}}, R::Skipped), // no answer, no miss
        entry(now - 2 * Day, {2, {}, {}}, R::Right),            // still missed lately
        // 21:00 and, three and a half hours later, the next day in Tokyo: two days, not one.
        entry(now, {5, {}, {}}, R::Right),
        entry(now + 3 * 3600'000 + 1800'000, {5, {}, {}}, R::Right),
        // Recorded out of order (a clock set back): newest first still.
        entry(now - 15 * Day, {6, {}, {}}, R::Wrong),
    };
    // The clock is put at four hours past now, so that the answer at three and a half hours is not
    // in the future. The rows and the days' counts are left empty: what is checked here comes from
    // the history alone.
    const ProgressFacts f = ProgressFacts::gather({}, {}, history, now + 4 * 3600'000, Tokyo);
    // Nine entries less the skipped one.
    EXPECT_EQ(f.answers, 8);
    // The days are 31, 20, 15, 10, 9 and 2 days back, the day of now, and the day after it in
    // Tokyo. In UTC the last two would be one day and the count 7.
    EXPECT_EQ(f.daysAnswered, 8);
    QStringList missed;
    for (const ProgressFacts::Miss& m : f.recentMisses)
        missed << m.written;
    // The player's question was missed 9 days ago, 2 last missed 10 days ago and 6 missed 15 days
    // ago. Proverb 3 is out at 31 days, 4 was skipped and 5 was right. The later right answer
    // doesn't take 2 off the list.
    EXPECT_EQ(missed, (QStringList{QStringLiteral("ネコに小判"), written(2), written(6)}));
    ASSERT_EQ(f.recentMisses.size(), 3);
    EXPECT_EQ(f.recentMisses[1].atMs, now - 10 * Day);
    // The answer holds only the number, so the reading is looked up among the built-in proverbs;
    // for the player's question it comes from the answer's own key.
    EXPECT_EQ(f.recentMisses[1].reading, reading(2));
    EXPECT_EQ(f.recentMisses[0].reading, QStringLiteral("ねこにこばん"));
}
