/*
 * Runs the shared formula templates on plain doubles, so callers get the same model the fit
 * differentiates. Each call turns the weights into a fresh model, working out its powers and
 * exponentials again, and keeps nothing afterwards.
 */
#include "review/fsrs.h"

#include "review/fsrs_formulas.h"

namespace Fsrs {

namespace F = Formulas;

double retrievability(double elapsedDays, double stability, const Weights& w) {
    return F::retrievability<double>(elapsedDays, stability, F::Model<double>(w));
}

// Inverts retrievability: a retention of 0.9 gives back the clamped stability, up to rounding, and
// 1 gives 0 days.
double intervalDays(double retention, double stability, const Weights& w) {
    return F::intervalDays<double>(retention, stability, F::Model<double>(w));
}

double initialStability(Grade grade, const Weights& w) {
    return F::initialStability<double>(grade, F::Model<double>(w));
}

// With the default weights Again gives 6.4133, while Easy comes to about -4.77 and is raised to 1.
double initialDifficulty(Grade grade, const Weights& w) {
    return F::initialDifficulty<double>(grade, F::Model<double>(w));
}

MemoryState firstReview(Grade grade, const Weights& w) {
    const F::State<double> s = F::firstReview<double>(grade, F::Model<double>(w));
    return {s.stability, s.difficulty};
}

double nextDifficulty(double difficulty, Grade grade, const Weights& w) {
    return F::nextDifficulty<double>(difficulty, grade, F::Model<double>(w));
}

// Again would be computed like Good here; nextState sends it to stabilityAfterLapse instead.
double stabilityAfterRecall(double difficulty, double stability, double r, Grade grade, const Weights& w) {
    return F::stabilityAfterRecall<double>(difficulty, stability, r, grade, F::Model<double>(w));
}

double stabilityAfterLapse(double difficulty, double stability, double r, const Weights& w) {
    return F::stabilityAfterLapse<double>(difficulty, stability, r, F::Model<double>(w));
}

double shortTermStability(double stability, Grade grade, const Weights& w) {
    return F::shortTermStability<double>(stability, grade, F::Model<double>(w));
}

// Under one day even Again takes the short-term formula. Both state values are clamped first, so a
// zeroed state counts as stability 0.001 and difficulty 1.
MemoryState nextState(MemoryState state, double elapsedDays, Grade grade, const Weights& w) {
    const F::State<double> s =
        F::nextState<double>({state.stability, state.difficulty}, elapsedDays, grade, F::Model<double>(w));
    return {s.stability, s.difficulty};
}

} // namespace Fsrs
