#include "review/fsrs.h"

#include <algorithm>
#include <cmath>

namespace Fsrs {
namespace {

double decay(const Weights& w) {
    return w[20];
}

// Chosen so that the chance of recall is exactly 90 % when the elapsed time equals the stability.
double factor(const Weights& w) {
    return std::pow(0.9, -1.0 / decay(w)) - 1.0;
}

double clampStability(double s) {
    return std::clamp(s, MinStability, MaxStability);
}
double clampDifficulty(double d) {
    return std::clamp(d, MinDifficulty, MaxDifficulty);
}

double gradeValue(Grade g) {
    return static_cast<int>(g);
}

// The unclamped initial difficulty: mean reversion aims at the Easy value as the formula gives it.
double rawInitialDifficulty(Grade g, const Weights& w) {
    return w[4] - std::exp(w[5] * (gradeValue(g) - 1)) + 1;
}

} // namespace

double retrievability(double elapsedDays, double stability, const Weights& w) {
    const double t = std::max(0.0, elapsedDays);
    return std::pow(1.0 + factor(w) * t / clampStability(stability), -decay(w));
}

double intervalDays(double retention, double stability, const Weights& w) {
    return clampStability(stability) / factor(w) * (std::pow(retention, -1.0 / decay(w)) - 1.0);
}

double initialStability(Grade grade, const Weights& w) {
    return clampStability(w[static_cast<int>(grade) - 1]);
}

double initialDifficulty(Grade grade, const Weights& w) {
    return clampDifficulty(rawInitialDifficulty(grade, w));
}

MemoryState firstReview(Grade grade, const Weights& w) {
    return {initialStability(grade, w), initialDifficulty(grade, w)};
}

double nextDifficulty(double difficulty, Grade grade, const Weights& w) {
    const double delta = -w[6] * (gradeValue(grade) - 3);
    // Linear damping: the closer to 10, the smaller the step, so difficulty never overshoots.
    const double damped = difficulty + delta * (10.0 - difficulty) / 9.0;
    // Mean reversion keeps a run of Again answers from pinning a question at 10 for good.
    return clampDifficulty(w[7] * rawInitialDifficulty(Grade::Easy, w) + (1 - w[7]) * damped);
}

double stabilityAfterRecall(double difficulty, double stability, double r, Grade grade, const Weights& w) {
    const double hardPenalty = grade == Grade::Hard ? w[15] : 1.0;
    const double easyBonus = grade == Grade::Easy ? w[16] : 1.0;
    const double increase = std::exp(w[8]) * (11 - difficulty) * std::pow(stability, -w[9]) *
                            (std::exp(w[10] * (1 - r)) - 1) * hardPenalty * easyBonus;
    return clampStability(stability * (1 + increase));
}

double stabilityAfterLapse(double difficulty, double stability, double r, const Weights& w) {
    const double forgotten = w[11] * std::pow(difficulty, -w[12]) * (std::pow(stability + 1, w[13]) - 1) *
                             std::exp(w[14] * (1 - r));
    // So that a lapse and a same-day Good after it do not leave the memory stronger than before.
    const double bound = stability / std::exp(w[17] * w[18]);
    return clampStability(std::min(forgotten, bound));
}

double shortTermStability(double stability, Grade grade, const Weights& w) {
    double increase = std::exp(w[17] * (gradeValue(grade) - 3 + w[18])) * std::pow(stability, -w[19]);
    // A same-day success may not weaken the memory.
    if (grade >= Grade::Hard) increase = std::max(increase, 1.0);
    return clampStability(stability * increase);
}

MemoryState nextState(MemoryState state, double elapsedDays, Grade grade, const Weights& w) {
    const double s = clampStability(state.stability);
    const double d = clampDifficulty(state.difficulty);
    double next;
    if (elapsedDays < 1.0)
        next = shortTermStability(s, grade, w);
    else if (grade == Grade::Again)
        next = stabilityAfterLapse(d, s, retrievability(elapsedDays, s, w), w);
    else
        next = stabilityAfterRecall(d, s, retrievability(elapsedDays, s, w), grade, w);
    return {next, nextDifficulty(d, grade, w)};
}

} // namespace Fsrs
