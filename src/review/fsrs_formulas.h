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

// The weights with the terms that depend on them alone worked out once: a history of 100 000
// answers would otherwise take those powers and exponentials again at every answer.
template <typename T> struct Model {
    Model(const WeightsOf<T>& weights) // NOLINT: a model is its weights
        : w(weights), factor(factorOf(weights)), recallGrowth(expOf(weights[8])),
          easyDifficulty(weights[4] - expOf(weights[5] * 3.0) + 1.0),
          lapseCap(expOf(weights[17] * weights[18])) {}

    WeightsOf<T> w;
    // Chosen so that the chance of recall is exactly 90 % when the elapsed time equals the
    // stability.
    T factor;
    T recallGrowth;   // e^w8
    T easyDifficulty; // the unclamped initial difficulty of Easy, where mean reversion aims
    T lapseCap;       // e^(w17·w18)

private:
    static T factorOf(const WeightsOf<T>& w) {
        using std::pow;
        return pow(T(0.9), -1.0 / w[20]) - 1.0;
    }
    static T expOf(const T& x) {
        using std::exp;
        return exp(x);
    }
};

template <typename T> T retrievability(double elapsedDays, const T& stability, const Model<T>& m) {
    using std::pow;
    const double t = elapsedDays > 0 ? elapsedDays : 0.0;
    return pow(1.0 + m.factor * t / clampStability(stability), -m.w[20]);
}

template <typename T> T intervalDays(double retention, const T& stability, const Model<T>& m) {
    using std::pow;
    return clampStability(stability) / m.factor * (pow(T(retention), -1.0 / m.w[20]) - 1.0);
}

template <typename T> T initialStability(Grade grade, const Model<T>& m) {
    return clampStability(m.w[static_cast<int>(grade) - 1]);
}

// The unclamped initial difficulty: mean reversion aims at the Easy value as the formula gives it.
template <typename T> T rawInitialDifficulty(Grade g, const Model<T>& m) {
    using std::exp;
    return m.w[4] - exp(m.w[5] * (gradeValue(g) - 1)) + 1.0;
}

template <typename T> T initialDifficulty(Grade grade, const Model<T>& m) {
    return clampDifficulty(rawInitialDifficulty(grade, m));
}

template <typename T> T nextDifficulty(const T& difficulty, Grade grade, const Model<T>& m) {
    const T delta = -m.w[6] * (gradeValue(grade) - 3);
    // Linear damping: the closer to 10, the smaller the step, so difficulty never overshoots.
    const T damped = difficulty + delta * (10.0 - difficulty) / 9.0;
    // Mean reversion keeps a run of Again answers from pinning a question at 10 for good.
    return clampDifficulty(m.w[7] * m.easyDifficulty + (1.0 - m.w[7]) * damped);
}

template <typename T>
T stabilityAfterRecall(const T& difficulty, const T& stability, const T& r, Grade grade, const Model<T>& m) {
    using std::exp;
    using std::pow;
    T increase =
        m.recallGrowth * (11.0 - difficulty) * pow(stability, -m.w[9]) * (exp(m.w[10] * (1.0 - r)) - 1.0);
    if (grade == Grade::Hard) increase = increase * m.w[15];
    if (grade == Grade::Easy) increase = increase * m.w[16];
    return clampStability(stability * (1.0 + increase));
}

template <typename T>
T stabilityAfterLapse(const T& difficulty, const T& stability, const T& r, const Model<T>& m) {
    using std::exp;
    using std::pow;
    const T forgotten = m.w[11] * pow(difficulty, -m.w[12]) * (pow(stability + 1.0, m.w[13]) - 1.0) *
                        exp(m.w[14] * (1.0 - r));
    // So that a lapse and a same-day Good after it do not leave the memory stronger than before.
    const T bound = stability / m.lapseCap;
    return clampStability(valueOf(bound) < valueOf(forgotten) ? bound : forgotten);
}

template <typename T> T shortTermStability(const T& stability, Grade grade, const Model<T>& m) {
    using std::exp;
    using std::pow;
    T increase = exp(m.w[17] * (gradeValue(grade) - 3 + m.w[18])) * pow(stability, -m.w[19]);
    // A same-day success may not weaken the memory.
    if (grade >= Grade::Hard && valueOf(increase) < 1.0) increase = T(1.0);
    return clampStability(stability * increase);
}

template <typename T> struct State {
    T stability;
    T difficulty;
};

template <typename T> State<T> firstReview(Grade grade, const Model<T>& m) {
    return {initialStability(grade, m), initialDifficulty(grade, m)};
}

// The state after a review `elapsedDays` after the previous one.
template <typename T>
State<T> nextState(const State<T>& state, double elapsedDays, Grade grade, const Model<T>& m) {
    const T s = clampStability(state.stability);
    const T d = clampDifficulty(state.difficulty);
    T next;
    if (elapsedDays < 1.0)
        next = shortTermStability(s, grade, m);
    else if (grade == Grade::Again)
        next = stabilityAfterLapse(d, s, retrievability(elapsedDays, s, m), m);
    else
        next = stabilityAfterRecall(d, s, retrievability(elapsedDays, s, m), grade, m);
    return {next, nextDifficulty(d, grade, m)};
}

} // namespace Fsrs::Formulas
