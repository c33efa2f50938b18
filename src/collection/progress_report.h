#pragma once
#include "collection/proverb_collection.h"
#include "history/history_store.h"

#include <QDate>
#include <QList>
#include <QString>

class QDateTime;

// What a progress report tells of one player: the collection's rows and chart as the window has
// them, and what only the whole history knows.
struct ProgressFacts {
    struct Miss {
        QString written;
        QString reading;
        qint64 atMs = 0; // the latest miss of it
    };
    QList<ProverbRow> rows;
    QList<DayStats> lastDays; // the chart's days, oldest first
    int answers = 0;          // judged answers; a skip is not an answer
    int daysAnswered = 0;     // calendar days with at least one of them
    QList<Miss> recentMisses; // newest first, each proverb once

    // Days are counted in a time zone `utcOffsetSeconds` east of UTC; "recent" is the last
    // ProgressReport::RecentDays days before `nowMs`.
    static ProgressFacts gather(QList<ProverbRow> rows, QList<DayStats> lastDays,
                                const QList<AnswerEntry>& history, qint64 nowMs, int utcOffsetSeconds);
};

// One player's progress as an A4 PDF to print or keep: the board, the chart and the lists of
// what is known, missed lately and due for review.
class ProgressReport {
public:
    static constexpr int RecentDays = 30;

    // Empty when it was written; otherwise the line to show the player. A file already there
    // is replaced whole or left as it was.
    static QString write(const QString& pdfPath, const QString& playerName, const ProgressFacts& facts,
                         const QDateTime& now);
    // The name proposed for a report of `day`, with what a file name cannot hold made safe.
    static QString fileName(const QString& playerName, QDate day);
};
