#include "history/history_store.h"
#include "history/history_file_check.h"
#include "history/sqlite_result.h"
#include "platform/system_wall_clock.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>

using SqliteResult::isDamage;
using SqliteResult::isHeld;
using SqliteResult::primaryCode;

namespace {

// For the stores made without a clock of their own.
WallClock& systemWallClock() {
    static SystemWallClock clock;
    return clock;
}

// Entries kept in memory while the file is locked by someone else; the oldest go first.
constexpr int MaxPending = 1000;
constexpr qint64 MsPerDay = 86'400'000;

// Holds all the per-question counts read: the collection's counts walk it instead of sorting the
// whole table.
constexpr char QuestionIndex[] =
    "CREATE INDEX answers_by_question ON answers (builtin_no, written, reading, result, answered_at)";

// The answers table, under the name given: a new file's, and the one a migration rebuilds.
QString answersTable(QLatin1String name) {
    return QStringLiteral(
               "CREATE TABLE %1 ("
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
               " source TEXT NOT NULL DEFAULT 'game' CHECK (source IN ('game', 'review', 'practice')),"
               " seconds_given REAL CHECK (seconds_given IS NULL OR seconds_given > 0),"
               " CHECK ((builtin_no IS NULL) = (reading IS NOT NULL)))")
        .arg(name);
}

constexpr char GameIndex[] = "CREATE INDEX answers_by_game ON answers (game_id)";
constexpr char TimeIndex[] = "CREATE INDEX answers_by_time ON answers (answered_at)";

// One row at most: the weights in use and the fit they came from. Nothing here is checked by the
// table; what does not read as the model's weights is read as the defaults.
constexpr char FitTable[] = "CREATE TABLE fitted_weights ("
                            " id INTEGER PRIMARY KEY CHECK (id = 1),"
                            " weights TEXT,"
                            " fitted_at INTEGER,"
                            " item_count INTEGER,"
                            " held_out_loss REAL,"
                            " replaced_loss REAL,"
                            " scope TEXT,"
                            " tried_item_count INTEGER)";

QStringList schema() {
    return {answersTable(QLatin1String("answers")), QLatin1String(GameIndex), QLatin1String(TimeIndex),
            QLatin1String(QuestionIndex), QLatin1String(FitTable)};
}

// Version 1 to 2. The select fails unless every column the game reads is there, so a table of
// another shape is not taken for ours. ADD COLUMN puts the new columns after the last one, where
// a new file has them, and leaves the rows and their checks as they are: older rows are game
// answers whose time given is unknown.
const char* const MigrateFrom1[] = {
    "SELECT id, answered_at, game_id, builtin_no, written, reading, result, hints, seconds, stage"
    " FROM answers LIMIT 0",
    "ALTER TABLE answers ADD COLUMN"
    " source TEXT NOT NULL DEFAULT 'game' CHECK (source IN ('game', 'review'))",
    "ALTER TABLE answers ADD COLUMN"
    " seconds_given REAL CHECK (seconds_given IS NULL OR seconds_given > 0)",
    QuestionIndex,
};

constexpr char AllColumns[] =
    "id, answered_at, game_id, builtin_no, written, reading, result, hints, seconds,"
    " stage, source, seconds_given";

// Version 2 to 3: the source may be 'practice'. SQLite changes no check of a table in place: the
// table is made anew beside the old, takes every row with its id, and takes the old one's name
// and indexes once that is dropped.
QStringList migrateFrom2() {
    return {QStringLiteral("SELECT %1 FROM answers LIMIT 0").arg(QLatin1String(AllColumns)),
            answersTable(QLatin1String("answers_rebuilt")),
            QStringLiteral("INSERT INTO answers_rebuilt (%1) SELECT %1 FROM answers ORDER BY id")
                .arg(QLatin1String(AllColumns)),
            QStringLiteral("DROP TABLE answers"),
            QStringLiteral("ALTER TABLE answers_rebuilt RENAME TO answers"),
            QLatin1String(GameIndex),
            QLatin1String(TimeIndex),
            QLatin1String(QuestionIndex)};
}

// Version 3 to 4: a table beside the answers, which stay as they are.
const char* const MigrateFrom3[] = {FitTable};

// The weights as text: every digit a double needs to come back the same.
QString weightsText(const QList<double>& weights) {
    QStringList parts;
    for (double w : weights)
        parts << QString::number(w, 'g', 17);
    return parts.join(u' ');
}

// Empty unless every word is a number.
QList<double> weightsFrom(const QString& text) {
    QList<double> out;
    for (const QString& part : text.split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const double w = part.toDouble(&ok);
        if (!ok) return {};
        out << w;
    }
    return out;
}

// The columns every reading of whole entries takes, in the order entryFrom() expects.
constexpr QLatin1String EntryColumns("answered_at, game_id, builtin_no, written, reading, result, hints,"
                                         " seconds, stage, source, seconds_given");

QString resultName(AnswerResult r) {
    switch (r) {
    case AnswerResult::Right:
        return QStringLiteral("right");
    case AnswerResult::Wrong:
        return QStringLiteral("wrong");
    case AnswerResult::TimedOut:
        return QStringLiteral("timeout");
    case AnswerResult::Skipped:
        return QStringLiteral("skipped");
    }
    return {};
}

QString sourceName(AnswerSource s) {
    switch (s) {
    case AnswerSource::Game:
        return QStringLiteral("game");
    case AnswerSource::Review:
        return QStringLiteral("review");
    case AnswerSource::Practice:
        return QStringLiteral("practice");
    }
    return {};
}

// The table's check lets no other name in.
AnswerSource sourceFromName(const QString& name) {
    if (name == QLatin1String("review")) return AnswerSource::Review;
    if (name == QLatin1String("practice")) return AnswerSource::Practice;
    return AnswerSource::Game;
}

constexpr AnswerResult AllResults[] = {AnswerResult::Right, AnswerResult::Wrong, AnswerResult::TimedOut,
                                       AnswerResult::Skipped};

// The names of the results `holds` is true for, as an SQL list: ('wrong', 'timeout').
QString resultNames(bool (*holds)(AnswerResult)) {
    QStringList names;
    for (AnswerResult r : AllResults)
        if (holds(r)) names << u'\'' + resultName(r) + u'\'';
    return u'(' + names.join(QStringLiteral(", ")) + u')';
}

// A row whose result the game never writes came from elsewhere: it is no answer, so the
// readings leave it out rather than guess.
QString knownResults() {
    return resultNames([](AnswerResult) { return true; });
}

std::optional<AnswerResult> resultFromName(const QString& name) {
    for (AnswerResult r : AllResults)
        if (name == resultName(r)) return r;
    return std::nullopt;
}

// A migration that fails on the file's contents (a table of another shape, a row its checks
// refuse) will fail the same way every time; one that fails on a lock or a full disk may not.
bool isUnmigratable(const QSqlError& e) {
    const int code = primaryCode(e);
    return isDamage(e) || code == SqliteResult::Error || code == SqliteResult::Constraint;
}

QuestionKey keyFrom(const QSqlQuery& q, int first) {
    if (!q.value(first).isNull()) return {q.value(first).toInt(), {}, {}};
    return {0, q.value(first + 1).toString(), q.value(first + 2).toString()};
}

// A row selected with EntryColumns; nothing for a result the game never writes.
std::optional<AnswerEntry> entryFrom(const QSqlQuery& q) {
    const std::optional<AnswerResult> result = resultFromName(q.value(5).toString());
    if (!result) return std::nullopt;
    return AnswerEntry{q.value(0).toLongLong(),
                       q.value(1).toLongLong(),
                       keyFrom(q, 2),
                       *result,
                       q.value(6).toInt(),
                       q.value(7).toDouble(),
                       q.value(8).toInt(),
                       sourceFromName(q.value(9).toString()),
                       q.value(10).isNull() ? 0.0 : q.value(10).toDouble()};
}

// The entry's values in the order of EntryColumns.
void bindEntry(QSqlQuery& q, const AnswerEntry& e) {
    const bool builtin = e.question.builtinNo > 0;
    const QVariant noText(QMetaType::fromType<QString>());
    // A null QString would be bound as NULL; the empty string is what was meant.
    const auto text = [](const QString& s) { return QVariant(s.isNull() ? QStringLiteral("") : s); };
    q.bindValue(0, e.answeredAtMs);
    q.bindValue(1, e.gameId);
    q.bindValue(2, builtin ? QVariant(e.question.builtinNo) : QVariant(QMetaType::fromType<int>()));
    q.bindValue(3, builtin ? noText : text(e.question.written));
    q.bindValue(4, builtin ? noText : text(e.question.reading));
    q.bindValue(5, resultName(e.result));
    q.bindValue(6, std::max(0, e.hints));
    q.bindValue(7, e.secondsUsed);
    q.bindValue(8, std::clamp(e.stage, 1, 3));
    q.bindValue(9, sourceName(e.source));
    q.bindValue(10, e.secondsGiven > 0 ? QVariant(e.secondsGiven) : QVariant(QMetaType::fromType<double>()));
}

int remainingMs(const QDeadlineTimer& deadline) {
    return static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 0, std::numeric_limits<int>::max()));
}

