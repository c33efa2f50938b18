#include "history/history_file_check.h"
#include "history/sqlite_result.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <optional>

namespace {

// The answers table at each version, column by column as table_info gives their names and
// types. A version only ever adds columns at the end (3 only lets a column take a new value, 4
// adds a table of its own beside it).
constexpr const char* AnswerColumns[] = {
    "id integer",   "answered_at integer", "game_id integer", "builtin_no integer",
    "written text", "reading text",        "result text",     "hints integer",
    "seconds real", "stage integer",       "source text",     "seconds_given real",
};
constexpr int ColumnsAt[HistoryFileCheck::NewestVersion + 1] = {0, 10, 12, 12, 12};

using Verdict = HistoryFileCheck::Verdict;
using Result = HistoryFileCheck::Result;

// Nothing when a connection that can write might still read it: a journal left by a crash can
// only be rolled back by one, and a journal's shared memory only be made by one.
std::optional<Result> failure(const QSqlError& e, bool readOnly) {
    if (SqliteResult::isHeld(e)) return Result{Verdict::Held};
    if (SqliteResult::isDamage(e)) return Result{Verdict::NotOurs};
    switch (SqliteResult::primaryCode(e)) {
    case SqliteResult::ReadOnly:
    case SqliteResult::CantOpen:
        if (readOnly) return std::nullopt;
        break;
    default:
        break;
    }
    return Result{Verdict::Failed};
}

std::optional<Result> inspect(QSqlDatabase& db, bool readOnly) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // One read transaction: the lock is waited for once, and every look sees the same file.
    if (!q.exec(QStringLiteral("BEGIN")) || !q.exec(QStringLiteral("PRAGMA quick_check")))
        return failure(q.lastError(), readOnly);
    if (!q.next() || q.value(0).toString() != QLatin1String("ok")) return Result{Verdict::NotOurs};
    q.finish();
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) return failure(q.lastError(), readOnly);
    const int version = q.value(0).toInt();
    q.finish();

    if (!q.exec(QStringLiteral("SELECT count(*), count(CASE WHEN type = 'table' AND lower(name) = 'answers'"
                               " THEN 1 END) FROM sqlite_master")) ||
        !q.next())
        return failure(q.lastError(), readOnly);
    const bool anything = q.value(0).toInt() > 0;
    const bool answersTable = q.value(1).toInt() == 1;
    q.finish();
    // The game writes its tables and its version in one transaction: a version 0 with tables is
    // no file of the game's.
    if (version == 0) return Result{anything ? Verdict::NotOurs : Verdict::Empty};
    if (version > HistoryFileCheck::NewestVersion) return Result{Verdict::Later, version};
    if (version < 0 || !answersTable) return Result{Verdict::NotOurs};

    if (!q.exec(QStringLiteral("PRAGMA table_info(answers)"))) return failure(q.lastError(), readOnly);
    QStringList columns;
    while (q.next())
        columns << (q.value(1).toString() + u' ' + q.value(2).toString()).toLower();
    q.finish();
    QStringList want;
    for (int i = 0; i < ColumnsAt[version]; ++i)
        want << QLatin1String(AnswerColumns[i]);
    q.exec(QStringLiteral("ROLLBACK"));
    return Result{columns == want ? Verdict::Ours : Verdict::NotOurs, version};
}

QString uniqueConnectionName() {
    static std::atomic<int> next = 0;
    return QStringLiteral("history-check-%1").arg(next++);
}

std::optional<Result> checkWith(const QString& path, int waitMs, bool readOnly) {
    const QString name = uniqueConnectionName();
    std::optional<Result> result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (db.isValid()) {
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1%2")
                                     .arg(std::max(0, waitMs))
                                     .arg(readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
            if (db.open())
                result = inspect(db, readOnly);
            else
                result = failure(db.lastError(), readOnly);
            db.close();
        } else {
            result = Result{Verdict::Failed}; // no SQLite driver
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

HistoryFileCheck::Result HistoryFileCheck::check(const QString& path, int waitMs) {
    // Only reads are made. Yet a connection that may write folds a write-ahead log left beside the
    // file into it as it closes; without a log it writes nothing, and takes away the one it made.
    // One that cannot write leaves the log's index behind, so it is kept for where a log is.
    if (QFileInfo::exists(path + QStringLiteral("-wal"))) {
        if (std::optional<Result> r = checkWith(path, waitMs, true)) return *r;
    }
    return checkWith(path, waitMs, false).value_or(Result{Verdict::Failed});
}
