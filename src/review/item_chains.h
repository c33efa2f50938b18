#pragma once
#include "review/fsrs_fit.h"
#include "review/fsrs_formulas.h"

#include <cstddef>
#include <vector>

namespace FsrsFit {

// A question's items follow one another: each one's history is the one before's plus that one's
// labelled review (and any same-day reviews after it). Walking such a chain works out every
// item's recall in one pass, where replaying each history from its start would cost the square
// of a question's reviews. Questions are not named in an item, so links are found by matching
// histories; items with equal histories are interchangeable, since the state follows from the
// history alone.
using Chain = std::vector<std::size_t>; // item indices, each item extending the one before

// Every item in exactly one chain.
std::vector<Chain> chainsOf(const std::vector<Item>& items);

// Calls visit(item index, recall) for each item of the chain, in its order.
template <typename T, typename Visit>
void walkChain(const std::vector<Item>& items, const Chain& chain, const Fsrs::Formulas::WeightsOf<T>& w,
               Visit&& visit) {
    const Fsrs::Formulas::Model<T> m(w);
    Fsrs::Formulas::State<T> s = Fsrs::Formulas::firstReview(items[chain.front()].history.front().grade, m);
    std::size_t applied = 1;
    for (std::size_t index : chain) {
        const Item& item = items[index];
        for (std::size_t i = applied; i < item.history.size(); ++i)
            s = Fsrs::Formulas::nextState(s, item.history[i].elapsedDays, item.history[i].grade, m);
        applied = item.history.size();
        visit(index, Fsrs::Formulas::retrievability(item.elapsedDays, s.stability, m));
    }
}

} // namespace FsrsFit
