#pragma once
#include "catalogue/question_key.h"
#include "history/answer_result.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <optional>

class QSqlError;
class QSqlQuery;
class WallClock;

struct AnswerEntry {
    qint64 answeredAtMs = 0; // UTC, milliseconds since the epoch
    qint64 gameId = 0;
    QuestionKey question;
    AnswerResult result = AnswerResult::Right;
    int hints = 0; // letters given by hints
    double secondsUsed = 0;
    int stage = 1; // 1..3
    AnswerSource source = AnswerSource::Game;
    double secondsGiven = 0; // the time allowed; 0 when unknown
    bool operator==(const AnswerEntry&) const = default;
};

struct QuestionStats {
    QuestionKey question;
    int timesRight = 0;
    int timesWrong = 0; // wrong answers and timeouts
    int timesSkipped = 0;
    qint64 lastAnsweredAtMs = 0;
    AnswerResult lastResult = AnswerResult::Right;
};

// The memory model's weights fitted to this player, as the history keeps them. The weights are as
// read, not yet checked against the model: its room knows what it accepts.
struct StoredFit {
    QList<double> weights;     // empty when the defaults are in use or the text does not parse
    qint64 fittedAtMs = 0;     // when the weights in use were fitted
    qint64 itemCount = 0;      // items the history held at that fit
    double heldOutLoss = 0;    // log loss of these weights on the items held out of that fit
    double replacedLoss = 0;   // of the weights they replaced, on the same items
    QString scope;             // which weights the fit moved
    qint64 triedItemCount = 0; // items at the last attempt, kept or not
};

struct DayStats {
    QDate day;
    int answered = 0; // judged right, wrong or timed out; skips are not answers
    int right = 0;
    int skipped = 0;
    double accuracy() const { return answered == 0 ? 0.0 : double(right) / answered; }
};

// The answer history: one SQLite file in the data folder, opened at first use. It never costs the
// player a game: when the file cannot be opened or written the store says so and records
// nothing; a damaged file, another program's, or an older one that cannot be brought to this
// version, is moved aside under a dated name, unchanged, and a fresh one made. Answers another
// program's lock keeps out are held and written once it lets go, at the latest when the window
// closes.
// For the UI thread only. The readings are not const: the first call of any of them opens the
// file, which may make it or move a damaged one aside.
class HistoryStore {
public:
    // 1: the game's answers. 2: each answer says whether a review round asked it, and the time
    // it was given. 3: an answer may come from practice too. 4: the memory model's weights fitted
    // to the player. Older files are brought up to date in place when opened.
    static constexpr int SchemaVersion = 4;
    static QString fileName() { return QStringLiteral("history.sqlite"); }
    // How long an answer, and the window's close, wait for another program to let go of the file:
    // a short hold is waited out; a long one costs the game no more than this.
    static constexpr int AnswerWaitMs = 200;
    static constexpr int ClosingWaitMs = 3000;

    // `wallClock` dates a damaged file moved aside.
    HistoryStore(const QString& path, WallClock& wallClock);
    // On the system's clock.
    explicit HistoryStore(const QString& path);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    bool isAvailable();
    // Whether there are answers to read at all: the file is open or exists. Asks without
    // opening, so a look that finds nothing makes no file.
    bool hasFile() const;
    // The player-facing reason, once after the store became unavailable; empty otherwise.
    QString takeUnavailableNotice();
    static QString unavailableMessage();
    // Where a damaged file, or another program's, was moved, if one was.
    QString movedAsidePath() {
        ensureOpen();
        return m_movedAside;
    }

    // False when it could not be written now; a failed entry is tried again with the next one,
    // and at the flush of the window's close.
    bool record(const AnswerEntry& entry);
    // Writes the entries not written yet, waiting at most `waitMs` for another program's lock;
    // true when none is left.
    bool flush(int waitMs);

    QList<QuestionStats> questionStats();
    // One entry per day, oldest first, for the `days` days ending with `lastDay`, the days
    // counted in a time zone `utcOffsetSeconds` east of UTC.
    QList<DayStats> answersPerDay(QDate lastDay, int days, int utcOffsetSeconds);
    // In the order they were answered.
    QList<AnswerEntry> gameAnswers(qint64 gameId);
    // Every answer, oldest first (ties in the order they were recorded).
    QList<AnswerEntry> allAnswers();
    // The same from a file that is only read, never changed, migrated or moved, and nothing is
    // made beside it: for tools that look at a player's history. Nothing when it cannot be read,
    // with the reason in `error`.
    static std::optional<QList<AnswerEntry>> readAllAnswers(const QString& path, QString* error);

    // Nothing when no fit was kept, or the file cannot be read now.
    std::optional<StoredFit> storedFit();
    // Replaces the stored fit; false when it could not be written now (nothing is retried).
    bool storeFit(const StoredFit& fit);
    bool forgetFit();

private:
    enum class OpenResult { Opened, Damaged, Held, Failed };
    // Held: another program held the file when it was opened; it is tried again at the next use.
    enum class State { Unopened, Open, Held, Unusable };
    // An entry not yet written. One that was in a batch whose end was not seen may be in the
    // file already, and is looked for before it is written again.
    struct Pending {
        AnswerEntry entry;
        bool perhapsWritten = false;
    };
    void ensureOpen(const QDeadlineTimer& deadline = QDeadlineTimer(0));
    OpenResult tryOpen(const QDeadlineTimer& deadline);
    static OpenResult failureOf(const QSqlError& e);
    OpenResult makeSchema();
    OpenResult migrateFrom(int version);
    void close();
    bool moveAside();
    bool writePending(const QDeadlineTimer& deadline);
    std::optional<bool> isWritten(const AnswerEntry& entry);
    void waitAtMost(const QDeadlineTimer& deadline);
    // Opens the file, and writes what waits, for a reading.
    bool readable();

    QString m_path;
    WallClock& m_wallClock;
    QString m_connection;
    QSqlDatabase m_db;
    std::unique_ptr<QSqlQuery> m_insert;
    std::unique_ptr<QSqlQuery> m_find;
    QList<Pending> m_pending;
    int m_busyTimeoutMs = 0;
    // Every answer as last read, so that a further reading takes only the rows added since.
    struct AllAnswers {
        bool valid = false;
        qint64 dataVersion = -1;
        qint64 lastId = 0;
        QList<AnswerEntry> entries;
    } m_all;
    qint64 dataVersion();
    State m_state = State::Unopened;
    bool m_noticeGiven = false;
    QString m_movedAside;
};
