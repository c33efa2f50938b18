#include "review/review_fitter.h"

#include "history/history_store.h"
#include "review/player_weights.h"

#include <algorithm>

namespace {

QString scopeName(FsrsFit::Scope scope) {
    switch (scope) {
    case FsrsFit::Scope::Defaults:
        return QStringLiteral("defaults");
    case FsrsFit::Scope::FirstStabilities:
        return QStringLiteral("first_stabilities");
    case FsrsFit::Scope::All:
        return QStringLiteral("all");
    }
    return {};
}

// Every item is an answer with a grade: the answers bound the items from above, and cost nothing
// to count on the UI thread.
std::size_t gradedAnswers(const QList<AnswerEntry>& entries) {
    return std::size_t(std::count_if(entries.cbegin(), entries.cend(),
                                     [](const AnswerEntry& e) { return e.result != AnswerResult::Skipped; }));
}

} // namespace

ReviewFitter::ReviewFitter(HistoryStore& history, SecondsGiven secondsGiven, WallClock now, QObject* parent)
    : ReviewFitter(
          history, std::move(secondsGiven), std::move(now),
          [](const std::vector<FsrsFit::Item>& items, const Fsrs::Weights& start) {
              return FsrsFit::fit(items, start);
          },
          parent) {}

ReviewFitter::ReviewFitter(HistoryStore& history, SecondsGiven secondsGiven, WallClock now, Fit fit,
                           QObject* parent)
    : QObject(parent), m_history(history), m_secondsGiven(std::move(secondsGiven)), m_now(std::move(now)),
      m_fit(std::move(fit)) {}

// The task waits for a fit still running: it touches nothing of this object's.
ReviewFitter::~ReviewFitter() = default;

void ReviewFitter::considerFitting() {
    if (m_task.isPending()) {
        m_askedMeanwhile = true;
        return;
    }
    // Asked without making a file: no answers, nothing to learn from.
    if (!m_history.hasFile()) return;
    const std::optional<StoredFit> stored = m_history.storedFit();
    const std::size_t tried = stored ? std::size_t(std::max<qint64>(0, stored->triedItemCount)) : 0;
    QList<AnswerEntry> entries = m_history.allAnswers();
    const std::size_t most = gradedAnswers(entries);
    if (most < tried + NewItemsForAFit || FsrsFit::scopeFor(most) == FsrsFit::Scope::Defaults) return;
    // Copies only: the work never sees the store, this object or anything of Qt's but values.
    m_task.start([entries = std::move(entries), secondsGiven = m_secondsGiven,
                  current = PlayerWeights::of(stored).weights, tried,
                  fit = m_fit] { return attempt(entries, secondsGiven, current, tried, fit); },
                 this, [this] { fitDone(); });
}

ReviewFitter::Outcome ReviewFitter::attempt(const QList<AnswerEntry>& entries,
                                            const SecondsGiven& secondsGiven, const Fsrs::Weights& current,
                                            std::size_t triedItems, const Fit& fit) {
    const std::vector<FsrsFit::Item> items = FsrsFit::itemsFromHistory(entries, secondsGiven);
    Outcome out;
    out.itemCount = items.size();
    if (items.size() < triedItems + NewItemsForAFit ||
        FsrsFit::scopeFor(items.size()) == FsrsFit::Scope::Defaults)
        return out;
    // The newest fifth is held out: weights are judged on answers they were not fitted to, as
    // the answers to come will be.
    const std::size_t held = std::max<std::size_t>(1, items.size() / 5);
    const std::vector<FsrsFit::Item> learnt(items.begin(), items.end() - std::ptrdiff_t(held));
    const std::vector<FsrsFit::Item> heldOut(items.end() - std::ptrdiff_t(held), items.end());
    out.tried = true;
    out.scope = FsrsFit::scopeFor(learnt.size());
    out.weights = fit(learnt, current);
    out.heldOutLoss = FsrsFit::logLoss(heldOut, out.weights);
    out.replacedLoss = FsrsFit::logLoss(heldOut, current);
    // A loss that is not a number compares false: such weights are never kept.
    out.better = out.heldOutLoss < out.replacedLoss &&
                 PlayerWeights::usable(QList<double>(out.weights.begin(), out.weights.end()));
    return out;
}

void ReviewFitter::fitDone() {
    Outcome out;
    bool done = false;
    try {
        out = m_task.take();
        done = true;
    } catch (...) {
        // A fit that failed changes nothing; the next game asks again.
    }
    if (done && out.tried) {
        StoredFit row;
        if (out.better) {
            row.weights = QList<double>(out.weights.begin(), out.weights.end());
            row.fittedAtMs = m_now();
            row.itemCount = qint64(out.itemCount);
            row.heldOutLoss = out.heldOutLoss;
            row.replacedLoss = out.replacedLoss;
            row.scope = scopeName(out.scope);
        } else if (std::optional<StoredFit> stored = m_history.storedFit()) {
            // The weights in use stay; only the try is noted, so the next one waits for new answers.
            row = *stored;
        }
        row.triedItemCount = qint64(out.itemCount);
        // A fit that could not be kept now is tried again after the next game.
        if (m_history.storeFit(row) && out.better) emit weightsChanged();
    }
    emit fitEnded();
    if (std::exchange(m_askedMeanwhile, false)) considerFitting();
}