QString uniqueConnectionName() {
    static std::atomic<int> next = 0;
    return QStringLiteral("history-%1").arg(next++);
}

static_assert(HistoryStore::SchemaVersion == HistoryFileCheck::NewestVersion);

} // namespace

HistoryStore::HistoryStore(const QString& path, WallClock& wallClock)
    : m_path(path), m_wallClock(wallClock), m_connection(uniqueConnectionName()) {}

HistoryStore::HistoryStore(const QString& path) : HistoryStore(path, systemWallClock()) {}

void HistoryStore::ensureOpen(const QDeadlineTimer& deadline) {
    // Opened at first use, not with the window: the driver, the file and its check stay off the
    // start-up path, and a session that answers nothing never touches the file.
    if (m_state == State::Open || m_state == State::Unusable) return;
    OpenResult r = tryOpen(deadline);
    // Rolled back, an unmigratable file is as the player left it; it is kept like a damaged one.
    if (r == OpenResult::Damaged) {
        close();
        // Kept, never deleted: the player's past answers may still be read out of it by hand.
        r = moveAside() ? tryOpen(deadline) : OpenResult::Failed;
    }
    if (r != OpenResult::Opened) close();
    m_state = r == OpenResult::Opened ? State::Open : r == OpenResult::Held ? State::Held : State::Unusable;
}

