// The review round's memory model: every proverb's memory derived from the whole history.
#include "review/memory_model.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 Dec16 = 1'797'379'200'000; // 2026-12-16 00:00 UTC

// 100 000 answers over about three years, for the 170 built-in questions and 30 of the player's.
QList<AnswerEntry> longHistory() {
    QList<AnswerEntry> entries;
    entries.reserve(100'000);
    for (int i = 0; i < 100'000; ++i) {
        AnswerEntry e;
        e.answeredAtMs = Dec16 - qint64(100'000 - i) * 1'000'000;
        const int q = (i * 37) % 200;
        if (q < 170)
            e.question = {q + 1, {}, {}};
        else
            e.question = {0, QStringLiteral("自作のことわざ%1").arg(q - 170),
                          QStringLiteral("じさくのことわざ%1").arg(q - 170)};
        e.result = static_cast<AnswerResult>(i % 5 == 4 ? 1 + i % 3 : 0);
        e.hints = i % 7 == 0 ? 1 : 0;
        e.secondsUsed = 3.0 + i % 25;
        entries.append(e);
    }
    return entries;
}

void BM_ReviewMemoriesFromHistory100000(benchmark::State& state) {
    const QList<AnswerEntry> entries = longHistory();
    const auto secondsGiven = [](const AnswerEntry& e) { return 20.0 + 2.0 * e.stage; };
    for (auto _ : state) {
        const QList<ProverbMemory> memories = memoriesFromHistory(entries, secondsGiven);
        if (memories.size() != 200) state.SkipWithError("expected 200 memories");
        benchmark::DoNotOptimize(memories.constData());
    }
}
BENCHMARK(BM_ReviewMemoriesFromHistory100000)->Unit(benchmark::kMillisecond);

} // namespace
