// Fitting the memory model to one player's history, as the game does in the background.
#include "review/fsrs_fit.h"
#include "review_sim/model_learner.h"

#include <benchmark/benchmark.h>

namespace {

// 10 000 items as the game gathers them: the 170 questions, 20 answers a day for two years, from a
// learner with weights of their own. Each question's history grows to some 80 reviews.
std::vector<FsrsFit::Item> tenThousandItems() {
    SimRandom rng(35);
    const Fsrs::Weights learner = drawnWeights(rng);
    std::vector<FsrsFit::Item> items = FsrsFit::itemsFromReviews(gameLearnerLog(learner, 170, 20, 730, 36));
    items.resize(std::min<std::size_t>(items.size(), 10'000));
    return items;
}

void BM_ReviewFit10000Items(benchmark::State& state) {
    const std::vector<FsrsFit::Item> items = tenThousandItems();
    if (items.size() != 10'000) state.SkipWithError(QByteArray::number(qulonglong(items.size())).constData());
    std::size_t reviews = 0;
    for (const FsrsFit::Item& item : items)
        reviews += item.history.size();
    state.counters["history_reviews"] = double(reviews);
    for (auto _ : state) {
        const Fsrs::Weights w = FsrsFit::fit(items);
        benchmark::DoNotOptimize(w.data());
    }
}
BENCHMARK(BM_ReviewFit10000Items)->Unit(benchmark::kMillisecond);

} // namespace