bool HistoryStore::hasFile() const {
    return m_state == State::Open || QFileInfo::exists(m_path);
}

HistoryStore::~HistoryStore() {
    // A last try, without waiting: the window's close has waited already.
    flush(0);
    close();
}

HistoryStore::OpenResult HistoryStore::failureOf(const QSqlError& e) {
    if (isHeld(e)) return OpenResult::Held;
    return isDamage(e) ? OpenResult::Damaged : OpenResult::Failed;
}

HistoryStore::OpenResult HistoryStore::tryOpen(const QDeadlineTimer& deadline) {
    const QFileInfo info(m_path);
    // SQLite would make no folder for it, and a folder in its place is nothing to move aside.
    if (!info.dir().exists() || (info.exists() && !info.isFile())) return OpenResult::Failed;

    // Nothing is written to a file before it is known to be the game's.
    int version = 0;
    if (info.exists()) {
        const HistoryFileCheck::Result found = HistoryFileCheck::check(m_path, remainingMs(deadline));
        switch (found.verdict) {
        case HistoryFileCheck::Verdict::Empty:
            break;
        case HistoryFileCheck::Verdict::Ours:
            version = found.version;
            break;
        // A later version's file is left as it is, byte for byte, rather than written in a shape
        // it does not expect.
        case HistoryFileCheck::Verdict::Later:
        case HistoryFileCheck::Verdict::Failed:
            return OpenResult::Failed;
        case HistoryFileCheck::Verdict::NotOurs:
            return OpenResult::Damaged;
        case HistoryFileCheck::Verdict::Held:
            return OpenResult::Held;
        }
    }

    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (!m_db.isValid()) return OpenResult::Failed; // no SQLite driver
    m_db.setDatabaseName(m_path);
    // Another program holding the file must not stall the game: each use waits a bounded time.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    m_busyTimeoutMs = 0;
    if (!m_db.open()) return OpenResult::Failed;

    waitAtMost(deadline);
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next()) return failureOf(q.lastError());
    if (q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return OpenResult::Failed;
    q.finish();
    // In WAL mode this loses at most the last answers on a power cut, never the file.
    if (!q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"))) return OpenResult::Failed;
    const OpenResult made = version == 0              ? makeSchema()
                            : version < SchemaVersion ? migrateFrom(version)
                                                      : OpenResult::Opened;
    if (made != OpenResult::Opened) return made;

    m_insert = std::make_unique<QSqlQuery>(m_db);
    m_find = std::make_unique<QSqlQuery>(m_db);
    if (!m_insert->prepare(QStringLiteral("INSERT INTO answers (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(EntryColumns)) ||
        !m_find->prepare(QStringLiteral(
            "SELECT 1 FROM answers WHERE answered_at = ? AND game_id = ? AND builtin_no IS ? AND written IS ?"
            " AND reading IS ? AND result = ? AND hints = ? AND seconds = ? AND stage = ? AND source = ?"
            " AND seconds_given IS ? LIMIT 1")))
        return OpenResult::Failed;
    return OpenResult::Opened;
}

HistoryStore::OpenResult HistoryStore::makeSchema() {
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) return failureOf(q.lastError());
    // Looked at again under the lock: it was empty when checked, but the lock was not held then.
    const auto count = [&q](const char* sql) {
        return q.exec(QLatin1String(sql)) && q.next() ? q.value(0).toInt() : -1;
    };
    if (count("SELECT count(*) FROM sqlite_master") != 0 || count("PRAGMA user_version") != 0) {
        q.finish();
        q.exec(QStringLiteral("ROLLBACK"));
        return OpenResult::Held; // checked afresh at the next use
    }
    q.finish();
    bool ok = true;
    for (const QString& statement : schema())
        ok = ok && q.exec(statement);
    ok = ok && q.exec(QStringLiteral("PRAGMA user_version=%1").arg(SchemaVersion));
    ok = ok && q.exec(QStringLiteral("COMMIT"));
    if (ok) return OpenResult::Opened;
    const QSqlError error = q.lastError();
    q.exec(QStringLiteral("ROLLBACK"));
    return isHeld(error) ? OpenResult::Held : OpenResult::Failed;
}

// All steps or none: a file is at one version or the next, never between.
HistoryStore::OpenResult HistoryStore::migrateFrom(int version) {
    // No game wrote another: left as it is, like a later version's file.
    if (version < 1 || version > 3) return OpenResult::Failed;
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) return failureOf(q.lastError());
    const auto rollback = [&q] {
        q.finish();
        q.exec(QStringLiteral("ROLLBACK"));
    };
    // Read again inside the transaction: another copy of the game may have migrated it meanwhile.
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        rollback();
        return OpenResult::Failed;
    }
    const int now = q.value(0).toInt();
    if (now != version) {
        rollback();
        return now == SchemaVersion ? OpenResult::Opened : OpenResult::Failed;
    }
    q.finish();
    QStringList steps;
    if (version == 1)
        for (const char* statement : MigrateFrom1)
            steps << QLatin1String(statement);
    if (version <= 2) steps << migrateFrom2();
    for (const char* statement : MigrateFrom3)
        steps << QLatin1String(statement);
    bool ok = true;
    for (const QString& statement : steps) {
        ok = q.exec(statement);
        if (!ok) break;
        q.finish();
    }
    const QSqlError error = q.lastError();
    ok = ok && q.exec(QStringLiteral("PRAGMA user_version=%1").arg(SchemaVersion));
    if (ok && q.exec(QStringLiteral("COMMIT"))) return OpenResult::Opened;
    const QSqlError commitError = q.lastError();
    rollback();
    if (!ok) return isUnmigratable(error) ? OpenResult::Damaged : failureOf(error);
    return failureOf(commitError);
}

