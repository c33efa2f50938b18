#pragma once
#include "history/history_store.h"
#include "review/fsrs.h"

#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <vector>

// Fitting the memory model's weights to one player's own answers.
namespace FsrsFit {

// The published spread of each weight across users: the fit's pull toward the defaults is
// measured in it.
inline constexpr std::array<double, 21> WeightSpread = {6.43, 9.66, 17.58, 27.85, 0.57, 0.28, 0.6,
                                                        0.12, 0.39, 0.18,  0.33,  0.3,  0.09, 0.16,
                                                        0.57, 0.25, 1.03,  0.31,  0.32, 0.14, 0.27};

// One review of a question: days since the one before (0 for its first), and its grade.
struct Review {
    double elapsedDays;
    Grade grade;
};

// A question's reviews up to (not including) a review at least a day after the one before it,
// and that review's outcome, the label.
struct Item {
    std::vector<Review> history;
    double elapsedDays;
    bool recalled;
    qint64 order; // the labelled review's time (ms) or position; items are sorted by it
};

// Items in time order (by the labelled review's time); answers with no grade (skips) are not
// reviews. Grades and elapsed days follow memoriesFromHistory exactly.
std::vector<Item> itemsFromHistory(const QList<AnswerEntry>& entriesInTimeOrder,
                                   const std::function<double(const AnswerEntry&)>& secondsGiven);

// One line of a plain review log: which question, on which day (a day number; fractions allowed)
// and its grade.
struct ReviewRow {
    QString question;
    double day;
    Grade grade;
};
// Items from a review log in time order; `order` is the labelled row's index.
std::vector<Item> itemsFromReviews(const std::vector<ReviewRow>& rowsInTimeOrder);

// How much of the model a history of so many items can bear: under 8 the defaults, 8..63 only the
// first stabilities w0–w3, 64 or more all 21.
enum class Scope { Defaults, FirstStabilities, All };
Scope scopeFor(std::size_t itemCount);

// The fitted weights; applies scopeFor itself (Defaults returns `start` unchanged, FirstStabilities
// changes only w0–w3). The fit starts from `start` but is pulled toward the defaults, whatever the
// start. `items` in time order: later ones weigh more. Deterministic (fixed seed): the same
// weights on every run and machine.
Fsrs::Weights fit(const std::vector<Item>& items, const Fsrs::Weights& start = Fsrs::DefaultWeights);

// The plain mean binary cross-entropy of the predicted recall against the labels.
double logLoss(const std::vector<Item>& items, const Fsrs::Weights& w);
// The root mean square gap between predicted and observed recall over bins of similar items.
double rmseBins(const std::vector<Item>& items, const Fsrs::Weights& w);

// The fit's objective over all items as one batch (recency-weighted cross-entropy plus the pull
// toward the defaults) and its exact gradient.
struct Objective {
    double loss;
    Fsrs::Weights gradient;
};
Objective objective(const std::vector<Item>& items, const Fsrs::Weights& w);

// The predicted chance of recall of an item's label.
double predictedRecall(const Item& item, const Fsrs::Weights& w);

} // namespace FsrsFit
