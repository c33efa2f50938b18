// Opening the proverb collection over a long history: the file opened afresh, read once, and the
// window built, filled, shown and painted.
#include "app/real_services.h"
#include "catalogue/builtin_proverbs.h"
#include "catalogue/question_catalogue.h"
#include "collection/collection_model.h"
#include "collection/collection_window.h"
#include "history/history_store.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 10 000 answers over the last 30 days, in games of 30, a seventh of them to the player's questions.
void writeHistory(const QString& path, qint64 lastGame) {
    HistoryStore store(path);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < 10'000; ++i) {
        AnswerEntry e;
        e.answeredAtMs = now - qint64(10'000 - i) * 250'000;
        e.gameId = i >= 9'970 ? lastGame : e.answeredAtMs - (i % 30) * 250'000;
        if (i % 7 == 0)
            e.question = {0, QStringLiteral("急がば回れ%1").arg(i % 40),
                          QStringLiteral("いそがばまわれ%1").arg(i % 40)};
        else
            e.question = {1 + (i * 31) % 170, {}, {}};
        e.result = static_cast<AnswerResult>(i % 4 == 3 ? i % 3 + 1 : 0);
        e.stage = 1 + (i / 10) % 3;
        store.record(e);
    }
}

void BM_CollectionOpen10000(benchmark::State& state) {
    RealServices::setUpApplication();
    RealServices real;
    QTemporaryDir dir;
    const QString path = dir.filePath(HistoryStore::fileName());
    const qint64 lastGame = 42;
    writeHistory(path, lastGame);
    QuestionCatalogue catalogue;
    catalogue.SpeakMoji.resize(QuestionCatalogue::BuiltinSlots);
    for (int i = 0; i < 40; ++i) {
        catalogue.TuikaJukugo << QStringLiteral("急がば回れ%1").arg(i);
        catalogue.TuikaYomi << QStringLiteral("いそがばまわれ%1").arg(i);
        catalogue.SpeakMoji << catalogue.TuikaYomi.last().toUtf8();
    }
    catalogue.TuikaJukugos = 40;
    QCheckBox sound;
    sound.setChecked(true);
    for (auto _ : state) {
        HistoryStore store(path);
        CollectionWindow window(store, catalogue, real.services, &sound);
        window.open(lastGame);
        QApplication::processEvents();
        window.repaint();
        benchmark::DoNotOptimize(window.model()->rowCount());
    }
    if (state.iterations() > 0) state.counters["rows"] = BuiltinProverbCount + 40;
}
BENCHMARK(BM_CollectionOpen10000)->Unit(benchmark::kMillisecond);

} // namespace
