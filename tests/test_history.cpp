/*
 * Checks how answers are kept in a SQLite file and read back, at three levels. The first tests
 * drive HistoryStore alone: they record AnswerEntry values, then read the file through a new store
 * or a second connection, also when it was damaged, held by another program or written under an
 * older schema. The next ones check AnswerRecorder, which turns hints and settled questions into
 * entries. The last play a whole TForm1 window on fakes and read its history. Scopes matter
 * throughout: leaving one closes a connection, or makes a store write the answers it still holds.
 */
#include "history/answer_recorder.h"
#include "history/history_store.h"
#include "save_helpers.h"

#include "platform/face_button.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <tuple>

using namespace SaveHelpers;

namespace {

// A day in milliseconds (24 * 3600 * 1000), the unit of the answer times, so that Dec16 + 2 * Day
// is midnight UTC two days later.
constexpr qint64 Day = 86'400'000;
// 2026-12-16 00:00 UTC.
constexpr qint64 Dec16 = 1'797'379'200'000;

// Takes the file's name from the store, so the tests look where the store writes. The patterns for
// files moved aside further down spell the name out as history.sqlite and have to be changed with
// it.
QString historyPath(const QString& folder) {
    return folder + u'/' + HistoryStore::fileName();
}

// A second connection to the same file, as another copy of the game or a stray tool would have.
class OtherConnection {
public:
    // Opens the file, making it if it does not exist, under the connection name in m_name. The
    // local handle ends with the constructor; later calls fetch the connection by name. A failed
    // open is reported but does not stop the test, and the queries that follow then fail as well.
    explicit OtherConnection(const QString& path) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    // The order matters: Qt complains when a connection is removed while a handle or query still
    // uses it. The handle used for closing is a temporary that is gone by the end of its
    // statement, so none of this class is left when the name is removed.
    ~OtherConnection() {
        QSqlDatabase::database(m_name).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // Gives the first column of the first row. A failed query and one without rows both give an
    // invalid QVariant, which toInt() turns into 0, so an expected 0 does not tell a count of
    // nothing from a query that did not run.
    QVariant value(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(m_name));
        if (!q.exec(sql) || !q.next()) return {};
        return q.value(0);
    }
    // Runs one statement and reports failure through the result alone, without failing the test,
    // because some callers expect SQLite to refuse the statement.
    bool exec(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(m_name));
        return q.exec(sql);
    }

    // For callers that walk through many rows with a query of their own. Such a query has to be
    // declared after this object, so that it is destroyed before the connection is removed.
    QString name() const { return m_name; }

private:
    // The object's address keeps the names of connections that are open together apart. An address
    // used again later does no harm, since the destructor has removed the name by then.
    const QString m_name = QStringLiteral("other-%1").arg(reinterpret_cast<quintptr>(this));
};

