// Saving the progress report over a long history: the file read afresh, the collection's rows and
// chart made from it, and the PDF written.
#include "catalogue/question_catalogue.h"
#include "collection/progress_report.h"
#include "collection/proverb_collection.h"
#include "history/history_store.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 100 000 answers over the last year, a quarter of them misses, every built-in proverb among them.
void writeHistory(const QString& path, qint64 now) {
    HistoryStore store(path);
    constexpr int Answers = 100'000;
    for (int i = 0; i < Answers; ++i) {
        AnswerEntry e;
        e.answeredAtMs = now - qint64(Answers - i) * 315'000;
        e.gameId = 1 + i / 30;
        e.question = {1 + (i * 31) % 170, {}, {}};
        e.result = static_cast<AnswerResult>(i % 4 == 3 ? i % 3 + 1 : 0);
        e.stage = 1 + (i / 10) % 3;
        e.secondsUsed = 3;
        store.record(e);
    }
}

void BM_ReportOver100000Answers(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(HistoryStore::fileName());
    const QDateTime now = QDateTime::currentDateTime();
    writeHistory(path, now.toMSecsSinceEpoch());
    QuestionCatalogue catalogue;
    catalogue.FillCatalogue();
    const QString pdf = dir.filePath(QStringLiteral("きろく.pdf"));
    for (auto _ : state) {
        HistoryStore store(path);
        QList<ProverbRow> rows =
            ProverbCollection::read(store, 0, catalogue, now.toMSecsSinceEpoch(), now.offsetFromUtc());
        QList<DayStats> days = store.answersPerDay(now.date(), 30, now.offsetFromUtc());
        const ProgressFacts facts =
            ProgressFacts::gather(std::move(rows), std::move(days), store.allAnswers(),
                                  now.toMSecsSinceEpoch(), now.offsetFromUtc());
        const QString failed = ProgressReport::write(pdf, QStringLiteral("はると"), facts, now);
        if (!failed.isEmpty()) state.SkipWithError(failed.toStdString().c_str());
    }
    state.counters["pdf_bytes"] = double(QFileInfo(pdf).size());
}
BENCHMARK(BM_ReportOver100000Answers)->Unit(benchmark::kMillisecond);

} // namespace
