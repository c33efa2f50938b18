// Placement of a question's letters over the flight area, as posing does it, for a long and for the
// longest reading. Each iteration lays out one reading with fresh draws. Besides the mean time
// it reports the median and the worst single layout in thread CPU time (so that a preempted
// iteration on a busy machine does not pass for slow code), the worst in wall time, and how often
// the bounded random layout had to start over or give way to the grid.
#include "game/placement.h"
#include "platform/mt_random_source.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

double threadCpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

void BM_Placement(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    MtRandomSource random(20240611);
    std::vector<double> cpu;
    double worstWall = 0;
    int grids = 0;
    long restarts = 0;
    for (auto _ : state) {
        const double c0 = threadCpuMicros();
        const auto w0 = std::chrono::steady_clock::now();
        HotaruPlacement::Result r = HotaruPlacement::place(count, 705, 325, random);
        const auto w1 = std::chrono::steady_clock::now();
        const double c1 = threadCpuMicros();
        benchmark::DoNotOptimize(r.places.data());
        cpu.push_back(c1 - c0);
        worstWall = std::max(worstWall, std::chrono::duration<double, std::micro>(w1 - w0).count());
        grids += r.grid;
        restarts += r.restarts;
    }
    std::sort(cpu.begin(), cpu.end());
    state.counters["median_us"] = cpu[cpu.size() / 2];
    state.counters["p99_us"] = cpu[cpu.size() * 99 / 100];
    state.counters["worst_us"] = cpu.back();
    state.counters["worst_wall_us"] = worstWall;
    state.counters["layouts"] = static_cast<double>(cpu.size());
    state.counters["grid_fallbacks"] = grids;
    state.counters["restarts"] = static_cast<double>(restarts);
}

BENCHMARK(BM_Placement)->Arg(24)->Arg(40)->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace
