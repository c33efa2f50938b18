#pragma once
#include "history/history_store.h"
#include "review/fsrs.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The grade an answer earns: wrong or timed out is Again, right with a hint Hard, right without
// one Good, or Easy when it also took at most a third of its time. A skip is no review.
std::optional<Grade> gradeOf(AnswerResult result, int hints, double secondsUsed, double secondsGiven);

inline constexpr qint64 MsPerDay = 86'400'000;

// What the model believes the player remembers of one question, as of the last review.
struct ProverbMemory {
    QuestionKey question;
    double stability = 0;    // days
    double difficulty = 0;   // 1..10
    qint64 lastReviewMs = 0; // UTC, milliseconds since the epoch
    int reviews = 0;
    int lapses = 0; // Again after the first review
    double decay = Fsrs::DefaultWeights[20]; // of the weights it was worked out with

    double recall(qint64 nowMs) const;
    // When the chance of recall falls below the desired retention.
    qint64 dueMs() const;
    bool due(qint64 nowMs) const;
};

// One memory per question answered at least once (skips are not answers), in the order each
// was first answered. Derived afresh from the history every time, never stored, so a change of
// model never needs a migration. `secondsGiven` says how long an entry's question had.
QList<ProverbMemory> memoriesFromHistory(const QList<AnswerEntry>& entriesInTimeOrder,
                                         const std::function<double(const AnswerEntry&)>& secondsGiven,
                                         const Fsrs::Weights& weights = Fsrs::DefaultWeights);

enum class ReviewOrder {
    MostLikelyFirst,   // highest chance of recall first
    MostForgottenFirst // lowest chance of recall first
};

// The due memories, at most `most`, in `order`. The default is the order the review simulation
// (bench/review_sim) found to keep the most proverbs known.
QList<ProverbMemory> dueForReview(const QList<ProverbMemory>& memories, qint64 nowMs, int most,
                                  ReviewOrder order = ReviewOrder::MostLikelyFirst);

// When a question comes back, in words a child can read: 今日, 明日, N日後, N週間後, Nか月後.
// Days are calendar days in a time zone `utcOffsetSeconds` east of UTC.
QString comesBackText(qint64 dueMs, qint64 nowMs, int utcOffsetSeconds);