void HistoryStore::close() {
    m_all = {};
    m_insert.reset();
    m_find.reset();
    if (m_db.isValid()) m_db.close();
    m_db = QSqlDatabase();
    // Only once no handle to the connection is left.
    if (QSqlDatabase::contains(m_connection)) QSqlDatabase::removeDatabase(m_connection);
}

bool HistoryStore::moveAside() {
    const QString stamp = m_wallClock.localNow().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = m_path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = m_path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(m_path, aside)) return false;
    // Its journal belongs to it, not to the fresh file.
    for (const QLatin1String suffix : {QLatin1String("-wal"), QLatin1String("-shm")}) {
        if (QFileInfo::exists(m_path + suffix)) QFile::rename(m_path + suffix, aside + suffix);
    }
    m_movedAside = aside;
    return true;
}

bool HistoryStore::isAvailable() {
    return readable() && m_pending.isEmpty();
}

bool HistoryStore::readable() {
    ensureOpen();
    if (m_state != State::Open) return false;
    // What a lock held back is read with the rest, once the lock has gone.
    writePending(QDeadlineTimer(0));
    waitAtMost(QDeadlineTimer(0));
    return true;
}

QString HistoryStore::unavailableMessage() {
    return QStringLiteral(
        "解答の履歴を保存できないため、今回の結果は記録されません。ゲームはこのまま続けられます。");
}

