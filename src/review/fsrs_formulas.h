#pragma once
#include "review/fsrs.h"

#include <array>
#include <cmath>

// The memory model's formulas over any number type: double for the game, a dual number for the
// fit's exact gradients. A number type supplies exp, log and pow (found by argument-dependent
// look-up, or std's for double), arithmetic with double, and valueOf() for comparisons.
namespace Fsrs::Formulas {

inline double valueOf(double x) {
    return x;
}

template <typename T> using WeightsOf = std::array<T, 21>;

template <typename T> T clampTo(const T& x, double lo, double hi) {
    if (valueOf(x) < lo) return T(lo);
    if (valueOf(x) > hi) return T(hi);
    return x;
}

template <typename T> T clampStability(const T& s) {
    return clampTo(s, MinStability, MaxStability);
}
template <typename T> T clampDifficulty(const T& d) {
    return clampTo(d, MinDifficulty, MaxDifficulty);
}

inline double gradeValue(Grade g) {
    return static_cast<int>(g);
}

// Chosen so that the chance of recall is exactly 90 % when the elapsed time equals the stability.
template <typename T> T factor(const WeightsOf<T>& w) {
    using std::pow;
    return pow(T(0.9), -1.0 / w[20]) - 1.0;
}

template <typename T> T retrievability(double elapsedDays, const T& stability, const WeightsOf<T>& w) {
    using std::pow;
    const double t = elapsedDays > 0 ? elapsedDays : 0.0;
    return pow(1.0 + factor(w) * t / clampStability(stability), -w[20]);
}

template <typename T> T intervalDays(double retention, const T& stability, const WeightsOf<T>& w) {
    using std::pow;
    return clampStability(stability) / factor(w) * (pow(T(retention), -1.0 / w[20]) - 1.0);
}

template <typename T> T initialStability(Grade grade, const WeightsOf<T>& w) {
    return clampStability(w[static_cast<int>(grade) - 1]);
}

// The unclamped initial difficulty: mean reversion aims at the Easy value as the formula gives it.
template <typename T> T rawInitialDifficulty(Grade g, const WeightsOf<T>& w) {
    using std::exp;
    return w[4] - exp(w[5] * (gradeValue(g) - 1)) + 1.0;
}

template <typename T> T initialDifficulty(Grade grade, const WeightsOf<T>& w) {
    return clampDifficulty(rawInitialDifficulty(grade, w));
}

template <typename T> T nextDifficulty(const T& difficulty, Grade grade, const WeightsOf<T>& w) {
    const T delta = -w[6] * (gradeValue(grade) - 3);
    // Linear damping: the closer to 10, the smaller the step, so difficulty never overshoots.
    const T damped = difficulty + delta * (10.0 - difficulty) / 9.0;
    // Mean reversion keeps a run of Again answers from pinning a question at 10 for good.
    return clampDifficulty(w[7] * rawInitialDifficulty(Grade::Easy, w) + (1.0 - w[7]) * damped);
}

template <typename T>
T stabilityAfterRecall(const T& difficulty, const T& stability, const T& r, Grade grade,
                       const WeightsOf<T>& w) {
    using std::exp;
    using std::pow;
    T increase = exp(w[8]) * (11.0 - difficulty) * pow(stability, -w[9]) * (exp(w[10] * (1.0 - r)) - 1.0);
    if (grade == Grade::Hard) increase = increase * w[15];
    if (grade == Grade::Easy) increase = increase * w[16];
    return clampStability(stability * (1.0 + increase));
}

template <typename T>
T stabilityAfterLapse(const T& difficulty, const T& stability, const T& r, const WeightsOf<T>& w) {
    using std::exp;
    using std::pow;
    const T forgotten =
        w[11] * pow(difficulty, -w[12]) * (pow(stability + 1.0, w[13]) - 1.0) * exp(w[14] * (1.0 - r));
    // So that a lapse and a same-day Good after it do not leave the memory stronger than before.
    const T bound = stability / exp(w[17] * w[18]);
    return clampStability(valueOf(bound) < valueOf(forgotten) ? bound : forgotten);
}

template <typename T> T shortTermStability(const T& stability, Grade grade, const WeightsOf<T>& w) {
    using std::exp;
    using std::pow;
    T increase = exp(w[17] * (gradeValue(grade) - 3 + w[18])) * pow(stability, -w[19]);
    // A same-day success may not weaken the memory.
    if (grade >= Grade::Hard && valueOf(increase) < 1.0) increase = T(1.0);
    return clampStability(stability * increase);
}

template <typename T> struct State {
    T stability;
    T difficulty;
};

template <typename T> State<T> firstReview(Grade grade, const WeightsOf<T>& w) {
    return {initialStability(grade, w), initialDifficulty(grade, w)};
}

// The state after a review `elapsedDays` after the previous one.
template <typename T>
State<T> nextState(const State<T>& state, double elapsedDays, Grade grade, const WeightsOf<T>& w) {
    const T s = clampStability(state.stability);
    const T d = clampDifficulty(state.difficulty);
    T next;
    if (elapsedDays < 1.0)
        next = shortTermStability(s, grade, w);
    else if (grade == Grade::Again)
        next = stabilityAfterLapse(d, s, retrievability(elapsedDays, s, w), w);
    else
        next = stabilityAfterRecall(d, s, retrievability(elapsedDays, s, w), grade, w);
    return {next, nextDifficulty(d, grade, w)};
}

} // namespace Fsrs::Formulas
