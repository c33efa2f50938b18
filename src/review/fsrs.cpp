#include "review/fsrs.h"

#include "review/fsrs_formulas.h"

namespace Fsrs {

namespace F = Formulas;

double retrievability(double elapsedDays, double stability, const Weights& w) {
    return F::retrievability(elapsedDays, stability, w);
}

double intervalDays(double retention, double stability, const Weights& w) {
    return F::intervalDays(retention, stability, w);
}

double initialStability(Grade grade, const Weights& w) {
    return F::initialStability(grade, w);
}

double initialDifficulty(Grade grade, const Weights& w) {
    return F::initialDifficulty(grade, w);
}

MemoryState firstReview(Grade grade, const Weights& w) {
    const F::State<double> s = F::firstReview(grade, w);
    return {s.stability, s.difficulty};
}

double nextDifficulty(double difficulty, Grade grade, const Weights& w) {
    return F::nextDifficulty(difficulty, grade, w);
}

double stabilityAfterRecall(double difficulty, double stability, double r, Grade grade, const Weights& w) {
    return F::stabilityAfterRecall(difficulty, stability, r, grade, w);
}

double stabilityAfterLapse(double difficulty, double stability, double r, const Weights& w) {
    return F::stabilityAfterLapse(difficulty, stability, r, w);
}

double shortTermStability(double stability, Grade grade, const Weights& w) {
    return F::shortTermStability(stability, grade, w);
}

MemoryState nextState(MemoryState state, double elapsedDays, Grade grade, const Weights& w) {
    const F::State<double> s =
        F::nextState<double>({state.stability, state.difficulty}, elapsedDays, grade, w);
    return {s.stability, s.difficulty};
}

} // namespace Fsrs
