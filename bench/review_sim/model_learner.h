#pragma once
// A learner whose memory follows the model exactly, with weights of its own: the ground truth for
// checking a fit (tests), timing one (benchmarks) and the simulation's first population.
#include "review/fsrs.h"
#include "review/fsrs_fit.h"
#include "review/portable_random.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using SimRandom = PortableRandom;

// Each weight moved by a normal draw of half its spread across users, kept in its range.
inline Fsrs::Weights drawnWeights(SimRandom& rng) {
    Fsrs::Weights w = Fsrs::DefaultWeights;
    for (int i = 0; i < 21; ++i)
        w[i] = std::clamp(w[i] + rng.normal() * FsrsFit::WeightSpread[i] / 2, Fsrs::WeightBounds[i].low,
                          Fsrs::WeightBounds[i].high);
    return w;
}

// A review log of `questions` questions, each met first on a day in the first half of `days` and
// then reviewed when its true recall nears 90 %, scattered two-fold either way so the log holds
// sure and unsure reviews alike. A forgotten one is seen again later that day.
inline std::vector<FsrsFit::ReviewRow> modelLearnerLog(const Fsrs::Weights& truth, int questions, int days,
                                                       std::uint64_t seed) {
    SimRandom rng(seed);
    struct Row {
        FsrsFit::ReviewRow row;
        int seq;
    };
    std::vector<Row> rows;
    auto recalledGrade = [&rng]() {
        const double u = rng.uniform();
        return u < 0.15 ? Grade::Hard : u < 0.85 ? Grade::Good : Grade::Easy;
    };
    for (int q = 0; q < questions; ++q) {
        const QString name = QStringLiteral("q%1").arg(q);
        double day = std::floor(rng.uniform() * days / 2);
        const double u = rng.uniform();
        Grade grade = u < 0.25 ? Grade::Again : u < 0.35 ? Grade::Hard : u < 0.85 ? Grade::Good : Grade::Easy;
        Fsrs::MemoryState state = Fsrs::firstReview(grade, truth);
        double last = day;
        rows.push_back({{name, day, grade}, int(rows.size())});
        for (;;) {
            if (grade == Grade::Again) {
                day += 0.1;
            } else {
                const double interval =
                    Fsrs::intervalDays(0.9, state.stability, truth) * std::exp2(2 * rng.uniform() - 1);
                day = std::floor(day) + std::max(1.0, std::round(interval));
            }
            if (day >= days) break;
            const bool recalled = rng.uniform() < Fsrs::retrievability(day - last, state.stability, truth);
            grade = recalled ? recalledGrade() : Grade::Again;
            state = Fsrs::nextState(state, day - last, grade, truth);
            last = day;
            rows.push_back({{name, day, grade}, int(rows.size())});
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.row.day < b.row.day; });
    std::vector<FsrsFit::ReviewRow> log;
    log.reserve(rows.size());
    for (const Row& r : rows)
        log.push_back(r.row);
    return log;
}

// A review log as the game makes one: `answersPerDay` answers each day, the questions drawn in
// a fresh random order once all have been asked, so reviews come at whatever gap the draw gives.
// Some are known before they are first asked.
inline std::vector<FsrsFit::ReviewRow> gameLearnerLog(const Fsrs::Weights& truth, int questions,
                                                      int answersPerDay, int days, std::uint64_t seed) {
    SimRandom rng(seed);
    struct Memory {
        bool met = false;
        Fsrs::MemoryState state;
        double last = 0;
    };
    std::vector<Memory> memories(questions);
    std::vector<int> left;
    std::vector<FsrsFit::ReviewRow> log;
    for (int day = 0; day < days; ++day) {
        for (int a = 0; a < answersPerDay; ++a) {
            if (left.empty())
                for (int q = 0; q < questions; ++q)
                    left.push_back(q);
            const std::size_t pick = rng.next() % left.size();
            const int q = left[pick];
            left[pick] = left.back();
            left.pop_back();
            const double at = day + 0.75 + a / 1440.0;
            Memory& m = memories[q];
            const bool recalled =
                m.met ? rng.uniform() < Fsrs::retrievability(at - m.last, m.state.stability, truth)
                      : rng.uniform() < 0.4;
            const double u = rng.uniform();
            const Grade grade = !recalled  ? Grade::Again
                                : u < 0.15 ? Grade::Hard
                                : u < 0.85 ? Grade::Good
                                           : Grade::Easy;
            m.state =
                m.met ? Fsrs::nextState(m.state, at - m.last, grade, truth) : Fsrs::firstReview(grade, truth);
            m.met = true;
            m.last = at;
            log.push_back({QStringLiteral("q%1").arg(q), at, grade});
        }
    }
    return log;
}
