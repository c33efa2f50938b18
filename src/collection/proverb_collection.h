#pragma once
// What the collection window lists: every built-in proverb and every loaded question of the
// player, with what the answer history says about each.
#include "history/answer_result.h"
#include "review/fsrs.h"

#include <QList>
#include <QString>

class HistoryStore;
class QuestionCatalogue;
struct AnswerEntry;
struct QuestionStats;

// How well the player knows a proverb, from worst to best.
enum class Knowledge { Unanswered, Missed, Answered, Known };

struct ProverbRow {
    int number = 0; // the game's question number: built-in ones first, then the player's
    QString written;
    QString reading;
    QString meaning;    // empty for the player's questions
    QString example;    // a sentence using it; empty for the player's questions
    QString searchText; // written form and reading, katakana folded to hiragana
    int timesRight = 0;
    int timesWrong = 0;          // wrong answers and timeouts
    qint64 lastAnsweredAtMs = 0; // 0 when it never came up
    bool inThisGame = false;
    bool missedThisGame = false;
    Knowledge knowledge = Knowledge::Unanswered;
    // From the memory model over the whole history; 0 and empty when it was never answered.
    qint64 dueMs = 0;
    bool dueNow = false;
    QString comesBack; // 今日, 明日, 3日後, ...

    bool isBuiltin() const;
    bool answered() const { return timesRight + timesWrong > 0; }
};

// Appended, never reordered: a filter's value is its button's id.
enum class CollectionFilter { All, Unanswered, MissedEver, ThisGame, DueNow };

namespace ProverbCollection {

// Known: right at least three times and right the last time it came up. A skip is the last
// word too: passing on a proverb is no sign of knowing it.
Knowledge knowledgeOf(const QuestionStats& stats);

// Katakana as hiragana, so that a search matches either way of writing.
QString foldKana(const QString& text);

// Every row, built-in ones first, then the player's questions as `catalogue` holds them now,
// from one reading of the history (and of `gameId`'s answers). When each comes back for review
// is told as of `nowMs`, in calendar days of a time zone `utcOffsetSeconds` east of UTC, by the
// memory model with `weights`.
QList<ProverbRow> read(HistoryStore& history, qint64 gameId, const QuestionCatalogue& catalogue, qint64 nowMs,
                       int utcOffsetSeconds, const Fsrs::Weights& weights = Fsrs::DefaultWeights);

// The time the standard pace gave an entry's question, which a quick answer is measured against:
// the time it had taken back to the standard pace, or when the history does not know it (an
// older entry, or one with no limit), the first stage's.
double secondsGivenOf(const AnswerEntry& entry);

// `foldedSearch` is a search already passed through foldKana and trimmed.
bool accepts(const ProverbRow& row, CollectionFilter filter, bool missedOnly, const QString& foldedSearch);

} // namespace ProverbCollection
