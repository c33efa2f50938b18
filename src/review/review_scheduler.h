#pragma once
#include "history/history_store.h"
#include "review/memory_model.h"

#include <QHash>
#include <QList>
#include <functional>
#include <optional>

// Which questions a review round may pose now: the memories of the whole history, the due ones
// among them in the round's order, and when each question comes back. Read afresh by refresh(),
// so it never disagrees with the history.
class ReviewScheduler {
public:
    // The question number a history key stands for now, 0 when it can no longer be posed (a
    // player's question taken out of the file).
    using NumberOf = std::function<int32_t(const QuestionKey&)>;
    using SecondsGiven = std::function<double(const AnswerEntry&)>;
    using WallClock = std::function<qint64()>; // UTC milliseconds since the epoch
    // The memory model's weights for this player, asked at each refresh; none: the defaults.
    using WeightsOf = std::function<Fsrs::Weights()>;

    ReviewScheduler(HistoryStore& history, NumberOf numberOf, SecondsGiven secondsGiven, WallClock now,
                    WeightsOf weights = {});

    void refresh();
    // The due questions that can be posed, at most `most`, in the order a round takes them.
    QList<int32_t> dueQuestions(int most) const;
    int dueCount() const;
    // When question `number` comes back, by the last refresh; none for one never answered.
    std::optional<qint64> dueMs(int32_t number) const;
    qint64 nowMs() const { return m_now(); }

private:
    HistoryStore& m_history;
    NumberOf m_numberOf;
    SecondsGiven m_secondsGiven;
    WallClock m_now;
    WeightsOf m_weights;
    QList<ProverbMemory> m_memories;
    QHash<int32_t, qsizetype> m_byNumber; // into m_memories
};