QString HistoryStore::takeUnavailableNotice() {
    if (isAvailable() || m_noticeGiven) return {};
    m_noticeGiven = true;
    return unavailableMessage();
}

bool HistoryStore::record(const AnswerEntry& entry) {
    const QDeadlineTimer deadline(AnswerWaitMs);
    ensureOpen(deadline);
    if (m_state == State::Unusable) return false;
    // Held at opening, the file is tried again with the next answer: meanwhile the answers wait.
    m_pending.append({entry});
    if (m_pending.size() > MaxPending) m_pending.removeFirst();
    return m_state == State::Open && writePending(deadline);
}

bool HistoryStore::flush(int waitMs) {
    if (m_pending.isEmpty()) return true;
    const QDeadlineTimer deadline(waitMs);
    ensureOpen(deadline);
    return m_state == State::Open && writePending(deadline);
}

void HistoryStore::waitAtMost(const QDeadlineTimer& deadline) {
    const int ms = remainingMs(deadline);
    if (ms == m_busyTimeoutMs) return;
    QSqlQuery q(m_db);
    if (q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms))) m_busyTimeoutMs = ms;
}

bool HistoryStore::writePending(const QDeadlineTimer& deadline) {
    if (m_pending.isEmpty()) return true;
    waitAtMost(deadline);
    QSqlQuery q(m_db);
    // One transaction for all that waits: all of it reaches the file or none does.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) return false;
    bool ok = true;
    for (const Pending& p : m_pending) {
        if (p.perhapsWritten) {
            const std::optional<bool> written = isWritten(p.entry);
            ok = written.has_value();
            if (!ok) break;
            if (*written) continue;
        }
        bindEntry(*m_insert, p.entry);
        if (m_insert->exec()) continue;
        // An entry the table refuses would block every entry after it: it is left out.
        ok = primaryCode(m_insert->lastError()) == SqliteResult::Constraint;
        if (!ok) break;
    }
    waitAtMost(deadline);
    ok = ok && q.exec(QStringLiteral("COMMIT"));
    if (ok) {
        m_pending.clear();
        return true;
    }
    q.exec(QStringLiteral("ROLLBACK"));
    // A commit that failed may still have reached the file.
    for (Pending& p : m_pending)
        p.perhapsWritten = true;
    return false;
}

std::optional<bool> HistoryStore::isWritten(const AnswerEntry& entry) {
    bindEntry(*m_find, entry);
    if (!m_find->exec()) return std::nullopt;
    const bool found = m_find->next();
    m_find->finish();
    return found;
}

QList<QuestionStats> HistoryStore::questionStats() {
    QList<QuestionStats> stats;
    if (!readable()) return stats;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // With a single max() SQLite takes the bare columns from the row holding it: the latest.
    if (!q.exec(
            QStringLiteral("SELECT builtin_no, written, reading, SUM(result = 'right'), SUM(result IN %1),"
                           " SUM(result = 'skipped'), MAX(id), answered_at, result FROM answers"
                           " WHERE result IN %2 GROUP BY builtin_no, written, reading"
                           " ORDER BY builtin_no IS NULL, builtin_no, reading")
                .arg(resultNames(isMiss), knownResults())))
        return stats;
    while (q.next()) {
        if (const std::optional<AnswerResult> last = resultFromName(q.value(8).toString()))
            stats.append({keyFrom(q, 0), q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt(),
                          q.value(7).toLongLong(), *last});
    }
    return stats;
}

