#include "review/memory_model.h"

#include "review/fsrs_formulas.h"

#include <QHash>
#include <QPair>
#include <algorithm>
#include <cmath>
#include <vector>

std::optional<Grade> gradeOf(AnswerResult result, int hints, double secondsUsed, double secondsGiven) {
    switch (result) {
    case AnswerResult::Skipped:
        return std::nullopt;
    case AnswerResult::Wrong:
    case AnswerResult::TimedOut:
        return Grade::Again;
    case AnswerResult::Right:
        break;
    }
    if (hints > 0) return Grade::Hard;
    // Multiplying keeps the boundary exact: 10 of 30 seconds is a third, not 0.333….
    if (secondsGiven > 0 && secondsUsed * 3 <= secondsGiven) return Grade::Easy;
    return Grade::Good;
}

namespace {
// Only the decay of a memory's weights bears on its curve once its stability is known.
Fsrs::Weights withDecay(double decay) {
    Fsrs::Weights w = Fsrs::DefaultWeights;
    w[20] = decay;
    return w;
}
} // namespace

double ProverbMemory::recall(qint64 nowMs) const {
    return Fsrs::retrievability(double(nowMs - lastReviewMs) / MsPerDay, stability, withDecay(decay));
}

qint64 ProverbMemory::dueMs() const {
    const double days = Fsrs::intervalDays(Fsrs::DesiredRetention, stability, withDecay(decay));
    return lastReviewMs + qint64(std::llround(days * MsPerDay));
}

bool ProverbMemory::due(qint64 nowMs) const {
    return recall(nowMs) < Fsrs::DesiredRetention;
}

QList<ProverbMemory> memoriesFromHistory(const QList<AnswerEntry>& entriesInTimeOrder,
                                         const std::function<double(const AnswerEntry&)>& secondsGiven,
                                         const Fsrs::Weights& weights) {
    QList<ProverbMemory> memories;
    const Fsrs::Formulas::Model<double> model(weights);
    // Built-in questions by number in a flat table, the player's by written form and reading:
    // one look-up per entry keeps 100 000 entries in one quick pass.
    std::vector<qsizetype> builtinIndex;
    QHash<QPair<QString, QString>, qsizetype> ownIndex;
    for (const AnswerEntry& e : entriesInTimeOrder) {
        const std::optional<Grade> grade =
            gradeOf(e.result, e.hints, e.secondsUsed,
                    e.result == AnswerResult::Right && e.hints == 0 ? secondsGiven(e) : 0);
        if (!grade) continue;
        qsizetype* slot;
        if (e.question.builtinNo > 0) {
            const auto no = size_t(e.question.builtinNo);
            if (builtinIndex.size() <= no) builtinIndex.resize(no + 1, -1);
            slot = &builtinIndex[no];
        } else {
            const QPair<QString, QString> key{e.question.written, e.question.reading};
            auto it = ownIndex.find(key);
            if (it == ownIndex.end()) it = ownIndex.insert(key, -1);
            slot = &it.value();
        }
        if (*slot < 0) {
            *slot = memories.size();
            const Fsrs::Formulas::State<double> first = Fsrs::Formulas::firstReview(*grade, model);
            memories.append({e.question, first.stability, first.difficulty, e.answeredAtMs, 1, 0, weights[20]});
            continue;
        }
        ProverbMemory& m = memories[*slot];
        const double elapsedDays = double(e.answeredAtMs - m.lastReviewMs) / MsPerDay;
        const Fsrs::Formulas::State<double> next =
            Fsrs::Formulas::nextState<double>({m.stability, m.difficulty}, elapsedDays, *grade, model);
        m.stability = next.stability;
        m.difficulty = next.difficulty;
        m.lastReviewMs = std::max(m.lastReviewMs, e.answeredAtMs);
        ++m.reviews;
        if (*grade == Grade::Again) ++m.lapses;
    }
    return memories;
}

QList<ProverbMemory> dueForReview(const QList<ProverbMemory>& memories, qint64 nowMs, int most,
                                  ReviewOrder order) {
    struct Due {
        double recall;
        qsizetype index;
    };
    std::vector<Due> due;
    for (qsizetype i = 0; i < memories.size(); ++i) {
        const double r = memories[i].recall(nowMs);
        if (r < Fsrs::DesiredRetention) due.push_back({r, i});
    }
    // Highest recall first. A round is too short for all that is due; one barely below the line
    // is saved by a review and then lasts longer, while a long-forgotten one is mostly missed
    // again and only starts over. hirari_review_sim (bench/review_sim) plays a learner who
    // forgets by a model other than this one and prints how many proverbs each order keeps.
    // Ties keep the history's order, so a round is the same every time.
    std::stable_sort(due.begin(), due.end(), [order](const Due& a, const Due& b) {
        return order == ReviewOrder::MostLikelyFirst ? a.recall > b.recall : a.recall < b.recall;
    });
    QList<ProverbMemory> chosen;
    for (const Due& d : due) {
        if (chosen.size() >= most) break;
        chosen.append(memories[d.index]);
    }
    return chosen;
}

QString comesBackText(qint64 dueMs, qint64 nowMs, int utcOffsetSeconds) {
    const qint64 offsetMs = qint64(utcOffsetSeconds) * 1000;
    auto localDay = [offsetMs](qint64 ms) {
        const qint64 local = ms + offsetMs;
        return local / MsPerDay - (local % MsPerDay < 0 ? 1 : 0);
    };
    const qint64 days = localDay(dueMs) - localDay(nowMs);
    if (days <= 0) return QStringLiteral("今日");
    if (days == 1) return QStringLiteral("明日");
    if (days < 14) return QStringLiteral("%1日後").arg(days);
    // Weeks up to about two months, then months: a child counts 8週間 more easily than 59日.
    if (days < 60) return QStringLiteral("%1週間後").arg(days / 7);
    return QStringLiteral("%1か月後").arg(days / 30);
}
