// The answer history: one answer written on the UI thread, what a collection window reads, and the
// whole history read in time order.
#include "history/history_store.h"
#include "review/review_scheduler.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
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

// Years of play: 100 000 answers, one in five from a review round with its time given.
constexpr int LongHistory = 100'000;

AnswerEntry longHistoryAnswer(int i) {
    AnswerEntry e = sampleAnswer(LongHistory - i); // oldest first
    if (i % 5 == 4) {
        e.source = AnswerSource::Review;
        e.gameId = -e.gameId;
        e.secondsGiven = 20;
    } else {
        e.secondsGiven = 30 + 5 * (i % 3);
    }
    return e;
}

// Written once through the store and copied for each benchmark, which may add to its copy.
QString longHistoryFile() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("long.sqlite"));
        HistoryStore store(p);
        for (int i = 0; i < LongHistory; ++i)
            store.record(longHistoryAnswer(i));
        return p;
    }();
    return path;
}

QString copyOfLongHistory(const QTemporaryDir& dir) {
    const QString path = dir.filePath(HistoryStore::fileName());
    QFile::copy(longHistoryFile(), path);
    return path;
}

void BM_HistoryRecordOneAnswerAfter100000(benchmark::State& state) {
    QTemporaryDir dir;
    HistoryStore store(copyOfLongHistory(dir));
    if (!store.isAvailable() || store.gameAnswers(Dec16).isEmpty()) state.SkipWithError("no long history");
    int i = LongHistory;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.record(longHistoryAnswer(i++)));
}
BENCHMARK(BM_HistoryRecordOneAnswerAfter100000)->Unit(benchmark::kMicrosecond);

// What a memory model reads to derive each proverb's state: every answer, in time order, the
// first time a store reads them (it is opened beforehand, untimed).
void BM_HistoryAllAnswers100000(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = copyOfLongHistory(dir);
    qsizetype rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<HistoryStore>(path);
        store->isAvailable();
        state.ResumeTiming();
        const QList<AnswerEntry> all = store->allAnswers();
        rows = all.size();
        benchmark::DoNotOptimize(all.data());
    }
    if (rows != LongHistory) state.SkipWithError("not every answer was read");
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_HistoryAllAnswers100000)->Unit(benchmark::kMillisecond);

// What the collection button's badge costs after each answer: the answer recorded, the history
// read again and the due proverbs counted.
void BM_HistoryReviewBadgeAfterAnAnswer100000(benchmark::State& state) {
    QTemporaryDir dir;
    HistoryStore store(copyOfLongHistory(dir));
    ReviewScheduler scheduler(
        store, [](const QuestionKey& k) { return k.builtinNo; }, [](const AnswerEntry&) { return 30.0; },
        [] { return Dec16; });
    int i = LongHistory;
    int due = 0;
    for (auto _ : state) {
        store.record(longHistoryAnswer(i++));
        scheduler.refresh();
        due = scheduler.dueCount();
        benchmark::DoNotOptimize(due);
    }
    state.counters["due"] = due;
}
BENCHMARK(BM_HistoryReviewBadgeAfterAnAnswer100000)->Unit(benchmark::kMillisecond);

// The two readings a collection window opens with, on a store already open: the game opens it at
// its first answer, so this is the collection opened during a session that has answered.
void BM_HistoryCollectionReadings100000(benchmark::State& state) {
    QTemporaryDir dir;
    HistoryStore store(copyOfLongHistory(dir));
    if (!store.isAvailable()) state.SkipWithError("history unavailable");
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.questionStats());
        benchmark::DoNotOptimize(store.answersPerDay(QDate(2026, 12, 16), 30, 9 * 3600));
    }
}
BENCHMARK(BM_HistoryCollectionReadings100000)->Unit(benchmark::kMillisecond);

// The same with the file opened afresh, its integrity check included: the collection opened
// before any answer of the session.
void BM_HistoryOpenCollectionReadings100000(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = copyOfLongHistory(dir);
    for (auto _ : state) {
        HistoryStore store(path);
        benchmark::DoNotOptimize(store.questionStats());
        benchmark::DoNotOptimize(store.answersPerDay(QDate(2026, 12, 16), 30, 9 * 3600));
    }
}
BENCHMARK(BM_HistoryOpenCollectionReadings100000)->Unit(benchmark::kMillisecond);

} // namespace