QList<DayStats> HistoryStore::answersPerDay(QDate lastDay, int days, int utcOffsetSeconds) {
    QList<DayStats> out;
    if (days <= 0 || !lastDay.isValid()) return out;
    const QDate epoch(1970, 1, 1);
    const qint64 firstDay = epoch.daysTo(lastDay) - days + 1;
    for (int i = 0; i < days; ++i)
        out.append({epoch.addDays(firstDay + i), 0, 0, 0});
    if (!readable()) return out;

    const qint64 offsetMs = qint64(utcOffsetSeconds) * 1000;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT (answered_at + :offset) / 86400000 AS day, SUM(result <> 'skipped'),"
                       " SUM(result = 'right'), SUM(result = 'skipped') FROM answers"
                       " WHERE result IN %1 AND answered_at >= :from AND answered_at < :to GROUP BY day")
            .arg(knownResults()));
    q.bindValue(QStringLiteral(":offset"), offsetMs);
    q.bindValue(QStringLiteral(":from"), firstDay * MsPerDay - offsetMs);
    q.bindValue(QStringLiteral(":to"), (firstDay + days) * MsPerDay - offsetMs);
    if (!q.exec()) return out;
    while (q.next()) {
        const qint64 i = q.value(0).toLongLong() - firstDay;
        if (i < 0 || i >= days) continue;
        out[i].answered = q.value(1).toInt();
        out[i].right = q.value(2).toInt();
        out[i].skipped = q.value(3).toInt();
    }
    return out;
}

QList<AnswerEntry> HistoryStore::gameAnswers(qint64 gameId) {
    QList<AnswerEntry> out;
    if (!readable()) return out;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM answers WHERE game_id = ? ORDER BY id").arg(EntryColumns));
    q.addBindValue(gameId);
    if (!q.exec()) return out;
    while (q.next()) {
        if (std::optional<AnswerEntry> e = entryFrom(q)) out.append(std::move(*e));
    }
    return out;
}

qint64 HistoryStore::dataVersion() {
    QSqlQuery q(m_db);
    return q.exec(QStringLiteral("PRAGMA data_version")) && q.next() ? q.value(0).toLongLong() : -1;
}

QList<AnswerEntry> HistoryStore::allAnswers() {
    if (!readable()) return {};
    // Read whole once; afterwards only the rows added since, which this store wrote itself. A
    // change by any other connection moves the data version and the whole is read again.
    const qint64 version = dataVersion();
    const bool cached = m_all.valid && version == m_all.dataVersion && version >= 0;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // The clock may have been set back between two answers: the time they carry decides. The
    // whole is read in that order through its index; the few rows added since by their ids, and
    // put in that order here.
    q.prepare(QStringLiteral("SELECT %1, id FROM answers WHERE id > ? ORDER BY %2")
                  .arg(EntryColumns, cached ? QStringLiteral("id") : QStringLiteral("answered_at, id")));
    q.addBindValue(cached ? m_all.lastId : std::numeric_limits<qint64>::min());
    if (!q.exec()) {
        m_all = {};
        return {};
    }
    QList<AnswerEntry> added;
    qint64 lastId = cached ? m_all.lastId : std::numeric_limits<qint64>::min();
    while (q.next()) {
        lastId = std::max(lastId, q.value(11).toLongLong());
        if (std::optional<AnswerEntry> e = entryFrom(q)) added.append(std::move(*e));
    }
    if (cached)
        std::stable_sort(added.begin(), added.end(),
                         [](const AnswerEntry& a, const AnswerEntry& b) { return a.answeredAtMs < b.answeredAtMs; });
    if (cached && !added.isEmpty() && !m_all.entries.isEmpty() &&
        added.first().answeredAtMs < m_all.entries.last().answeredAtMs) {
        // Answered "before" the last one: the clock was set back. Its place is found by a whole read.
        m_all = {};
        return allAnswers();
    }
    if (!cached) m_all.entries.clear();
    m_all.entries.append(added);
    m_all.lastId = lastId;
    m_all.dataVersion = version;
    m_all.valid = true;
    return m_all.entries;
}

