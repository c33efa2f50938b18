// The answer history: one answer written on the UI thread, and what a collection window reads.
#include "history/history_store.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr qint64 Dec16 = 1'797'379'200'000; // 2026-12-16 00:00 UTC

AnswerEntry sampleAnswer(int i) {
    AnswerEntry e;
    e.answeredAtMs = Dec16 - qint64(i) * 250'000; // about a month back for 10 000 answers
    e.gameId = Dec16 - qint64(i / 30) * 7'500'000;
    if (i % 7 == 0)
        e.question = {0, QStringLiteral("急がば回れ%1").arg(i % 40), QStringLiteral("いそがばまわれ")};
    else
        e.question = {1 + (i * 31) % 170, {}, {}};
    e.result = static_cast<AnswerResult>(i % 4 == 3 ? i % 3 + 1 : 0);
    e.hints = i % 3;
    e.secondsUsed = 2.5 + i % 40;
    e.stage = 1 + (i / 10) % 3;
    return e;
}

void BM_HistoryRecordOneAnswer(benchmark::State& state) {
    QTemporaryDir dir;
    HistoryStore store(dir.filePath(HistoryStore::fileName()));
    if (!store.isAvailable()) state.SkipWithError("history unavailable");
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.record(sampleAnswer(i++)));
}
BENCHMARK(BM_HistoryRecordOneAnswer)->Unit(benchmark::kMicrosecond);

// Opening the file and every reading a collection window starts with, over 10 000 answers.
void BM_HistoryOpenAndRead10000(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(HistoryStore::fileName());
    {
        HistoryStore store(path);
        for (int i = 0; i < 10'000; ++i)
            store.record(sampleAnswer(i));
    }
    for (auto _ : state) {
        HistoryStore store(path);
        benchmark::DoNotOptimize(store.questionStats());
        benchmark::DoNotOptimize(store.answersPerDay(QDate(2026, 12, 16), 30, 9 * 3600));
        benchmark::DoNotOptimize(store.gameAnswers(Dec16));
    }
}
BENCHMARK(BM_HistoryOpenAndRead10000)->Unit(benchmark::kMillisecond);

} // namespace
