#include "editor/mecab_reading.h"

#include <benchmark/benchmark.h>

namespace {

const QString Phrase = QStringLiteral("犬も歩けば棒に当たる");

// The player's first click: the dictionary is loaded, then the line is read.
void BM_FirstReading(benchmark::State& state) {
    for (auto _ : state) {
        MecabReading mecab;
        benchmark::DoNotOptimize(mecab.phonetic(Phrase));
    }
}
BENCHMARK(BM_FirstReading)->Unit(benchmark::kMillisecond);

// Every later click.
void BM_WarmReading(benchmark::State& state) {
    MecabReading mecab;
    mecab.phonetic(Phrase);
    for (auto _ : state)
        benchmark::DoNotOptimize(mecab.phonetic(Phrase));
}
BENCHMARK(BM_WarmReading)->Unit(benchmark::kMicrosecond);

} // namespace
