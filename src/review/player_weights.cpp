#include "review/player_weights.h"

#include <cmath>

namespace {
// The first stabilities are days and the decay shapes the whole curve: outside these the
// model's intervals are nonsense (zero, or centuries).
constexpr double LeastStability = 0.001, MostStability = 100;
constexpr double LeastDecay = 0.1, MostDecay = 0.8;
} // namespace

bool PlayerWeights::usable(const QList<double>& weights) {
    if (weights.size() != qsizetype(Fsrs::DefaultWeights.size())) return false;
    for (qsizetype i = 0; i < weights.size(); ++i) {
        const double w = weights[i];
        if (!std::isfinite(w) || w < 0) return false;
        if (i < 4 && (w < LeastStability || w > MostStability)) return false;
        if (i == 20 && (w < LeastDecay || w > MostDecay)) return false;
    }
    return true;
}

PlayerWeights PlayerWeights::of(const std::optional<StoredFit>& stored) {
    if (!stored || !usable(stored->weights)) return {};
    PlayerWeights p;
    for (qsizetype i = 0; i < stored->weights.size(); ++i)
        p.weights[size_t(i)] = stored->weights[i];
    p.fitted = true;
    p.itemCount = std::max<qint64>(0, stored->itemCount);
    return p;
}