std::optional<StoredFit> HistoryStore::storedFit() {
    // Asked without making a file: a player who never answered has no fit either.
    if (!hasFile() || !readable()) return std::nullopt;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT weights, fitted_at, item_count, held_out_loss, replaced_loss, scope,"
                               " tried_item_count FROM fitted_weights WHERE id = 1")) ||
        !q.next())
        return std::nullopt;
    StoredFit fit;
    fit.weights = weightsFrom(q.value(0).toString());
    fit.fittedAtMs = q.value(1).toLongLong();
    fit.itemCount = q.value(2).toLongLong();
    fit.heldOutLoss = q.value(3).toDouble();
    fit.replacedLoss = q.value(4).toDouble();
    fit.scope = q.value(5).toString();
    fit.triedItemCount = q.value(6).toLongLong();
    return fit;
}

bool HistoryStore::storeFit(const StoredFit& fit) {
    if (!readable()) return false;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO fitted_weights (id, weights, fitted_at, item_count,"
        " held_out_loss, replaced_loss, scope, tried_item_count) VALUES (1, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(fit.weights.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                         : QVariant(weightsText(fit.weights)));
    q.addBindValue(fit.fittedAtMs);
    q.addBindValue(fit.itemCount);
    q.addBindValue(fit.heldOutLoss);
    q.addBindValue(fit.replacedLoss);
    q.addBindValue(fit.scope);
    q.addBindValue(fit.triedItemCount);
    return q.exec();
}

bool HistoryStore::forgetFit() {
    if (!readable()) return false;
    QSqlQuery q(m_db);
    return q.exec(QStringLiteral("DELETE FROM fitted_weights"));
}

std::optional<QList<AnswerEntry>> HistoryStore::readAllAnswers(const QString& path, QString* error) {
    auto failed = [error](const QString& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!QFileInfo(path).isFile()) return failed(QStringLiteral("no such file"));
    // SQLite leaves its shared-memory and log files beside a file it reads in WAL mode, even
    // read-only: a copy is read instead, with the log of answers not yet folded into the file.
    QTemporaryDir copyDir;
    const QString copy = copyDir.filePath(fileName());
    if (!copyDir.isValid() || !QFile::copy(path, copy))
        return failed(QStringLiteral("cannot be copied to be read"));
    const QString log = path + QStringLiteral("-wal");
    if (QFileInfo::exists(log) && !QFile::copy(log, copy + QStringLiteral("-wal")))
        return failed(QStringLiteral("its -wal file cannot be copied to be read"));
    static std::atomic<int> next = 0;
    const QString name = QStringLiteral("history-read-only-%1").arg(next++);
    std::optional<QList<AnswerEntry>> out;
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(copy);
        if (!db.open()) {
            why = db.lastError().text();
        } else {
            // An older file is not brought up to date here: the columns it lacks read as the
            // update would fill them.
            QStringList present;
            QSqlQuery info(db);
            if (info.exec(QStringLiteral("PRAGMA table_info(answers)")))
                while (info.next())
                    present.append(info.value(1).toString());
            QStringList columns = QString(EntryColumns).split(QLatin1Char(','));
            for (QString& c : columns) {
                c = c.trimmed();
                if (!present.contains(c))
                    c = c == QLatin1String("source") ? QStringLiteral("'game'") : QStringLiteral("NULL");
            }
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.exec(QStringLiteral("SELECT %1 FROM answers ORDER BY answered_at, id")
                            .arg(columns.join(QStringLiteral(", "))))) {
                why = q.lastError().text();
            } else {
                QList<AnswerEntry> entries;
                while (q.next())
                    if (std::optional<AnswerEntry> e = entryFrom(q)) entries.append(std::move(*e));
                out = std::move(entries);
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!out) return failed(why);
    return out;
}
