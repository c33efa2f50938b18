#include "review/review_scheduler.h"

ReviewScheduler::ReviewScheduler(HistoryStore& history, NumberOf numberOf, SecondsGiven secondsGiven,
                                 WallClock now, WeightsOf weights)
    : m_history(history), m_numberOf(std::move(numberOf)), m_secondsGiven(std::move(secondsGiven)),
      m_now(std::move(now)), m_weights(std::move(weights)) {}

void ReviewScheduler::refresh() {
    m_memories = m_history.hasFile() ? memoriesFromHistory(m_history.allAnswers(), m_secondsGiven,
                                                           m_weights ? m_weights() : Fsrs::DefaultWeights)
                                     : QList<ProverbMemory>{};
    m_byNumber.clear();
    for (qsizetype i = 0; i < m_memories.size(); ++i) {
        const int32_t n = m_numberOf(m_memories[i].question);
        if (n > 0) m_byNumber.insert(n, i);
    }
}

QList<int32_t> ReviewScheduler::dueQuestions(int most) const {
    QList<ProverbMemory> posable;
    for (const ProverbMemory& m : m_memories) {
        if (m_numberOf(m.question) > 0) posable.append(m);
    }
    QList<int32_t> numbers;
    for (const ProverbMemory& m : dueForReview(posable, m_now(), most))
        numbers.append(m_numberOf(m.question));
    return numbers;
}

int ReviewScheduler::dueCount() const {
    const qint64 now = m_now();
    int count = 0;
    for (auto it = m_byNumber.cbegin(); it != m_byNumber.cend(); ++it) {
        if (m_memories[it.value()].due(now)) ++count;
    }
    return count;
}

std::optional<qint64> ReviewScheduler::dueMs(int32_t number) const {
    const auto it = m_byNumber.constFind(number);
    if (it == m_byNumber.cend()) return std::nullopt;
    return m_memories[it.value()].dueMs();
}
