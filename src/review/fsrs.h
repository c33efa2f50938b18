#pragma once
#include <array>

// How well a question was recalled, on the scheduler's four-step scale.
enum class Grade { Again = 1, Hard, Good, Easy };

// The FSRS-6 memory model with its published default weights. Stability is in days (the time
// for the recall probability to fall to 90 %), difficulty runs from 1 to 10.
namespace Fsrs {

// The model's 21 weights; a player's own, once fitted, replace the defaults everywhere.
using Weights = std::array<double, 21>;

inline constexpr Weights DefaultWeights = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                           0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                           1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
// The range each weight is held to, by a fit as by hand: outside them the curves stop making sense
// (a stability of nothing, a decay too flat to forget).
struct WeightRange {
    double low;
    double high;
};
inline constexpr std::array<WeightRange, 21> WeightBounds = {{
    {0.001, 100}, {0.001, 100},  {0.001, 100}, {0.001, 100},  // first stabilities
    {1, 10},      {0.001, 4},    {0.001, 4},   {0.001, 0.75}, // difficulty
    {0, 4.5},     {0, 0.8},      {0.001, 3.5},                // stability after a recall
    {0.001, 5},   {0.001, 0.25}, {0.001, 0.9}, {0, 4},        // after a lapse
    {0, 1},       {1, 6},                                     // Hard penalty, Easy bonus
    {0, 2},       {0, 2},        {0, 0.8},                    // same day
    {0.1, 0.8},                                               // decay
}};
inline constexpr double DesiredRetention = 0.9;
inline constexpr double MinStability = 0.001;
inline constexpr double MaxStability = 36500;
inline constexpr double MinDifficulty = 1;
inline constexpr double MaxDifficulty = 10;

struct MemoryState {
    double stability = 0;
    double difficulty = 0;
};

// The chance of recall `elapsedDays` after the last review.
double retrievability(double elapsedDays, double stability, const Weights& w = DefaultWeights);
// The days after which the chance of recall has fallen to `retention`.
double intervalDays(double retention, double stability, const Weights& w = DefaultWeights);

double initialStability(Grade grade, const Weights& w = DefaultWeights);
double initialDifficulty(Grade grade, const Weights& w = DefaultWeights); // clamped to 1..10
MemoryState firstReview(Grade grade, const Weights& w = DefaultWeights);

double nextDifficulty(double difficulty, Grade grade, const Weights& w = DefaultWeights);
// A review a day or more after the last one.
double stabilityAfterRecall(double difficulty, double stability, double retrievability, Grade grade,
                            const Weights& w = DefaultWeights);
double stabilityAfterLapse(double difficulty, double stability, double retrievability,
                           const Weights& w = DefaultWeights);
// A review within a day of the last one.
double shortTermStability(double stability, Grade grade, const Weights& w = DefaultWeights);

// The state after a review `elapsedDays` after the previous one.
MemoryState nextState(MemoryState state, double elapsedDays, Grade grade, const Weights& w = DefaultWeights);

} // namespace Fsrs
