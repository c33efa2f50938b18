#pragma once
#include "history/history_store.h"
#include "review/fsrs.h"

#include <QList>
#include <optional>

// The memory model's weights for the player whose history this is: their own once a fit was
// kept, the defaults until then, and whenever what is stored does not read as weights the model
// can use. Read afresh from the history each time, so a fit kept or taken away shows at once.
struct PlayerWeights {
    Fsrs::Weights weights = Fsrs::DefaultWeights;
    bool fitted = false;
    qint64 itemCount = 0; // the items they were fitted to; 0 for the defaults

    static PlayerWeights of(const std::optional<StoredFit>& stored);
    static PlayerWeights read(HistoryStore& history) { return of(history.storedFit()); }
    // 21 finite numbers, each within what the model allows it.
    static bool usable(const QList<double>& weights);
};
