/*
 * Turns a stored fit into the weights to use, falling back to the defaults when there is none or
 * it fails the check on count, finiteness and range.
 */
#include "review/player_weights.h"

#include <algorithm>
#include <cmath>

bool PlayerWeights::usable(const QList<double>& weights) {
    // Must come first: the loop below indexes the weights by the bounds' positions.
    if (weights.size() != qsizetype(Fsrs::WeightBounds.size())) return false;
    for (size_t i = 0; i < Fsrs::WeightBounds.size(); ++i) {
        const double w = weights[qsizetype(i)];
        // Outside its range the model's intervals are nonsense: zero, or centuries.
        if (!std::isfinite(w) || w < Fsrs::WeightBounds[i].low || w > Fsrs::WeightBounds[i].high)
            return false;
    }
    return true;
}

PlayerWeights PlayerWeights::of(const std::optional<StoredFit>& stored) {
    if (!stored || !usable(stored->weights)) return {};
    PlayerWeights p;
    std::copy(stored->weights.cbegin(), stored->weights.cend(), p.weights.begin());
    p.fitted = true;
    p.itemCount = std::max<qint64>(0, stored->itemCount);
    return p;
}