// Another program holding the file: a real process with a connection of its own, through
// Python's sqlite3, running the statements it is sent in order.
class OtherProgram {
public:
    // Starts the helper script with the file's path as its argument. Waiting here shows that the
    // process runs, not that it has opened the file; the first run() waits for that through its
    // reply. A separate process matters because its file locks are its own and not shared with the
    // connections of this test.
    explicit OtherProgram(const QString& path) {
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(HIRARI_SOURCE_DIR "/tests/history_holder.py"), path});
        EXPECT_TRUE(m_process.waitForStarted(30'000)) << m_process.errorString().toStdString();
    }
    // Closing its input tells the helper that no more lines will come. It gets 30 seconds to end
    // by itself and is killed after that; the last wait lets the kill take effect before the
    // QProcess is destroyed.
    ~OtherProgram() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30'000)) m_process.kill();
        m_process.waitForFinished();
    }
    // Runs `sql` once every line sent before it is done; true when it succeeded.
    bool run(const QString& sql) {
        send(sql);
        // Reads replies until none is owed, so the last one read belongs to this statement. After
        // two calls of send(), run() reads three replies and checks the third; the results of the
        // first two are dropped.
        QByteArray last;
        while (m_waiting > 0)
            last = reply();
        EXPECT_EQ(last, "ok") << sql.toStdString();
        return last == "ok";
    }
    // Sent to be run in order while this test goes on.
    void send(const QString& line) {
        // The newline ends the command, so a statement must not contain one. The wait pushes the
        // bytes out now: no event loop runs here to do it, and the helper would otherwise not see
        // the line until a later wait.
        m_process.write(line.toUtf8() + '\n');
        m_process.waitForBytesWritten(30'000);
        ++m_waiting;
    }

private:
    // Takes one line of the helper's output. The count goes down before the reading, so that run()
    // comes to an end even when the helper is silent: after 30 seconds without output the reply is
    // "no answer", which run() reports as a failure.
    QByteArray reply() {
        --m_waiting;
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(30'000)) return "no answer";
        return m_process.readLine().trimmed();
    }
    QProcess m_process;
    // Lines sent whose reply has not been read yet. This relies on the helper answering each line
    // with exactly one line of its own; more or fewer would shift the replies against the
    // statements.
    int m_waiting = 0;
};

// Builds an answer with short defaults for what a test does not care about. The parameters are not
// in the order of the struct: the game's id comes second in AnswerEntry but fourth here. The
// source and the time given stay at the struct's defaults; reviewed() or the test itself sets them
// where they matter.
AnswerEntry entry(qint64 at, QuestionKey q, AnswerResult r, qint64 game = 1, int hints = 0,
                  double seconds = 1.5, int stage = 1) {
    return {at, game, std::move(q), r, hints, seconds, stage};
}

// A question of the game is known by its number alone, so both texts stay empty. The number has to
// be above 0, as 0 marks a player's question.
QuestionKey builtin(int n) {
    return {n, {}, {}};
}

// A player's question has number 0 and is known by its written form and its reading together. The
// literals are read as UTF-8.
QuestionKey players(const char* written, const char* reading) {
    return {0, QString::fromUtf8(written), QString::fromUtf8(reading)};
}

// Lists folders as well as files, sorted by name, so that two listings can be compared directly.
// SQLite's "-wal" and "-shm" companions show up too, which lets a test see that a closed store
// left one file behind.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Works on a copy, so it can wrap a call of entry() directly. A time given of 0 stands for
// unknown, and a value below 0 can be passed to see how the store treats it.
AnswerEntry reviewed(AnswerEntry e, double secondsGiven) {
    e.source = AnswerSource::Review;
    e.secondsGiven = secondsGiven;
    return e;
}

// The file as the game wrote it at version 1, statement for statement.
const char* const Version1Schema[] = {
    "CREATE TABLE answers ("
    " id INTEGER PRIMARY KEY,"
    " answered_at INTEGER NOT NULL,"
    " game_id INTEGER NOT NULL,"
    " builtin_no INTEGER CHECK (builtin_no IS NULL OR builtin_no > 0),"
    " written TEXT,"
    " reading TEXT,"
    " result TEXT NOT NULL CHECK (result IN ('right', 'wrong', 'timeout', 'skipped')),"
    " hints INTEGER NOT NULL CHECK (hints >= 0),"
    " seconds REAL NOT NULL,"
    " stage INTEGER NOT NULL CHECK (stage BETWEEN 1 AND 3),"
    " CHECK ((builtin_no IS NULL) = (reading IS NOT NULL)))",
    "CREATE INDEX answers_by_game ON answers (game_id)",
    "CREATE INDEX answers_by_time ON answers (answered_at)",
};

// Two games as a version-1 game left them: a player's question, a skip, a timeout, hints.
const AnswerEntry Version1Answers[] = {
    entry(Dec16, builtin(12), AnswerResult::Right, 500, 2, 6.25, 1),
    entry(Dec16 + 9000, players("猿も木から落ちる", "さるもきからおちる"), AnswerResult::Wrong, 500, 0, 11, 1),
    entry(Dec16 + 20000, builtin(40), AnswerResult::Skipped, 500, 1, 3.5, 2),
    entry(Dec16 + Day, builtin(12), AnswerResult::TimedOut, 900, 0, 30, 3),
};

// Writes an answer with version 1's columns only. It also works on a newer table, where source
// then falls back to 'game' and seconds_given to NULL. The texts are put between quotes as they
// are, so they must hold no apostrophe, and the seconds pass through decimal text, so pick values
// such as 4.25 that survive it.
void insertAsVersion1(OtherConnection& db, const AnswerEntry& e) {
    const bool builtinQ = e.question.builtinNo > 0;
    const auto quoted = [](const QString& s) { return u'\'' + s + u'\''; };
    // Indexed by the number of the enum value, so the order has to be that of AnswerResult: right,
    // wrong, timed out, skipped. These are the four words that version 1's check on the result
    // column accepts.
    const char* result[] = {"right", "wrong", "timeout", "skipped"};
    ASSERT_TRUE(db.exec(
        QStringLiteral("INSERT INTO answers (answered_at, game_id, builtin_no, written, reading, result, hints,"
                       " seconds, stage) VALUES (%1, %2, %3, %4, %5, '%6', %7, %8, %9)")
            .arg(e.answeredAtMs)
            .arg(e.gameId)
            .arg(builtinQ ? QString::number(e.question.builtinNo) : QStringLiteral("NULL"))
            .arg(builtinQ ? QStringLiteral("NULL") : quoted(e.question.written))
            .arg(builtinQ ? QStringLiteral("NULL") : quoted(e.question.reading))
            .arg(QLatin1String(result[static_cast<int>(e.result)]))
            .arg(e.hints)
            .arg(e.secondsUsed)
            .arg(e.stage)));
}

// A version-1 file holding Version1Answers, in WAL mode as the game left it.
void writeVersion1File(const QString& path) {
    // The mode is kept in the file itself, so it is still WAL when the store opens it. The
    // connection ends with this function, and as the last one it folds the log back into the main
    // file. An ASSERT that fails in here leaves this function but not the test that called it.
    OtherConnection db(path);
    ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
    for (const char* statement : Version1Schema)
        ASSERT_TRUE(db.exec(QLatin1String(statement)));
    ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA user_version=1")));
    for (const AnswerEntry& e : Version1Answers)
        insertAsVersion1(db, e);
}

// A copy of a file the game wrote at version 2, before answers could come from practice: a
// game's answers (a player's question, a timeout, a skip) and a review round's, in WAL mode.
QString copyOfVersion2File(const QString& folder) {
    const QString path = historyPath(folder);
    EXPECT_TRUE(QFile::copy(QStringLiteral(HIRARI_SOURCE_DIR "/tests/data/history-v2.sqlite"), path));
    // QFile::copy takes over the permissions of the original, which may be read-only in the source
    // tree. Without write access for the owner the store could not migrate the copy.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// A copy of a file the game wrote at version 3, before it kept fitted weights: game answers (a
// player's question, a timeout, a skip), a review round's and a practice's, in WAL mode.
QString copyOfVersion3File(const QString& folder) {
    // The copy gets the store's file name and QFile::copy does not overwrite, so each folder can
    // take one such file. Tests that need several old files use a temporary folder for each.
    const QString path = historyPath(folder);
    EXPECT_TRUE(QFile::copy(QStringLiteral(HIRARI_SOURCE_DIR "/tests/data/history-v3.sqlite"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// Every row with its id, column by column, in the order of the ids.
QStringList rowsOf(const QString& path) {
    // Needs a table that has source and seconds_given, which means version 2 or later. On a
    // version 1 file the query fails and the list is empty, so callers check its size before they
    // compare.
    OtherConnection db(path);
    QSqlQuery q(QSqlDatabase::database(db.name()));
    QStringList out;
    if (!q.exec(QStringLiteral("SELECT id, answered_at, game_id, builtin_no, written, reading, result, hints,"
                               " seconds, stage, source, seconds_given FROM answers ORDER BY id")))
        return out;
    while (q.next()) {
        QStringList row;
        // The 12 is the number of columns selected above and has to grow with them. NULL is
        // written out as a word so that it differs from an empty text: a migration that turned one
        // into the other would show.
        for (int c = 0; c < 12; ++c)
            row << (q.value(c).isNull() ? QStringLiteral("NULL") : q.value(c).toString());
        out << row.join(u'|');
    }
    return out;
}

// Each index as the statement that made it, by name.
QStringList indexesOf(const QString& path) {
    // Compares the text of the statements, not just the names, so a migrated file passes only if
    // its indexes were made with the same wording as in a new one. Sorting by name leaves the
    // order of creation out of it.
    OtherConnection db(path);
    QSqlQuery q(QSqlDatabase::database(db.name()));
    QStringList out;
    if (!q.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' ORDER BY name"))) return out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Name, type, not-null, default and key of each column, in order.
QStringList columnsOf(const QString& path, const QString& table = QStringLiteral("answers")) {
    // Gives one line for each column, such as "source TEXT 1 'game' 0": not null, 'game' by
    // default, no part of the key. A table that does not exist gives an empty list and no error,
    // so two files that both lack a table would compare as equal.
    OtherConnection db(path);
    QSqlQuery q(QSqlDatabase::database(db.name()));
    QStringList out;
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table))) return out;
    while (q.next())
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString(), q.value(5).toString());
    return out;
}

} // namespace

TEST(HistoryStore, AnswersReadBackAsPerQuestionStats) {
    QTemporaryDir dir;
    const QuestionKey neko = players("猫に小判", "ねこにこばん");
    // Same written form, another reading: another question.
    const QuestionKey neko2 = players("猫に小判", "ねこにこはん");
    const AnswerEntry answers[] = {
        entry(Dec16 + 1, builtin(5), AnswerResult::Right),
        entry(Dec16 + 2, builtin(5), AnswerResult::Wrong),
        entry(Dec16 + 3, builtin(5), AnswerResult::TimedOut),
        entry(Dec16 + 4, builtin(5), AnswerResult::Right),
        entry(Dec16 + 5, neko, AnswerResult::Skipped),
        entry(Dec16 + 6, builtin(170), AnswerResult::Wrong),
        entry(Dec16 + 7, neko2, AnswerResult::Right),
        entry(Dec16 + 8, neko, AnswerResult::Wrong),
        entry(Dec16 + 9, builtin(5), AnswerResult::Skipped),
    };
    {
        HistoryStore store(historyPath(dir.path()));
        ASSERT_TRUE(store.isAvailable());
        for (const AnswerEntry& a : answers)
            EXPECT_TRUE(store.record(a));
    }
    // Read through a store opened afresh: what counts is what reached the file.
    HistoryStore store(historyPath(dir.path()));
    ASSERT_TRUE(store.isAvailable());
    const QList<QuestionStats> stats = store.questionStats();
    struct Want {
        QuestionKey q;
        int right, wrong, skipped;
        qint64 last;
        AnswerResult lastResult;
    };
    // Traced for number 5: right, wrong, timeout, right, skipped. The timeout counts as wrong, so
    // that makes 2 right, 2 wrong and 1 skipped, with the skip at Dec16 + 9 as the last. Numbered
    // questions come first in rising order, then the players' own, where the reading ending in はん
    // sorts before the one ending in ばん although it was answered later.
    const Want want[] = {
        {builtin(5), 2, 2, 1, Dec16 + 9, AnswerResult::Skipped},
        {builtin(170), 0, 1, 0, Dec16 + 6, AnswerResult::Wrong},
        {neko2, 1, 0, 0, Dec16 + 7, AnswerResult::Right},
        {neko, 0, 1, 1, Dec16 + 8, AnswerResult::Wrong},
    };
    // Stops here when the sizes differ, because the loop below uses the same index for both lists.
    ASSERT_EQ(stats.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(want[i].q.builtinNo ? std::to_string(want[i].q.builtinNo)
                                         : want[i].q.reading.toStdString());
        EXPECT_EQ(stats[i].question, want[i].q);
        EXPECT_EQ(stats[i].timesRight, want[i].right);
        EXPECT_EQ(stats[i].timesWrong, want[i].wrong);
        EXPECT_EQ(stats[i].timesSkipped, want[i].skipped);
        EXPECT_EQ(stats[i].lastAnsweredAtMs, want[i].last);
        EXPECT_EQ(stats[i].lastResult, want[i].lastResult);
    }
}

TEST(HistoryStore, AGameListsExactlyItsOwnAnswersInOrder) {
    QTemporaryDir dir;
    HistoryStore store(historyPath(dir.path()));
    // The fields differ from row to row in hints, seconds, stage and kind of question, so a column
    // that is swapped or dropped on the way to the file and back would show in the comparison.
    const QList<AnswerEntry> first = {
        entry(Dec16, builtin(3), AnswerResult::Right, 100, 2, 4.25, 1),
        entry(Dec16 + 9000, players("蛙の子は蛙", "かえるのこはかえる"), AnswerResult::TimedOut, 100, 0, 45,
              2),
        entry(Dec16 + 20000, builtin(3), AnswerResult::Skipped, 100, 1, 0.5, 3),
    };
    const AnswerEntry other = entry(Dec16 + 5000, builtin(8), AnswerResult::Wrong, 200, 3, 7, 2);
    // The other game's answer goes between the first two both in time and in the file. A list cut
    // out as a range of rows or of times would take it in by mistake.
    store.record(first[0]);
    store.record(other);
    store.record(first[1]);
    store.record(first[2]);
    EXPECT_EQ(store.gameAnswers(100), first);
    EXPECT_EQ(store.gameAnswers(200), QList<AnswerEntry>{other});
    EXPECT_TRUE(store.gameAnswers(300).isEmpty());
}

TEST(HistoryStore, AnswersPerDayCountInThePlayersTimeZone) {
    QTemporaryDir dir;
    HistoryStore store(historyPath(dir.path()));
    // The offset from UTC in seconds, here nine hours or 32,400, while the answer times are in
    // milliseconds.
    const int japan = 9 * 3600;
    const qint64 hour = 3'600'000;
    // In Japan the day turns at 15:00 UTC.
    for (const AnswerEntry& a : {
             entry(Dec16 - 3 * Day, builtin(1), AnswerResult::Right), // the 13th, before the window
             entry(Dec16 - 2 * Day + 1 * hour, builtin(1), AnswerResult::Right),
             entry(Dec16 - 2 * Day + 16 * hour, builtin(2), AnswerResult::Wrong), // the 14th in UTC
             entry(Dec16 - 1 * Day + 14 * hour, builtin(2), AnswerResult::Right),
             entry(Dec16 - 1 * Day + 15 * hour, builtin(3), AnswerResult::TimedOut), // midnight
             entry(Dec16 + 1 * hour, builtin(3), AnswerResult::Skipped),
             entry(Dec16 + 1 * hour, builtin(4), AnswerResult::Right),
             entry(Dec16 + 15 * hour, builtin(4), AnswerResult::Right), // the 17th, after it
         })
        store.record(a);

    const QList<DayStats> days = store.answersPerDay(QDate(2026, 12, 16), 3, japan);
    struct Want {
        QDate day;
        int answered, right, skipped;
    };
    // The call asks for three days ending on the 16th, and they come oldest first. The answer at
    // 16:00 UTC on the 14th falls at 01:00 on the 15th in Japan, so that day has a wrong and a
    // right one. The 16th has a timeout, a skip and a right one: the timeout counts as answered,
    // the skip is counted apart.
    const Want want[] = {
        {QDate(2026, 12, 14), 1, 1, 0},
        {QDate(2026, 12, 15), 2, 1, 0},
        {QDate(2026, 12, 16), 2, 1, 1},
    };
    ASSERT_EQ(days.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(want[i].day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(days[i].day, want[i].day);
        EXPECT_EQ(days[i].answered, want[i].answered);
        EXPECT_EQ(days[i].right, want[i].right);
        EXPECT_EQ(days[i].skipped, want[i].skipped);
    }
    // One right out of two answered on the 15th, a day without skips.
    EXPECT_DOUBLE_EQ(days[1].accuracy(), 0.5);
    // In UTC the 16th holds the last three.
    const DayStats utc = store.answersPerDay(QDate(2026, 12, 16), 1, 0).at(0);
    EXPECT_EQ(utc.answered, 2);
    EXPECT_EQ(utc.right, 2);
    EXPECT_EQ(utc.skipped, 1);
}

TEST(HistoryStore, TheFileIsInWalModeAndCarriesItsSchemaVersion) {
    QTemporaryDir dir;
    {
        HistoryStore store(historyPath(dir.path()));
        // Asking whether the store is available opens the file and makes it when there is none, so
        // the second connection finds the finished schema. The store stays open meanwhile, which
        // WAL mode allows.
        ASSERT_TRUE(store.isAvailable());
        OtherConnection other(historyPath(dir.path()));
        EXPECT_EQ(other.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        EXPECT_EQ(other.value(QStringLiteral("PRAGMA user_version")).toInt(), HistoryStore::SchemaVersion);
        store.record(entry(Dec16, builtin(1), AnswerResult::Right));
    }
    // Opening it again neither makes the table anew nor loses what it holds.
    HistoryStore again(historyPath(dir.path()));
    EXPECT_TRUE(again.isAvailable());
    // The answer was recorded under entry()'s default game id 1. Finding exactly one shows that
    // the second opening kept the table.
    EXPECT_EQ(again.gameAnswers(1).size(), 1);
}

TEST(HistoryStore, ARowWithAResultTheGameNeverWritesIsNoAnswer) {
    QTemporaryDir dir;
    const QString path = historyPath(dir.path());
    {
        // Made by another program: the game's table and version, but no check on the result.
        // (With the game's own check, such a row would make the file count as damaged.) At the
        // newest version: a migration would rebuild the table with the game's checks.
        OtherConnection other(path);
        // Apart from the checks, the table has the columns that the store writes and reads, so
        // record() works on it as usual. The default for source lets the rows inserted below leave
        // that column out.
        ASSERT_TRUE(other.exec(QStringLiteral(
            "CREATE TABLE answers (id INTEGER PRIMARY KEY, answered_at INTEGER NOT NULL,"
            " game_id INTEGER NOT NULL, builtin_no INTEGER, written TEXT, reading TEXT, result TEXT NOT NULL,"
            " hints INTEGER NOT NULL, seconds REAL NOT NULL, stage INTEGER NOT NULL,"
            " source TEXT NOT NULL DEFAULT 'game', seconds_given REAL)")));
        ASSERT_TRUE(other.exec(QStringLiteral("PRAGMA user_version = %1").arg(HistoryStore::SchemaVersion)));
    }
    const AnswerEntry ours[] = {entry(Dec16, builtin(3), AnswerResult::Wrong, 100),
                                entry(Dec16 + 1000, builtin(4), AnswerResult::Right, 100)};
    {
        HistoryStore store(path);
        for (const AnswerEntry& a : ours)
            ASSERT_TRUE(store.record(a));
    }
    {
        // A later row for 3, and the only one for 5.
        OtherConnection other(path);
        // 'maybe' is an unknown word and 'RIGHT' differs from the game's own word in case alone;
        // both have to be passed over. The row for 3 is later than the store's own answer, so it
        // would also change the last result if it were counted.
        ASSERT_TRUE(other.exec(
            QStringLiteral("INSERT INTO answers (answered_at, game_id, builtin_no, result, hints, seconds, stage)"
                           " VALUES (%1, 100, 3, 'maybe', 0, 1.0, 1), (%2, 100, 5, 'RIGHT', 0, 1.0, 1)")
                .arg(Dec16 + 2000)
                .arg(Dec16 + 3000)));
    }
    HistoryStore store(path);
    ASSERT_TRUE(store.isAvailable());
    EXPECT_EQ(store.gameAnswers(100), (QList<AnswerEntry>{ours[0], ours[1]}));

    const QList<QuestionStats> stats = store.questionStats();
    ASSERT_EQ(stats.size(), 2);
    EXPECT_EQ(stats[0].question, builtin(3));
    // Number 3 keeps its single wrong answer and its time Dec16, not the later Dec16 + 2000.
    // Number 5 has no row but an odd one and so does not appear at all, which is why there are two
    // entries.
    EXPECT_EQ(stats[0].timesRight + stats[0].timesWrong + stats[0].timesSkipped, 1);
    EXPECT_EQ(stats[0].lastResult, AnswerResult::Wrong);
    EXPECT_EQ(stats[0].lastAnsweredAtMs, Dec16);
    EXPECT_EQ(stats[1].question, builtin(4));

    const DayStats day = store.answersPerDay(QDate(2026, 12, 16), 1, 0).at(0);
    // The two odd rows fall on the 16th as well, so counting them would give 4 here.
    EXPECT_EQ(day.answered, 2);
    EXPECT_EQ(day.right, 1);
    EXPECT_EQ(day.skipped, 0);
}

TEST(HistoryStore, AFileOfALaterVersionIsLeftUntouched) {
    QTemporaryDir dir;
    const QString path = historyPath(dir.path());
    {
        OtherConnection later(path);
        ASSERT_TRUE(later.exec(QStringLiteral("CREATE TABLE answers (x)")));
        // Has to stay above HistoryStore::SchemaVersion: once the schema itself reaches 7, this
        // test needs a higher number. The table's shape is wrong for the game too, yet the file
        // must not be moved aside, so the version has to decide before the shape does.
        ASSERT_TRUE(later.exec(QStringLiteral("PRAGMA user_version = 7")));
    }
    const QByteArray before = readBytes(path);
    HistoryStore store(path);
    EXPECT_FALSE(store.isAvailable());
    EXPECT_FALSE(store.record(entry(Dec16, builtin(1), AnswerResult::Right)));
    EXPECT_TRUE(store.movedAsidePath().isEmpty());
    // Comparing the bytes also catches a mere switch to WAL mode, since SQLite notes the mode in
    // the file's header.
    EXPECT_EQ(readBytes(path), before);
}

TEST(HistoryStore, WhereNoFileCanBeMadeTheStoreSaysSoOnceAndRecordsNothing) {
    struct Case {
        const char* name;
        std::function<QString(const QString&)> prepare; // the temporary folder → the path to use
    };
    const Case cases[] = {
        {"the data folder is missing",
         [](const QString& d) { return historyPath(d + QStringLiteral("/missing")); }},
        // Root may write anywhere: a plain file where the folder should be stops everyone.
        {"a file stands where the data folder should be",
         [](const QString& d) {
             // A plain file takes the folder's name, so a path below it cannot exist for anyone,
             // whatever the rights of the user who runs the test.
             writeBytes(d + QStringLiteral("/data"), "not a folder");
             return historyPath(d + QStringLiteral("/data"));
         }},
        {"a folder stands where the file should be",
         [](const QString& d) {
             QDir(d).mkdir(HistoryStore::fileName());
             return historyPath(d);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = c.prepare(dir.path());
        // Taken after prepare() has set the obstacle up, so that the comparison at the end shows
        // what the store itself left behind, which should be nothing.
        const QStringList before = filesIn(dir.path());
        HistoryStore store(path);
        EXPECT_FALSE(store.isAvailable());
        EXPECT_FALSE(store.record(entry(Dec16, builtin(1), AnswerResult::Right)));
        EXPECT_TRUE(store.questionStats().isEmpty());
        EXPECT_TRUE(store.gameAnswers(1).isEmpty());
        EXPECT_TRUE(store.allAnswers().isEmpty());
        // Even without a history the days asked for come back, one entry for each, so a caller can
        // go through them without checking first.
        EXPECT_EQ(store.answersPerDay(QDate(2026, 12, 16), 2, 0).size(), 2);
        // Taking the notice uses it up: the first call gives the message and the second an empty
        // string, although the two refused calls before it could each have been a reason to tell
        // the player.
        EXPECT_EQ(store.takeUnavailableNotice(), HistoryStore::unavailableMessage());
        EXPECT_EQ(store.takeUnavailableNotice(), QString());
        EXPECT_EQ(filesIn(dir.path()), before);
    }
}

TEST(HistoryStore, ADamagedFileIsMovedAsideUnderADatedNameAndAFreshOneMade) {
    struct Case {
        const char* name;
        std::function<QByteArray(const QString&)> damage; // writes the file, returns its bytes
    };
    const Case cases[] = {
        {"not a database at all",
         [](const QString& path) {
             const QByteArray bytes = QByteArray("PK\x03\x04 a zip, perhaps").repeated(300);
             writeBytes(path, bytes);
             return bytes;
         }},
        {"a database whose pages were overwritten",
         [](const QString& path) {
             {
                 HistoryStore store(path);
                 for (int i = 0; i < 300; ++i)
                     store.record(entry(Dec16 + i, players("石の上にも三年", "いしのうえにもさんねん"),
                                        AnswerResult::Right));
             }
             // The store has been closed by the end of the scope above, so its log is folded in
             // and the main file holds all 300 answers. Read any earlier, the main file could lack
             // pages that are still in the log.
             QByteArray bytes = readBytes(path);
             // Makes sure that there is something to overwrite: with SQLite's usual page of 4096
             // bytes, the noise goes from byte 4096 up to 12,287 and must lie inside the file. The
             // first page, with the header and the schema, stays whole, so the file still opens as
             // a database and the damage lies deeper.
             EXPECT_GT(bytes.size(), 4 * 4096);
             // Pages 2 and 3 become noise; the header still says SQLite.
             for (qsizetype i = 4096; i < 3 * 4096; ++i)
                 bytes[i] = static_cast<char>((i * 37) & 0xFF);
             writeBytes(path, bytes);
             return bytes;
         }},
    };
    const QRegularExpression dated(QStringLiteral("^history\\.sqlite\\.damaged-\\d{8}-\\d{6}$"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = historyPath(dir.path());
        const QByteArray original = c.damage(path);
        FakeWallClock clock;
        // The moment is built from local time and the name is made in local time too, so the
        // expected 20260309-070504 holds in whatever time zone the test runs.
        clock.now = QDateTime(QDate(2026, 3, 9), QTime(7, 5, 4)).toMSecsSinceEpoch();
        HistoryStore store(path, clock);
        EXPECT_TRUE(store.isAvailable());
        const QString aside = store.movedAsidePath();
        EXPECT_TRUE(dated.match(QFileInfo(aside).fileName()).hasMatch()) << aside.toStdString();
        EXPECT_EQ(QFileInfo(aside).fileName(), QStringLiteral("history.sqlite.damaged-20260309-070504"))
            << "dated by the game's clock, in local time";
        // The file set aside has to be the damaged one byte for byte, so nothing may be written to
        // it before it is moved.
        EXPECT_EQ(readBytes(aside), original);
        EXPECT_TRUE(store.questionStats().isEmpty());
        EXPECT_TRUE(store.record(entry(Dec16, builtin(1), AnswerResult::Right)));
        EXPECT_EQ(store.gameAnswers(1).size(), 1);
    }
}

// Another program's file of the same name is known by its tables, not by its version alone,
// before anything is written to it, and is set aside exactly as it was.
TEST(HistoryStore, AnotherProgramsFileIsMovedAsideUnchangedAndAFreshOneMade) {
    struct Case {
        const char* name;
        QStringList statements;
        bool logLeftBeside = false; // copied while its program had it open: a crash's leftovers
    };
    QStringList gamesTableAtVersion0;
    // The game's own statements without the one that sets user_version, which leaves the file at
    // 0. The table alone is therefore not enough to make a file the game's.
    for (const char* statement : Version1Schema)
        gamesTableAtVersion0 << QLatin1String(statement);
    const Case cases[] = {
        {"version 0 with an answers table of its own",
         {QStringLiteral("CREATE TABLE answers (id INTEGER PRIMARY KEY, question TEXT, answer TEXT)"),
          QStringLiteral("INSERT INTO answers (question, answer) VALUES ('2+2', '4'), ('sky', 'blue')")}},
        {"version 0 with the game's table, as no game ever left it", gamesTableAtVersion0},
        {"version 0 with other tables",
         {QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)"),
          QStringLiteral("CREATE INDEX notes_by_body ON notes (body)"),
          QStringLiteral("INSERT INTO notes (body) VALUES ('milk'), ('eggs')")}},
        {"version 1 with an answers table of another shape",
         {QStringLiteral("CREATE TABLE answers (id INTEGER PRIMARY KEY, answered_at INTEGER, said TEXT)"),
          QStringLiteral("INSERT INTO answers (answered_at, said) VALUES (1, 'yes')"),
          QStringLiteral("PRAGMA user_version = 1")}},
        {"version 2 with an answers view",
         {QStringLiteral("CREATE TABLE said (x)"),
          QStringLiteral("CREATE VIEW answers AS SELECT x FROM said"),
          QStringLiteral("PRAGMA user_version = 2")}},
        {"version 0 in WAL mode, with its log not yet folded in",
         {QStringLiteral("PRAGMA journal_mode = WAL"),
          QStringLiteral("CREATE TABLE answers (q TEXT, a TEXT)"),
          QStringLiteral("INSERT INTO answers VALUES ('2+2', '4')")},
         true},
    };
    const QRegularExpression dated(QStringLiteral("^history\\.sqlite\\.damaged-\\d{8}-\\d{6}$"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = historyPath(dir.path());
        {
            // For the case with a log, the file is made in another folder and copied from there
            // while its connection is still open. Closing it would fold the log in and delete it,
            // and the case would lose its point.
            QTemporaryDir elsewhere;
            const QString made = elsewhere.filePath(QStringLiteral("theirs.sqlite"));
            OtherConnection theirs(c.logLeftBeside ? made : path);
            for (const QString& statement : c.statements)
                ASSERT_TRUE(theirs.exec(statement)) << statement.toStdString();
            if (c.logLeftBeside) {
                // Guards the set-up: with an empty log the copy would be complete by itself, and
                // the test would not show whether the log is moved along with the file.
                ASSERT_GT(QFileInfo(made + QStringLiteral("-wal")).size(), 0);
                for (const QString& suffix : {QString(), QStringLiteral("-wal")})
                    ASSERT_TRUE(QFile::copy(made + suffix, path + suffix));
            }
        }
        // The key is what follows "history.sqlite" in the name: empty for the file itself, "-wal"
        // for its log. Added to the path of the file moved aside, it gives the place where each
        // part is expected.
        QMap<QString, QByteArray> before; // by the name's end after history.sqlite
        for (const QString& name : filesIn(dir.path()))
            before[name.mid(HistoryStore::fileName().size())] = readBytes(dir.filePath(name));
        // One file, or two with the log. Without this check an empty map would let the byte
        // comparison below pass without comparing anything.
        ASSERT_EQ(before.size(), c.logLeftBeside ? 2 : 1);

        {
            HistoryStore store(path);
            EXPECT_TRUE(store.isAvailable());
            const QString aside = store.movedAsidePath();
            EXPECT_TRUE(dated.match(QFileInfo(aside).fileName()).hasMatch()) << aside.toStdString();
            // A log belongs to its database by name, so it has to move under the new name too.
            // Left in place, it would lie beside the fresh file, and the old one would lack the
            // rows that are only in its log.
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                EXPECT_EQ(readBytes(aside + it.key()), it.value()) << it.key().toStdString();
            EXPECT_TRUE(store.allAnswers().isEmpty());
            EXPECT_TRUE(store.record(entry(Dec16, builtin(1), AnswerResult::Right)));
            EXPECT_EQ(store.allAnswers().size(), 1);
        }
        OtherConnection fresh(path);
        EXPECT_EQ(fresh.value(QStringLiteral("PRAGMA user_version")).toInt(), HistoryStore::SchemaVersion);
        EXPECT_EQ(fresh.value(QStringLiteral("SELECT count(*) FROM answers")).toInt(), 1);
    }
}

TEST(HistoryStore, AnswersWrittenWhileAnotherHoldsTheFileAreKeptAndWrittenLater) {
    QTemporaryDir dir;
    const QString path = historyPath(dir.path());
    HistoryStore store(path);
    ASSERT_TRUE(store.record(entry(Dec16, builtin(1), AnswerResult::Right)));
    // Held by a pointer so that the connection can be closed in the middle of the test, before the
    // store tries again.
    auto other = std::make_unique<OtherConnection>(path);
    ASSERT_TRUE(other->exec(QStringLiteral("BEGIN EXCLUSIVE")));
    // False means that the answer is not in the file yet, not that it is lost: the store holds on
    // to it and tries again with a later answer. The same goes for the third one below.
    EXPECT_FALSE(store.record(entry(Dec16 + 1, builtin(2), AnswerResult::Wrong)));
    EXPECT_FALSE(store.isAvailable());
    EXPECT_EQ(store.takeUnavailableNotice(), HistoryStore::unavailableMessage());
    EXPECT_FALSE(store.record(entry(Dec16 + 2, builtin(3), AnswerResult::Skipped)));
    ASSERT_TRUE(other->exec(QStringLiteral("COMMIT")));
    other.reset();
    // The first record() after the hold has ended writes the waiting answers before its own. The
    // numbers therefore come out as 1, 2, 3, 4, and true stands for the whole queue being in the
    // file.
    EXPECT_TRUE(store.record(entry(Dec16 + 3, builtin(4), AnswerResult::TimedOut)));
    EXPECT_TRUE(store.isAvailable());
    QList<int> numbers;
    for (const AnswerEntry& a : store.gameAnswers(1))
        numbers << a.question.builtinNo;
    EXPECT_EQ(numbers, (QList<int>{1, 2, 3, 4}));
}

TEST(HistoryStore, AFileLockedByAnotherAtOpeningIsNeitherUsedNorMovedAside) {
    QTemporaryDir dir;
    const QString path = historyPath(dir.path());
    OtherConnection other(path);
    // This file is not in WAL mode, so an exclusive transaction keeps readers out as well. The
    // store cannot even read the version or the tables, and that must not be taken for damage: the
    // file may be a good history that is merely busy.
    ASSERT_TRUE(other.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")));
    ASSERT_TRUE(other.exec(QStringLiteral("CREATE TABLE theirs (x)")));
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    ASSERT_TRUE(other.exec(QStringLiteral("INSERT INTO theirs VALUES (1)")));
    HistoryStore store(path);
    EXPECT_FALSE(store.isAvailable());
    EXPECT_TRUE(store.movedAsidePath().isEmpty());
    EXPECT_FALSE(store.record(entry(Dec16, builtin(1), AnswerResult::Right)));
    // The folder is searched as well as the store's own word taken, so a file moved without being
    // reported would show.
    EXPECT_EQ(filesIn(dir.path()).filter(QStringLiteral("damaged")), QStringList());
}

TEST(HistoryStore, AnswersGivenWhileAnotherProgramHoldsTheFileAreWrittenOnceItLetsGo) {
    struct Case {
        const char* name;
        const char* journal;    // the file's journal mode when the other program takes hold
        bool heldAtFirstAnswer; // or only once the store has opened the file
        int answersAfter;       // given after it lets go, before the close
    };
    const Case cases[] = {
        {"WAL, held after the first answer, closed at once", "wal", false, 0},
        {"WAL, held at the first answer, closed at once", "wal", true, 0},
        {"DELETE, held at the first answer, closed at once", "delete", true, 0},
        {"DELETE, held at the first answer, answered on", "delete", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = historyPath(dir.path());
        // The temporary store is destroyed at the end of this statement, which closes the file.
        // The change to another journal mode two statements on needs that, since SQLite does not
        // leave WAL mode while another connection is open.
        ASSERT_TRUE(HistoryStore(path).isAvailable()); // the game's file, made in an earlier session
        OtherProgram other(path);
        ASSERT_TRUE(other.run(QStringLiteral("PRAGMA journal_mode = %1").arg(QLatin1String(c.journal))));
        QList<AnswerEntry> given;
        {
            HistoryStore store(path);
            // Makes the next answer and notes it in the list of what was given, whether or not the
            // store could write it. Times are a second apart and numbers count up from 1, so a
            // lost, doubled or misplaced answer shows in the final comparison.
            const auto answer = [&] {
                const int n = static_cast<int>(given.size());
                given << entry(Dec16 + 1000 * n, builtin(n + 1),
                               n % 2 ? AnswerResult::Wrong : AnswerResult::Right);
                return store.record(given.last());
            };
            // Answering before the hold makes the store open the file first. In the other cases it
            // meets the hold while opening, with no connection of its own yet.
            if (!c.heldAtFirstAnswer) {
                ASSERT_TRUE(answer());
            }
            ASSERT_TRUE(other.run(QStringLiteral("BEGIN EXCLUSIVE")));
            for (int i = 0; i < 4; ++i)
                EXPECT_FALSE(answer());
            ASSERT_TRUE(other.run(QStringLiteral("COMMIT")));
            // In three of the cases this loop does nothing, so the end of the scope, where the
            // store is destroyed, is the last chance to write the four answers that were held
            // back.
            for (int i = 0; i < c.answersAfter; ++i)
                EXPECT_TRUE(answer());
        }
        // Read through a new store, so it is the file that counts. The first case expects 1 + 4
        // answers, the next two 4, and the last one 4 + 3.
        EXPECT_EQ(HistoryStore(path).allAnswers(), given);
    }
}

TEST(HistoryStore, AFlushWaitsForAHoldToEndButNoLongerThanItIsGiven) {
    QTemporaryDir dir;
    const QString path = historyPath(dir.path());
    HistoryStore store(path);
    ASSERT_TRUE(store.record(entry(Dec16, builtin(1), AnswerResult::Right)));
    OtherProgram other(path);
    ASSERT_TRUE(other.run(QStringLiteral("BEGIN EXCLUSIVE")));
    EXPECT_FALSE(store.record(entry(Dec16 + 1, builtin(2), AnswerResult::Wrong)));
    // The hold goes on, so the flush gives up after its 50 milliseconds and says so. The answer
    // has to stay with the store for the longer flush below.
    EXPECT_FALSE(store.flush(50));
    // Let go while the flush waits.
    other.send(QStringLiteral("sleep 200"));
    // Both lines are sent without waiting for their replies. The helper is thus still in its pause
    // when the flush below begins, and the COMMIT comes while the flush waits.
    other.send(QStringLiteral("COMMIT"));
    EXPECT_TRUE(store.flush(60'000));
    // Collects the replies still owed for the pause and the COMMIT, then its own. Its success
    // shows that the helper came through both and still answers.
    EXPECT_TRUE(other.run(QStringLiteral("SELECT 1")));
    OtherConnection reader(path);
    // Counted over a second connection while the store is still open, so it is the flush that
    // wrote the answer and not the closing.
    EXPECT_EQ(reader.value(QStringLiteral("SELECT count(*) FROM answers")).toInt(), 2);
}

// Found to be another program's only once that program lets go: the answers given meanwhile go
// to the fresh history.
TEST(HistoryStore, AFileHeldAtOpeningThatIsNotTheGamesIsMovedAsideOnceLetGoKeepingTheAnswers) {
    QTemporaryDir dir;
    const QString path = historyPath(dir.path());
    OtherProgram other(path);
    ASSERT_TRUE(other.run(QStringLiteral("CREATE TABLE answers (q TEXT, a TEXT)")));
    ASSERT_TRUE(other.run(QStringLiteral("INSERT INTO answers VALUES ('2+2', '4')")));
    ASSERT_TRUE(other.run(QStringLiteral("BEGIN EXCLUSIVE")));
    // Read while the hold lasts but with nothing changed inside the transaction, so the COMMIT
    // below leaves these bytes as they are. The locks belong to the other process, so opening and
    // closing the file here does not disturb them.
    const QByteArray theirs = readBytes(path);
    const AnswerEntry answers[] = {entry(Dec16, builtin(1), AnswerResult::Right),
                                   entry(Dec16 + 1000, builtin(2), AnswerResult::Skipped),
                                   entry(Dec16 + 2000, builtin(3), AnswerResult::Wrong)};
    HistoryStore store(path);
    EXPECT_FALSE(store.record(answers[0]));
    EXPECT_FALSE(store.record(answers[1]));
    // While the file cannot be read, there is no telling whose it is, so it has to stay where it
    // is.
    EXPECT_TRUE(store.movedAsidePath().isEmpty());
    ASSERT_TRUE(other.run(QStringLiteral("COMMIT")));
    // One call does it all: it finds the file free, sees that the table is not the game's, moves
    // the file aside, makes a new one and writes the two waiting answers before this one.
    EXPECT_TRUE(store.record(answers[2]));
    EXPECT_EQ(readBytes(store.movedAsidePath()), theirs);
    EXPECT_EQ(store.allAnswers(), QList<AnswerEntry>(std::begin(answers), std::end(answers)));
}

// A write that failed after it began may yet have reached the file, as a commit whose answer was
// lost can have: what reached it is not written again, and what did not is not lost.
TEST(HistoryStore, AnEntryWhoseWriteEndedUnseenIsInTheFileOnce) {
    for (const bool reached : {true, false}) {
        SCOPED_TRACE(reached ? "it reached the file" : "it did not");
        QTemporaryDir dir;
        const QString path = historyPath(dir.path());
        HistoryStore store(path);
        const AnswerEntry answers[] = {entry(Dec16, builtin(1), AnswerResult::Right),
                                       entry(Dec16 + 1000, builtin(2), AnswerResult::Wrong, 1, 1, 4.25, 2),
                                       entry(Dec16 + 2000, builtin(3), AnswerResult::Right)};
        ASSERT_TRUE(store.record(answers[0]));
        OtherConnection other(path);
        // Every write now fails once it has begun.
        ASSERT_TRUE(other.exec(QStringLiteral(
            "CREATE TRIGGER fails BEFORE INSERT ON answers BEGIN SELECT abs(-9223372036854775808); END")));
        // The trigger asks for the absolute value of the smallest 64-bit integer, which SQLite
        // answers with an overflow error. The INSERT is thus accepted and fails while it runs,
        // unlike a write refused at the start because the file is busy.
        EXPECT_FALSE(store.record(answers[1]));
        ASSERT_TRUE(other.exec(QStringLiteral("DROP TRIGGER fails")));
        // Plays the commit whose answer was lost by putting the same answer into the file behind
        // the store's back. The next record() has to find it there and write the third answer
        // only; when it is not there, it has to write both.
        if (reached) insertAsVersion1(other, answers[1]);
        EXPECT_TRUE(store.record(answers[2]));
        EXPECT_EQ(store.allAnswers(), QList<AnswerEntry>(std::begin(answers), std::end(answers)));
    }
}

TEST(HistoryStore, AVersion1FileIsMigratedInPlaceKeepingEveryAnswer) {
    QTemporaryDir dir;
    const QString path = historyPath(dir.path());
    writeVersion1File(path);
    {
        HistoryStore store(path);
        ASSERT_TRUE(store.isAvailable());
        EXPECT_TRUE(store.movedAsidePath().isEmpty());
        // Every old row as it was: a game's answer whose time given is unknown.
        EXPECT_EQ(store.allAnswers(), QList<AnswerEntry>(std::begin(Version1Answers), std::end(Version1Answers)));
        EXPECT_EQ(store.gameAnswers(500).size(), 3);
        EXPECT_TRUE(store.record(reviewed(entry(Dec16 + 2 * Day, builtin(40), AnswerResult::Right, -7), 20)));
        EXPECT_TRUE(store.record(entry(Dec16 + 3 * Day, builtin(41), AnswerResult::Wrong, 1000)));
    }
    // One file and nothing beside it: the old one was not set aside as a copy, and the log is gone
    // since the store was closed.
    EXPECT_EQ(filesIn(dir.path()), QStringList{HistoryStore::fileName()});
    {
        OtherConnection other(path);
        EXPECT_EQ(other.value(QStringLiteral("PRAGMA user_version")).toInt(), HistoryStore::SchemaVersion);
        // Version 1 had two indexes, by game and by time, so the migrated file has one more.
        EXPECT_EQ(other.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'")).toInt(), 3);
    }
    // Opened again, it is not migrated a second time.
    HistoryStore store(path);
    const QList<AnswerEntry> all = store.allAnswers();
    // The four old answers and the two recorded after the migration. Their times lie two and three
    // days after Dec16, so they come last.
    ASSERT_EQ(all.size(), 6);
    EXPECT_EQ(all[0], Version1Answers[0]);
    EXPECT_EQ(all[4], reviewed(entry(Dec16 + 2 * Day, builtin(40), AnswerResult::Right, -7), 20));
    EXPECT_EQ(all[5], entry(Dec16 + 3 * Day, builtin(41), AnswerResult::Wrong, 1000));
    // Six answers to four questions: 12 and 40 were each answered twice, the player's question and
    // 41 once.
    EXPECT_EQ(store.questionStats().size(), 4);
}

TEST(HistoryStore, AVersion2FileIsRebuiltKeepingEveryRowAndIdAndTakesPracticeAnswers) {
    QTemporaryDir dir;
    const QString path = copyOfVersion2File(dir.path());
    // Taken before a store touches the file, as the measure for the rows after the migration. The
    // size check that follows keeps an unreadable file from passing as an empty list.
    const QStringList before = rowsOf(path);
    ASSERT_EQ(before.size(), 6);
    {
        OtherConnection other(path);
        ASSERT_EQ(other.value(QStringLiteral("PRAGMA user_version")).toInt(), 2);
    }
    const AnswerEntry practised = [] {
        AnswerEntry e = entry(Dec16, builtin(4), AnswerResult::Right, -Dec16, 1, 7.5);
        e.source = AnswerSource::Practice;
        e.secondsGiven = 25;
        return e;
    }();
    {
        HistoryStore store(path);
        ASSERT_TRUE(store.isAvailable());
        EXPECT_TRUE(store.movedAsidePath().isEmpty());
        const QList<AnswerEntry> all = store.allAnswers();
        ASSERT_EQ(all.size(), 6);
        QList<AnswerSource> sources;
        for (const AnswerEntry& a : all)
            sources << a.source;
        EXPECT_EQ(sources,
                  QList<AnswerSource>({AnswerSource::Game, AnswerSource::Game, AnswerSource::Game,
                                       AnswerSource::Game, AnswerSource::Review, AnswerSource::Review}));
        EXPECT_EQ(all[1].question, players("猿も木から落ちる", "さるもきからおちる"));
        // The file has NULL here, which reads back as 0. The migration must not put a guess in its
        // place.
        EXPECT_EQ(all[3].secondsGiven, 0) << "a time given that was not known stays unknown";
        EXPECT_TRUE(store.record(practised));
    }
    EXPECT_EQ(filesIn(dir.path()), QStringList{HistoryStore::fileName()});
    const QStringList after = rowsOf(path);
    ASSERT_EQ(after.size(), 7);
    EXPECT_EQ(after.mid(0, 6), before) << "every row kept with its id";
    // The new row takes the id after the six old ones. A rebuilding that gave out new ids or left
    // gaps would show here or in the comparison above.
    EXPECT_TRUE(after[6].startsWith(QStringLiteral("7|"))) << after[6].toStdString();
    EXPECT_TRUE(after[6].contains(QStringLiteral("|practice|"))) << after[6].toStdString();
    {
        OtherConnection other(path);
        EXPECT_EQ(other.value(QStringLiteral("PRAGMA user_version")).toInt(), HistoryStore::SchemaVersion);
        // Names the tables the file ends up with. A table used to carry the rows over and then
        // forgotten would appear in this list.
        EXPECT_EQ(
            other.value(QStringLiteral("SELECT group_concat(name) FROM sqlite_master WHERE type = 'table'"))
                .toString(),
            QStringLiteral("answers,fitted_weights"))
            << "nothing of the rebuilding is left";
    }
    // Opened again, it is not migrated a second time, and the practice answer reads back.
    HistoryStore store(path);
    const QList<AnswerEntry> all = store.allAnswers();
    ASSERT_EQ(all.size(), 7);
    EXPECT_EQ(all[6], practised);
    EXPECT_EQ(store.gameAnswers(-Dec16), QList<AnswerEntry>{practised});
}

TEST(HistoryStore, AVersion2FileWhoseRowsTheRebuiltTableRefusesIsMovedAsideWhole) {
    // Another program's rows under the game's name and version, with a source the game never
    // wrote: the rebuilt table refuses the row, and the whole migration is undone.
    QTemporaryDir dir;
    const QString path = historyPath(dir.path());
    {
        OtherConnection other(path);
        ASSERT_TRUE(other.exec(QStringLiteral(
            "CREATE TABLE answers (id INTEGER PRIMARY KEY, answered_at INTEGER NOT NULL,"
            " game_id INTEGER NOT NULL, builtin_no INTEGER, written TEXT, reading TEXT, result TEXT NOT NULL,"
            " hints INTEGER NOT NULL, seconds REAL NOT NULL, stage INTEGER NOT NULL,"
            " source TEXT NOT NULL DEFAULT 'game', seconds_given REAL)")));
        // The first row would pass the checks of the rebuilt table; the second has the source
        // 'quiz' and does not. One refused row is enough to undo the work on the whole file, so
        // the good row must not end up in the fresh history either.
        ASSERT_TRUE(other.exec(QStringLiteral(
            "INSERT INTO answers (answered_at, game_id, builtin_no, result, hints, seconds, stage, source)"
            " VALUES (1, 1, 3, 'right', 0, 2.0, 1, 'game'), (2, 1, 4, 'right', 0, 2.0, 1, 'quiz')")));
        ASSERT_TRUE(other.exec(QStringLiteral("PRAGMA user_version = 2")));
    }
    const QStringList before = rowsOf(path);
    HistoryStore store(path);
    ASSERT_TRUE(store.isAvailable());
    const QString aside = store.movedAsidePath();
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_TRUE(store.allAnswers().isEmpty());
    // The file set aside has to be as it was before the attempt: the same rows and, below, still
    // version 2 with its one table. That holds only if the migration is a single transaction that
    // is rolled back before the file is moved.
    EXPECT_EQ(rowsOf(aside), before);
    OtherConnection old(aside);
    EXPECT_EQ(old.value(QStringLiteral("PRAGMA user_version")).toInt(), 2);
    EXPECT_EQ(old.value(QStringLiteral("SELECT group_concat(name) FROM sqlite_master WHERE type = 'table'"))
                  .toString(),
              QStringLiteral("answers"));
}

// What the checks refuse must not depend on whether the file was made new or migrated.
TEST(HistoryStore, AMigratedFileHasTheColumnsAndChecksOfANewOne) {
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("made.sqlite"));
    const QString migrated = dir.filePath(QStringLiteral("migrated.sqlite"));
    writeVersion1File(migrated);
    QTemporaryDir dir2;
    const QString migrated2 = copyOfVersion2File(dir2.path());
    QTemporaryDir dir3;
    const QString migrated3 = copyOfVersion3File(dir3.path());
    // Each store is a temporary that opens its file, makes or migrates it and closes it again at
    // once, so the comparisons below read finished files.
    for (const QString& path : {made, migrated, migrated2, migrated3})
        ASSERT_TRUE(HistoryStore(path).isAvailable());
    for (const QString& path : {migrated, migrated2, migrated3}) {
        EXPECT_EQ(columnsOf(path), columnsOf(made));
        EXPECT_EQ(columnsOf(path, QStringLiteral("fitted_weights")),
                  columnsOf(made, QStringLiteral("fitted_weights")));
        EXPECT_EQ(indexesOf(path), indexesOf(made));
    }
    // Needed beside the comparison above: had none of the files a fitted_weights table, empty
    // lists would have matched each other.
    EXPECT_EQ(columnsOf(made, QStringLiteral("fitted_weights")).size(), 8);
    EXPECT_TRUE(columnsOf(made).contains(QStringLiteral("source TEXT 1 'game' 0")));

    struct Case {
        const char* values; // source, seconds_given
        bool accepted;
    };
    // The accepted ones show the three sources and a time given that is NULL or above 0. Refused
    // are another case, an unknown word, a missing source, and a time of 0 or less: an unknown
    // time has to be NULL in the file, although it reads back as 0.
    const Case cases[] = {
        {"'game', NULL", true},    {"'review', 12.5", true}, {"'practice', 20", true},
        {"'Review', NULL", false}, {"'quiz', NULL", false},  {"NULL, NULL", false},
        {"'game', 0", false},      {"'review', -3", false},
    };
    for (const QString& path : {made, migrated, migrated2, migrated3}) {
        OtherConnection other(path);
        for (const Case& c : cases) {
            SCOPED_TRACE(QFileInfo(path).fileName().toStdString() + ": " + c.values);
            // The result of exec() is itself what is tested: false is right where the checks
            // should refuse the row. The accepted rows stay in the file, which does not disturb
            // the later cases, as each INSERT stands alone.
            EXPECT_EQ(other.exec(QStringLiteral("INSERT INTO answers (answered_at, game_id, builtin_no, result,"
                                                " hints, seconds, stage, source, seconds_given)"
                                                " VALUES (1, 1, 1, 'right', 0, 1.0, 1, %1)")
                                     .arg(QLatin1String(c.values))),
                      c.accepted);
        }
    }
}

TEST(HistoryStore, AVersion3FileGainsTheFitTableKeepingEveryRowAndId) {
    QTemporaryDir dir;
    const QString path = copyOfVersion3File(dir.path());
    const QStringList before = rowsOf(path);
    ASSERT_EQ(before.size(), 8);
    {
        OtherConnection other(path);
        ASSERT_EQ(other.value(QStringLiteral("PRAGMA user_version")).toInt(), 3);
    }
    const StoredFit fit{{0.5, 1.25, 2,    9,   6.4, 0.8, 3,    0.001, 1.9,  0.17, 0.8,
                         1.5, 0.06, 0.26, 1.6, 0.6, 1.9, 0.54, 0.09,  0.07, 0.3},
                        Dec16 + 3 * Day,
                        40,
                        0.31,
                        0.35,
                        QStringLiteral("all"),
                        40};
    {
        HistoryStore store(path);
        ASSERT_TRUE(store.isAvailable());
        EXPECT_TRUE(store.movedAsidePath().isEmpty());
        const QList<AnswerEntry> all = store.allAnswers();
        ASSERT_EQ(all.size(), 8);
        QList<AnswerSource> sources;
        for (const AnswerEntry& a : all)
            sources << a.source;
        EXPECT_EQ(sources,
                  QList<AnswerSource>({AnswerSource::Game, AnswerSource::Game, AnswerSource::Game,
                                       AnswerSource::Game, AnswerSource::Review, AnswerSource::Review,
                                       AnswerSource::Practice, AnswerSource::Practice}));
        EXPECT_EQ(all[6].question, players("猿も木から落ちる", "さるもきからおちる"));
        EXPECT_EQ(all[3].secondsGiven, 0);
        // The migration makes the table but puts no row in it, so a caller can tell "not fitted
        // yet" from a fit that was stored.
        EXPECT_FALSE(store.storedFit()) << "an older file has no fit: the defaults";
        EXPECT_TRUE(store.storeFit(fit));
    }
    EXPECT_EQ(filesIn(dir.path()), QStringList{HistoryStore::fileName()});
    // Checked after a fit was stored too, so neither the new table nor writing to it may touch the
    // answers.
    EXPECT_EQ(rowsOf(path), before) << "every row kept with its id";
    {
        OtherConnection other(path);
        // The number is written out here, unlike in the tests that use SchemaVersion, so a change
        // of the schema version has to be made here as well.
        EXPECT_EQ(other.value(QStringLiteral("PRAGMA user_version")).toInt(), 4);
    }
    // Opened again, it is not migrated a second time, and the fit reads back as it was written.
    HistoryStore store(path);
    const std::optional<StoredFit> read = store.storedFit();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->weights, fit.weights);
    EXPECT_EQ(std::tie(read->fittedAtMs, read->itemCount, read->heldOutLoss, read->replacedLoss, read->scope,
                       read->triedItemCount),
              std::tie(fit.fittedAtMs, fit.itemCount, fit.heldOutLoss, fit.replacedLoss, fit.scope,
                       fit.triedItemCount));
    EXPECT_EQ(store.allAnswers().size(), 8);
}

// A fit is one row that a newer one replaces; its weights come back to the last bit, and a row
// taken away, or text that is not numbers, is read as no weights.
TEST(HistoryStore, AStoredFitIsReplacedReadBackExactlyAndForgotten) {
    QTemporaryDir dir;
    const QString path = historyPath(dir.path());
    HistoryStore store(path);
    EXPECT_FALSE(store.storedFit());
    // The check on the disk shows that neither making the store nor reading a fit creates the
    // file; the storeFit() below is what does.
    EXPECT_FALSE(QFileInfo::exists(path)) << "asking for a fit makes no file";
    StoredFit fit;
    // Values that short decimal text would spoil: 0.1 + 0.2 is not quite 0.3, a third has no
    // finite form, and 1e-300 is very small. The weights are stored as text, so they come back
    // equal only if it has enough digits, up to 17 for a double.
    fit.weights = {0.1 + 0.2, 1.0 / 3, 8.2956, -0.5, 1e-300};
    fit.itemCount = 12;
    ASSERT_TRUE(store.storeFit(fit));
    fit.weights[0] = 2.0 / 3;
    fit.itemCount = 20;
    ASSERT_TRUE(store.storeFit(fit));
    std::optional<StoredFit> read = store.storedFit();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->weights, fit.weights);
    EXPECT_EQ(read->itemCount, 20);

    // A fit that kept the defaults notes its attempt with no weights at all.
    fit.weights.clear();
    ASSERT_TRUE(store.storeFit(fit));
    ASSERT_TRUE(store.storedFit());
    // The row exists but has no weights. That differs from no row at all: the attempt and its
    // counts are still known, while the weights to use are the defaults.
    EXPECT_TRUE(store.storedFit()->weights.isEmpty());
    {
        OtherConnection other(path);
        // Three fits were stored by now, and each took the place of the one before.
        EXPECT_EQ(other.value(QStringLiteral("SELECT count(*) FROM fitted_weights")).toInt(), 1);
        EXPECT_TRUE(other.exec(QStringLiteral("UPDATE fitted_weights SET weights = '0.5 1.2 zwei 3'")));
    }
    read = store.storedFit();
    ASSERT_TRUE(read);
    // One word that is not a number makes the whole list void. The good numbers around it are not
    // used, since weights go by their place and a shorter list would shift them. The other columns
    // of the row still read back.
    EXPECT_TRUE(read->weights.isEmpty());
    EXPECT_EQ(read->triedItemCount, fit.triedItemCount);

    // Forgetting takes the row away, so the store is back where it was before the first fit, not
    // at a fit with empty weights.
    ASSERT_TRUE(store.forgetFit());
    EXPECT_FALSE(store.storedFit());
}

TEST(HistoryStore, AVersion1FileThatCannotBeMigratedIsMovedAsideAndAFreshOneMade) {
    struct Case {
        const char* name;
        const char* table;
        int rows; // answers it holds, kept in the file moved aside
    };
    const Case cases[] = {
        {"its answers have no stage",
         "CREATE TABLE answers (id INTEGER PRIMARY KEY, answered_at INTEGER NOT NULL, game_id INTEGER NOT NULL,"
         " builtin_no INTEGER, written TEXT, reading TEXT, result TEXT NOT NULL, hints INTEGER NOT NULL,"
         " seconds REAL NOT NULL)",
         2},
        {"it has no answers table", "CREATE TABLE notes (x)", 0},
        // The first new column is added before the second fails: the file must not keep it.
        {"its answers already have the time given",
         "CREATE TABLE answers (id INTEGER PRIMARY KEY, answered_at INTEGER NOT NULL, game_id INTEGER NOT NULL,"
         " builtin_no INTEGER, written TEXT, reading TEXT, result TEXT NOT NULL, hints INTEGER NOT NULL,"
         " seconds REAL NOT NULL, stage INTEGER, seconds_given REAL)",
         2},
    };
    const QRegularExpression dated(QStringLiteral("^history\\.sqlite\\.damaged-\\d{8}-\\d{6}$"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = historyPath(dir.path());
        {
            OtherConnection other(path);
            ASSERT_TRUE(other.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
            ASSERT_TRUE(other.exec(QLatin1String(c.table)));
            ASSERT_TRUE(other.exec(QStringLiteral("PRAGMA user_version=1")));
            // Names no stage, because the first table has none and the third allows it to be NULL.
            // The case without an answers table has 0 rows, so this does not run for it.
            for (int i = 0; i < c.rows; ++i)
                ASSERT_TRUE(other.exec(QStringLiteral("INSERT INTO answers (answered_at, game_id, builtin_no,"
                                                      " result, hints, seconds) VALUES (%1, 3, 5, 'right', 0, 2.0)")
                                           .arg(Dec16 + i)));
        }
        HistoryStore store(path);
        ASSERT_TRUE(store.isAvailable());
        const QString aside = store.movedAsidePath();
        EXPECT_TRUE(dated.match(QFileInfo(aside).fileName()).hasMatch()) << aside.toStdString();
        EXPECT_TRUE(store.allAnswers().isEmpty());
        EXPECT_TRUE(store.record(entry(Dec16, builtin(1), AnswerResult::Right)));
        EXPECT_EQ(store.allAnswers().size(), 1);
        // Exactly one name contains the mark, so the file was moved once and no log was left
        // beside it under the new name.
        EXPECT_EQ(filesIn(dir.path()).filter(QStringLiteral("damaged-")).size(), 1);
        {
            OtherConnection fresh(path);
            EXPECT_EQ(fresh.value(QStringLiteral("PRAGMA user_version")).toInt(),
                      HistoryStore::SchemaVersion);
        }
        // The old file is whole and untouched by the migration that failed.
        OtherConnection old(aside);
        EXPECT_EQ(old.value(QStringLiteral("PRAGMA user_version")).toInt(), 1);
        // The column the migration adds first must be gone again. In the case whose second new
        // column is already there, the first has been added by the time the error comes, so a
        // count of 0 shows that the change was rolled back.
        EXPECT_EQ(old.value(QStringLiteral("SELECT count(*) FROM pragma_table_info('answers')"
                                           " WHERE name = 'source'"))
                      .toInt(),
                  0);
        // The file without an answers table has nothing to count: the query would fail there.
        if (c.rows > 0) {
            EXPECT_EQ(old.value(QStringLiteral("SELECT count(*) FROM answers")).toInt(), c.rows);
        }
    }
}

TEST(HistoryStore, WhereAnAnswerCameFromAndItsTimeGivenReadBack) {
    QTemporaryDir dir;
    const QString path = historyPath(dir.path());
    const QuestionKey kaeru = players("蛙の子は蛙", "かえるのこはかえる");
    struct Case {
        AnswerEntry written;
        AnswerEntry read; // what comes back, when not the same
    };
    const Case cases[] = {
        {entry(Dec16, builtin(3), AnswerResult::Right, 10), {}},
        {reviewed(entry(Dec16 + 1, builtin(3), AnswerResult::Wrong, -20, 1, 8), 15), {}},
        {reviewed(entry(Dec16 + 2, kaeru, AnswerResult::Skipped, -20), 0), {}},
        {[&] {
             // A game's answer can have a time given as well. It is set by hand here because
             // entry() leaves it out and reviewed() would change the source.
             AnswerEntry e = entry(Dec16 + 3, kaeru, AnswerResult::TimedOut, 10, 0, 45, 2);
             e.secondsGiven = 45;
             return e;
         }(),
         {}},
        // A time given below zero means nothing: it is kept as unknown.
        {reviewed(entry(Dec16 + 4, builtin(4), AnswerResult::Right, -20), -2),
         reviewed(entry(Dec16 + 4, builtin(4), AnswerResult::Right, -20), 0)},
    };
    {
        HistoryStore store(path);
        for (const Case& c : cases)
            ASSERT_TRUE(store.record(c.written));
    }
    HistoryStore store(path);
    const QList<AnswerEntry> all = store.allAnswers();
    ASSERT_EQ(all.size(), std::size(cases));
    QList<AnswerEntry> review;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // An empty `read` has the time 0, which none of the written answers has, so it serves as
        // the mark for "comes back as written". Only the case with a time given of -2 has an
        // expectation of its own.
        const AnswerEntry want = cases[i].read.answeredAtMs ? cases[i].read : cases[i].written;
        EXPECT_EQ(all[i], want);
        if (want.source == AnswerSource::Review) review << want;
    }
    EXPECT_EQ(store.gameAnswers(-20), review);
    EXPECT_EQ(store.gameAnswers(10).size(), 2);
    OtherConnection other(path);
    // Three of the five have no known time given: the first, which was left at its default, the
    // skipped one with 0, and the one with -2. They are stored as NULL, as the table's check
    // refuses 0 and less.
    EXPECT_EQ(other.value(QStringLiteral("SELECT count(*) FROM answers WHERE seconds_given IS NULL")).toInt(), 3);
}

TEST(HistoryStore, AllAnswersComeInTheOrderOfTheirTimeNotOfTheirWriting) {
    QTemporaryDir dir;
    HistoryStore store(historyPath(dir.path()));
    // The clock was set back an hour between the second and third answers; two share a moment.
    const AnswerEntry written[] = {
        entry(Dec16 + 3'600'000, builtin(1), AnswerResult::Right, 1),
        entry(Dec16 + 3'600'500, builtin(2), AnswerResult::Wrong, 1),
        reviewed(entry(Dec16, builtin(3), AnswerResult::Right, -2), 10),
        entry(Dec16 + 3'600'000, builtin(4), AnswerResult::Skipped, 3),
        entry(Dec16 + 1, builtin(5), AnswerResult::TimedOut, 3),
    };
    for (const AnswerEntry& e : written)
        ASSERT_TRUE(store.record(e));
    // By time, these are Dec16, Dec16 + 1, the two at Dec16 + 3,600,000, then the one half a
    // second after them. The two that share a moment keep the order in which they were written,
    // number 1 before number 4.
    EXPECT_EQ(store.allAnswers(),
              (QList<AnswerEntry>{written[2], written[4], written[0], written[3], written[1]}));
}

TEST(HistoryStore, ReadingAllAgainAfterAChangeGivesWhatAFreshStoreReads) {
    QTemporaryDir dir;
    const QString path = historyPath(dir.path());
    HistoryStore store(path);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(store.record(entry(Dec16 + i * 1000, builtin(i + 1), AnswerResult::Right)));
    // Reading once before the changes matters: whatever the store keeps from this first reading is
    // what could be out of date in the steps below.
    ASSERT_EQ(store.allAnswers().size(), 3);
    OtherConnection other(path);
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on each other and run in this order on one file. The deletion is the hardest
    // to notice: the count falls from six rows to five, while the newest row and its id stay the
    // same. The last step then adds a row on top of that.
    const Step steps[] = {
        {"nothing changed", [] {}},
        {"a later answer of its own", [&] { store.record(entry(Dec16 + 9000, builtin(7), AnswerResult::Wrong)); }},
        {"an answer after the clock was set back",
         [&] { store.record(entry(Dec16 - 5000, builtin(8), AnswerResult::TimedOut)); }},
        {"a row added by another program",
         [&] {
             other.exec(QStringLiteral("INSERT INTO answers (answered_at, game_id, builtin_no, result, hints, seconds,"
                                       " stage) VALUES (%1, 5, 9, 'right', 0, 2.0, 1)")
                            .arg(Dec16 + 20'000));
         }},
        {"a row deleted by another program", [&] { other.exec(QStringLiteral("DELETE FROM answers WHERE id = 2")); }},
        {"one more of its own after that",
         [&] { store.record(reviewed(entry(Dec16 + 30'000, builtin(1), AnswerResult::Right, -4), 20)); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // A store made on the spot has nothing from before and reads the file as it is, so it
        // gives the measure for the one that has been open all along.
        EXPECT_EQ(store.allAnswers(), HistoryStore(path).allAnswers());
    }
}

TEST(AnswerRecorder, NamesEachGameAfterItsFirstAnswerAndCountsHintsPerQuestion) {
    QTemporaryDir dir;
    HistoryStore store(historyPath(dir.path()));
    qint64 now = Dec16;
    // The recorder asks for what it needs when an answer is settled: the question's key by its
    // number, the stage and seconds of the moment, and the time. The clock reads `now` by
    // reference, so the test moves time by changing the variable.
    AnswerRecorder recorder(
        store,
        [](int n) {
            return QuestionKey{n, {}, {}};
        },
        [] {
            return AnswerRecorder::Moment{2, 3.5};
        },
        [&] { return now; });
    recorder.hintGiven();
    recorder.hintGiven();
    recorder.answerSettled(7, AnswerResult::Right);
    now += 10;
    // The two hints went to question 7, and settling it set the count back, so this answer is
    // expected with 0 hints.
    recorder.answerSettled(8, AnswerResult::Wrong);
    const qint64 first = recorder.gameId();
    // The game takes the time of its first answer as its id. The second answer came 10
    // milliseconds later and did not change it.
    EXPECT_EQ(first, Dec16);
    recorder.gameStarted();
    recorder.hintGiven();
    // A new game in the same millisecond still gets a name of its own.
    recorder.answerSettled(9, AnswerResult::Skipped);
    // Ids have to rise from game to game, not just differ. The hint given after gameStarted()
    // belongs to question 9, which is why that answer has 1.
    EXPECT_GT(recorder.gameId(), first);
    EXPECT_EQ(store.gameAnswers(first),
              (QList<AnswerEntry>{entry(Dec16, builtin(7), AnswerResult::Right, first, 2, 3.5, 2),
                                  entry(Dec16 + 10, builtin(8), AnswerResult::Wrong, first, 0, 3.5, 2)}));
    EXPECT_EQ(store.gameAnswers(recorder.gameId()),
              QList<AnswerEntry>{
                  entry(Dec16 + 10, builtin(9), AnswerResult::Skipped, recorder.gameId(), 1, 3.5, 2)});
}

TEST(AnswerRecorder, APracticeRecorderMarksItsAnswersAsPracticeUnderAnIdNoGameHas) {
    QTemporaryDir dir;
    HistoryStore store(historyPath(dir.path()));
    const qint64 now = Dec16;
    const auto key = [](int n) { return QuestionKey{n, {}, {}}; };
    AnswerRecorder game(
        store, key,
        [] {
            return AnswerRecorder::Moment{2, 4, 30};
        },
        [&] { return now; });
    AnswerRecorder practice(
        AnswerRecorder::Source::Practice, store, key,
        [] {
            // The stage, the seconds used and the seconds given, in that order. The test of the
            // games' names leaves the third one out, and its answers come back without a time
            // given.
            return AnswerRecorder::Moment{1, 3, 25};
        },
        [&] { return now; });
    game.answerSettled(1, AnswerResult::Wrong);
    practice.hintGiven();
    practice.answerSettled(1, AnswerResult::Right);
    EXPECT_EQ(game.gameId(), Dec16);
    // Games are named after a time since 1970, which is above 0, so an id below 0 cannot meet one
    // even when both recorders start in the same millisecond, as they do here.
    EXPECT_LT(practice.gameId(), 0);
    ASSERT_EQ(store.gameAnswers(game.gameId()).size(), 1) << "the game's answers take in no practice";
    const QList<AnswerEntry> practised = store.gameAnswers(practice.gameId());
    ASSERT_EQ(practised.size(), 1);
    EXPECT_EQ(practised[0].source, AnswerSource::Practice);
    EXPECT_EQ(practised[0].hints, 1);
    EXPECT_EQ(practised[0].secondsGiven, 25);
    // An answer like any other for what the player knows of the proverb.
    const QList<QuestionStats> stats = store.questionStats();
    // The game got question 1 wrong and the practice got it right. They are kept apart by game id
    // and source but fall into one entry here, as the statistics go by question.
    ASSERT_EQ(stats.size(), 1);
    EXPECT_EQ(stats[0].timesRight, 1);
    EXPECT_EQ(stats[0].timesWrong, 1);
}

TEST(AnswerRecorder, AReviewRecorderMarksItsAnswersAndKeepsItsOwnId) {
    QTemporaryDir dir;
    HistoryStore store(historyPath(dir.path()));
    qint64 now = Dec16;
    const auto key = [](int n) { return QuestionKey{n, {}, {}}; };
    AnswerRecorder game(store, key, [] { return AnswerRecorder::Moment{1, 4, 30}; }, [&] { return now; });
    AnswerRecorder review(
        AnswerRecorder::Source::Review, store, key, [] { return AnswerRecorder::Moment{1, 2.5, 20}; },
        [&] { return now; });
    EXPECT_EQ(game.source(), AnswerRecorder::Source::Game);
    EXPECT_EQ(review.source(), AnswerRecorder::Source::Review);
    // Both begin in the same millisecond.
    game.answerSettled(1, AnswerResult::Right);
    review.hintGiven();
    review.answerSettled(2, AnswerResult::Wrong);
    game.answerSettled(3, AnswerResult::Skipped);
    review.answerSettled(4, AnswerResult::Right);
    ASSERT_NE(review.gameId(), game.gameId());
    EXPECT_EQ(game.gameId(), Dec16);

    AnswerEntry want1 = entry(Dec16, builtin(1), AnswerResult::Right, Dec16, 0, 4);
    AnswerEntry want3 = entry(Dec16, builtin(3), AnswerResult::Skipped, Dec16, 0, 4);
    // entry() has no parameter for the time given, so the game's 30 seconds are set here. The
    // review's entries get their 20 through reviewed().
    want1.secondsGiven = want3.secondsGiven = 30;
    EXPECT_EQ(store.gameAnswers(game.gameId()), (QList<AnswerEntry>{want1, want3}));
    EXPECT_EQ(store.gameAnswers(review.gameId()),
              (QList<AnswerEntry>{reviewed(entry(Dec16, builtin(2), AnswerResult::Wrong, review.gameId(), 1, 2.5), 20),
                                  reviewed(entry(Dec16, builtin(4), AnswerResult::Right, review.gameId(), 0, 2.5), 20)}));

    // A new review round is a round of its own, and still no game's.
    const qint64 firstRound = review.gameId();
    // Time moves on a minute, so the new round and the new game start later than the first ones.
    // Both again settle their first answer in the same millisecond and must still get different
    // ids.
    now += 60'000;
    review.gameStarted();
    game.gameStarted();
    game.answerSettled(5, AnswerResult::Right);
    review.answerSettled(6, AnswerResult::Right);
    EXPECT_NE(review.gameId(), firstRound);
    EXPECT_NE(review.gameId(), game.gameId());
    EXPECT_EQ(store.gameAnswers(game.gameId()).size(), 1);
    // The first round keeps its two answers: the third one went under the new id.
    EXPECT_EQ(store.gameAnswers(firstRound).size(), 2);
}

namespace {

// The real window on fakes, past its title, with the answer history in its data folder.
struct HistoryGame {
    // Declared before the form so that it is destroyed after it, as the window is built on these
    // services.
    FakeServices fs;
    std::unique_ptr<TForm1> form;

    // The order counts: the data folder has to exist before beforeStart puts something into it,
    // and that has to happen before the window is made, which reads its questions while starting.
    // The random numbers come from a fixed seed, so two games given the same input run alike.
    explicit HistoryGame(const std::function<void(const QString& dataFolder)>& beforeStart = {}) {
        fs.folders.copyBuiltData();
        QDir().mkpath(fs.folders.dataFolder());
        if (beforeStart) beforeStart(fs.folders.dataFolder());
        form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
        useRealRandom(fs, 7);
        endTitle(fs, *form);
    }
    // Lists the current game only. Once a new game has settled its first answer, the list starts
    // over, and the earlier answers have to be asked for by their id.
    QList<AnswerEntry> answers() const { return form->History->gameAnswers(form->Recorder->gameId()); }
    // Clicks the letters still missing in their right order, from the number already placed up to
    // the length of the question. After two letters were clicked by hand it goes on with the
    // third, so it also completes an answer begun wrongly. The last click settles the question.
    void clickRight() {
        for (int i = static_cast<int>(form->Play->Round.KaitoranText.size()); i < form->Play->Round.ShutudaiMojiCount; ++i)
            click(*form, i);
    }
};

// A built-in question whose first two letters differ, so that swapping them is wrong.
int questionWithTwoDifferentFirstLetters(const TForm1& form, int from) {
    // Starts at `from` itself and asks for more than four letters. Callers pass the last number
    // plus one to get a new question each time, and must check for 0, which means that none is
    // left.
    for (int n = from; n <= BuiltinProverbCount; ++n)
        if (form.Catalogue.Q[n].size() > 4 && form.Catalogue.Q[n][0] != form.Catalogue.Q[n][1]) return n;
    return 0;
}

} // namespace

// The file is opened at the first answer: starting, sitting on the title and closing leave none.
TEST(HistoryGame, AWindowThatSettlesNoAnswerMakesNoHistoryFile) {
    FakeServices fs;
    {
        TForm1 form(fs.services, fs.playerFolder);
        form.close();
    }
    // Looked for after the window is destroyed, so a file made while closing would be found too.
    EXPECT_FALSE(QFileInfo::exists(fs.folders.dataFolder() + u'/' + HistoryStore::fileName()));
}

TEST(HistoryGame, EveryWayOfSettlingAQuestionLeavesOneRecord) {
    HistoryGame g;
    TForm1& f = *g.form;
    ASSERT_TRUE(f.History->isAvailable());
    enum class Play { Right, Wrong, TimeOut, Skip };
    struct Case {
        const char* name;
        Play play;
        int seikaiBefore, hints, waitMs, stage;
        AnswerResult result;
    };
    const Case cases[] = {
        {"right in stage 1 after two hints", Play::Right, 0, 2, 3250, 1, AnswerResult::Right},
        {"wrong in stage 1", Play::Wrong, 3, 0, 8000, 1, AnswerResult::Wrong},
        {"out of time in stage 2 after a hint", Play::TimeOut, 12, 1, 0, 2, AnswerResult::TimedOut},
        {"skipped in stage 3 after three hints", Play::Skip, 25, 3, 1500, 3, AnswerResult::Skipped},
    };
    int n = 0;
    qint64 game = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two clocks run here. This one stamps the answers with the time of day; the other one,
        // moved further down, measures how long the player takes, so each can be checked on its
        // own.
        g.fs.wallClock.now += 60'000; // each answer a minute after the one before
        const QList<AnswerEntry> before = g.answers();
        n = questionWithTwoDifferentFirstLetters(f, n + 1);
        ASSERT_GT(n, 0);
        // Set before the question is posed, because the number of right answers so far decides the
        // stage: 0 and 3 belong to the first, 12 to the second and 25 to the third.
        f.Play->Game.SeikaiCount = c.seikaiBefore;
        pose(g.fs, f, n);
        ASSERT_EQ(f.Play->Round.MondaiNo, n);
        for (int i = 0; i < c.hints; ++i)
            f.BtnHint->click();
        g.fs.clock.now += static_cast<uint32_t>(c.waitMs);
        // Read before the play: skipping poses the next question, and the limit found afterwards
        // would be that one's.
        const uint32_t limit = f.Play->Round.KaitoLimitTime;
        switch (c.play) {
        case Play::Right:
            g.clickRight();
            break;
        case Play::Wrong:
            // The second letter before the first. The two differ by the choice of the question, so
            // the answer is wrong however the rest goes.
            click(f, 1);
            click(f, 0);
            g.clickRight();
            break;
        case Play::TimeOut:
            // Moves the clock by the full limit and calls the timer by hand. The wait of this case
            // is 0, so the time used is expected to be the limit itself.
            g.fs.clock.now += f.Play->Round.KaitoLimitTime;
            f.Timer1Timer();
            break;
        case Play::Skip:
            // Posing another question while one is open settles the open one as skipped. The
            // record is for question n, not for the one just posed.
            pose(g.fs, f, n + 1);
            break;
        }
        const QList<AnswerEntry> after = g.answers();
        ASSERT_EQ(after.size(), before.size() + 1);
        // The id is taken after the first answer, as that is what names the game. The other three
        // answers have to carry the same one.
        if (game == 0) game = f.Recorder->gameId();
        EXPECT_EQ(f.Recorder->gameId(), game);
        const AnswerEntry& a = after.last();
        EXPECT_EQ(a.question, builtin(n));
        EXPECT_EQ(a.result, c.result);
        EXPECT_EQ(a.stage, c.stage);
        EXPECT_EQ(a.hints, c.hints);
        EXPECT_DOUBLE_EQ(a.secondsUsed, c.play == Play::TimeOut ? limit / 1000.0 : c.waitMs / 1000.0);
        EXPECT_DOUBLE_EQ(a.secondsGiven, limit / 1000.0); // stage 3 gives less per letter
        EXPECT_EQ(a.source, AnswerSource::Game);
        EXPECT_EQ(a.answeredAtMs, g.fs.wallClock.now);
        if (c.play == Play::Wrong) {
            EXPECT_EQ(f.Play->Game.FuseikaiCount, 1);
        }
    }
}

TEST(HistoryGame, APlayersQuestionIsRecordedByItsWordsAndANewGameByANewId) {
    HistoryGame g([](const QString& data) {
        writeBytes(data + QStringLiteral("/NewTuikamondai.txt"),
                   tuikaBytes({{QStringLiteral("急がば回れ"), QStringLiteral("いそがばまわれ")}}));
    });
    TForm1& f = *g.form;
    ASSERT_EQ(f.Catalogue.TuikaJukugos, 1);
    pose(g.fs, f, QuestionCatalogue::FirstTuikaNo);
    g.clickRight();
    const qint64 first = f.Recorder->gameId();
    ASSERT_EQ(g.answers().size(), 1);
    // The number the question has in the catalogue is not stored, as it only says where the
    // question stands in the player's list. Its words identify it, with 0 as the number.
    EXPECT_EQ(g.answers()[0].question,
              (QuestionKey{0, QStringLiteral("急がば回れ"), QStringLiteral("いそがばまわれ")}));
    EXPECT_EQ(g.answers()[0].result, AnswerResult::Right);

    // With the game marked as over, posing the next question starts a new one. Its id comes with
    // its first answer, here the timeout below.
    f.Play->Game.GameOver = true;
    pose(g.fs, f, 10);
    g.fs.clock.now += f.Play->Round.KaitoLimitTime;
    // The time of day moves along with the game's clock, so the new game's first answer has a
    // later time than the first game's.
    g.fs.wallClock.now += f.Play->Round.KaitoLimitTime;
    f.Timer1Timer();
    EXPECT_NE(f.Recorder->gameId(), first);
    ASSERT_EQ(g.answers().size(), 1);
    EXPECT_EQ(g.answers()[0].question, builtin(10));
    EXPECT_EQ(f.History->gameAnswers(first).size(), 1);
}

TEST(HistoryGame, WithoutHistoryTheGamePlaysAndSavesExactlyAsWithIt) {
    // The same game played three times, with the answers drawn from the same seed.
    auto play = [](const std::function<void(const QString&)>& blocker, bool wantHistory) {
        HistoryGame g([&](const QString& data) {
            if (blocker) blocker(data);
        });
        TForm1& f = *g.form;
        EXPECT_EQ(f.History->isAvailable(), wantHistory);
        pose(g.fs, f, 20);
        f.BtnHint->click();
        g.clickRight();
        pose(g.fs, f, 30);
        click(f, 1);
        click(f, 0);
        g.clickRight();
        pose(g.fs, f, 40);
        g.fs.clock.now += 2000;
        f.Timer1Timer();
        pose(g.fs, f, 50);
        pose(g.fs, f, 60);
        click(f, 0);
        bool canClose = false;
        f.FormCloseQuery(canClose);
        EXPECT_TRUE(canClose);
        // Four answers are settled: 20 right, 30 wrong, then 40 and 50, which are closed by posing
        // the question after them. Number 60 has one letter clicked when the window is asked to
        // close and leaves no record.
        EXPECT_EQ(g.answers().size(), wantHistory ? 4 : 0);
        // What the player could notice: the record file, the settings, the messages and the
        // sounds. As the messages are compared too, a history that cannot be kept must not bring
        // up a dialog of its own.
        return std::tuple{readBytes(recordPath(g.fs)), readBytes(iniPath(g.fs)), g.fs.dialogs.messages,
                          g.fs.sounds.played};
    };
    const auto reference = play({}, true);
    // Two empty files would also be equal, so the reference has to have content for the comparison
    // to mean something.
    ASSERT_FALSE(std::get<0>(reference).isEmpty());
    ASSERT_FALSE(std::get<1>(reference).isEmpty());

    // Lives outside the game because the blocker runs while the window is being set up, and the
    // hold has to last until the game is over. It is let go after each case.
    std::unique_ptr<OtherConnection> locker;
    struct Case {
        const char* name;
        std::function<void(const QString&)> blocker;
    };
    const Case cases[] = {
        {"a folder in the file's place",
         [](const QString& data) { QDir(data).mkdir(HistoryStore::fileName()); }},
        {"another program holding the file",
         [&](const QString& data) {
             locker = std::make_unique<OtherConnection>(historyPath(data));
             locker->exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
             locker->exec(QStringLiteral("CREATE TABLE theirs (x)"));
             locker->exec(QStringLiteral("BEGIN EXCLUSIVE"));
             locker->exec(QStringLiteral("INSERT INTO theirs VALUES (1)"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(play(c.blocker, false), reference);
        locker.reset();
    }
}

TEST(HistoryGame, ClosingTheWindowOrTheSessionsEndWritesTheAnswersAHoldKeptOut) {
    // The session manager's request may be all the game hears before the session ends.
    for (const bool sessionEnd : {false, true}) {
        SCOPED_TRACE(sessionEnd ? "session end" : "close");
        HistoryGame g;
        TForm1& f = *g.form;
        pose(g.fs, f, 20);
        // The first answer goes in before the hold and makes the file, so the other program opens
        // one that is already the game's.
        g.clickRight();
        const QString path = historyPath(g.fs.folders.dataFolder());
        OtherProgram other(path);
        ASSERT_TRUE(other.run(QStringLiteral("BEGIN EXCLUSIVE")));
        pose(g.fs, f, 30);
        g.clickRight();
        pose(g.fs, f, 40);
        g.clickRight();
        ASSERT_TRUE(other.run(QStringLiteral("COMMIT")));
        // Only one of the two ways is taken. At the session's end the window stays open and the
        // form alive, so the two answers held back have to be written by this call and not by a
        // later closing.
        if (sessionEnd)
            f.SaveForSessionEnd();
        else
            f.close();
        OtherConnection reader(path);
        // One answer from before the hold and two from during it. The form still exists here, so
        // its destructor has not helped.
        EXPECT_EQ(reader.value(QStringLiteral("SELECT count(*) FROM answers")).toInt(), 3);
    }
}

TEST(HistoryGame, AnAnswerKeepsTheTimeItWasGivenAtThePaceAndNoneWithNoLimit) {
    struct Case {
        Pace pace;
        uint32_t waitMs;
        double factor; // of the standard time, 0 for none
    };
    const Case cases[] = {
        {Pace::Normal, 3000, 1}, {Pace::Slow, 3000, 2}, {Pace::Slower, 3000, 4}, {Pace::Untimed, 3000, 0},
        // Past the standard time: the time used is the time it took.
        {Pace::Untimed, 90'000, 0}, {Pace::Slower, 90'000, 4},
    };
    HistoryGame g;
    TForm1& f = *g.form;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.pace)) + " after " + std::to_string(c.waitMs));
        // A question whose standard time is shorter than the longest wait.
        do
            n = questionWithTwoDifferentFirstLetters(f, n + 1);
        while (n > 0 && f.Catalogue.Q[n].size() * 5 >= 90);
        ASSERT_GT(n, 0);
        // Set before the question is posed, so that its limit is worked out at this pace.
        f.Play->Settings.pace = c.pace;
        pose(g.fs, f, n);
        g.fs.clock.now += c.waitMs;
        // Gives the game the chance to call time after the wait. In none of these cases may it do
        // so, and the right letters clicked next must still count.
        f.Timer1Timer();
        g.clickRight();
        const QList<AnswerEntry> answers = g.answers();
        ASSERT_FALSE(answers.isEmpty());
        const AnswerEntry& a = answers.last();
        ASSERT_EQ(a.question, builtin(n));
        EXPECT_EQ(a.result, AnswerResult::Right);
        // For a question of 10 letters this is 50 seconds at the normal pace, then 100 and 200,
        // and 0 with no limit, which is the same 0 that stands for an unknown time.
        EXPECT_DOUBLE_EQ(a.secondsGiven, c.factor * double(f.Catalogue.Q[n].size()) * 5);
        EXPECT_DOUBLE_EQ(a.secondsUsed, c.waitMs / 1000.0);
    }
}
