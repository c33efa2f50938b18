#include "review/fsrs_fit.h"

#include "review/dual_number.h"
#include "review/fsrs_formulas.h"
#include "review/item_chains.h"
#include "review/memory_model.h"
#include "review/portable_random.h"

#include <QHash>
#include <QPair>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

namespace FsrsFit {
namespace {

// Collects one question's reviews; each review a day or more after the one before it becomes an
// item over the reviews so far.
struct Track {
    std::vector<Review> reviews;
    double lastTime = 0; // days
};

void addReview(Track& t, double timeDays, Grade grade, qint64 order, std::vector<Item>& items) {
    if (t.reviews.empty()) {
        t.reviews.push_back({0, grade});
        t.lastTime = timeDays;
        return;
    }
    const double elapsed = timeDays - t.lastTime;
    if (elapsed >= 1.0) items.push_back({t.reviews, elapsed, grade != Grade::Again, order});
    t.reviews.push_back({elapsed, grade});
    t.lastTime = std::max(t.lastTime, timeDays);
}

void sortByOrder(std::vector<Item>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });
}

} // namespace

std::vector<Item> itemsFromHistory(const QList<AnswerEntry>& entriesInTimeOrder,
                                   const std::function<double(const AnswerEntry&)>& secondsGiven) {
    std::vector<Item> items;
    struct Timed {
        std::vector<Review> reviews;
        qint64 lastMs = 0;
    };
    QHash<int, Timed> builtin;
    QHash<QPair<QString, QString>, Timed> own;
    for (const AnswerEntry& e : entriesInTimeOrder) {
        const std::optional<Grade> grade =
            gradeOf(e.result, e.hints, e.secondsUsed,
                    e.result == AnswerResult::Right && e.hints == 0 ? secondsGiven(e) : 0);
        if (!grade) continue;
        Timed& t = e.question.builtinNo > 0 ? builtin[e.question.builtinNo]
                                            : own[{e.question.written, e.question.reading}];
        if (t.reviews.empty()) {
            t.reviews.push_back({0, *grade});
            t.lastMs = e.answeredAtMs;
            continue;
        }
        // Whole milliseconds first, as the memory model divides them: the same days to the last bit.
        const double elapsed = double(e.answeredAtMs - t.lastMs) / MsPerDay;
        if (elapsed >= 1.0) items.push_back({t.reviews, elapsed, *grade != Grade::Again, e.answeredAtMs});
        t.reviews.push_back({elapsed, *grade});
        t.lastMs = std::max(t.lastMs, e.answeredAtMs);
    }
    sortByOrder(items);
    return items;
}

std::vector<Item> itemsFromReviews(const std::vector<ReviewRow>& rowsInTimeOrder) {
    std::vector<Item> items;
    QHash<QString, Track> tracks;
    qint64 index = 0;
    for (const ReviewRow& r : rowsInTimeOrder)
        addReview(tracks[r.question], r.day, r.grade, index++, items);
    sortByOrder(items);
    return items;
}

Scope scopeFor(std::size_t itemCount) {
    if (itemCount < 8) return Scope::Defaults;
    if (itemCount < 64) return Scope::FirstStabilities;
    return Scope::All;
}

namespace {

using D = DualNumber<21>;
namespace F = Fsrs::Formulas;

constexpr int Epochs = 5;
constexpr std::size_t BatchSize = 512;
constexpr double LearningRate = 0.04;
constexpr double Beta1 = 0.9;
constexpr double Beta2 = 0.999;
constexpr double AdamEpsilon = 1e-8;
constexpr double RecallFloor = 1e-7; // keeps the log finite when the model is sure and wrong
constexpr std::uint64_t Seed = 0x5eed'0f'f1e1d;

// Later items weigh more: the player is growing, and the newest answers say most about today.
std::vector<double> recencyWeights(std::size_t n) {
    std::vector<double> w(n, 1.0);
    if (n < 2) return w;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = double(i) / double(n - 1);
        w[i] = 0.25 + 0.75 * x * x * x;
    }
    return w;
}

double crossEntropy(double r, bool recalled) {
    const double p = std::clamp(r, RecallFloor, 1 - RecallFloor);
    return recalled ? -std::log(p) : -std::log(1 - p);
}

template <typename T> T recallOf(const Item& item, const F::Model<T>& m) {
    F::State<T> s = F::firstReview(item.history.front().grade, m);
    for (std::size_t i = 1; i < item.history.size(); ++i)
        s = F::nextState(s, item.history[i].elapsedDays, item.history[i].grade, m);
    return F::retrievability(item.elapsedDays, s.stability, m);
}

Fsrs::Weights clipped(Fsrs::Weights w, int from, int to) {
    for (int i = from; i < to; ++i)
        w[i] = std::clamp(w[i], Fsrs::WeightBounds[i].low, Fsrs::WeightBounds[i].high);
    return w;
}

// Weighted cross-entropy of the chains' items plus the pull toward the defaults scaled by their
// share of all items, so one pass over every batch adds the pull once.
Objective batchObjective(const std::vector<Item>& items, const std::vector<double>& weights,
                         const std::vector<Chain>& chains, const std::size_t* chosen, std::size_t count,
                         const Fsrs::Weights& w) {
    F::WeightsOf<D> wd;
    for (int i = 0; i < 21; ++i)
        wd[i] = D::variable(w[i], i);
    Objective o{0, {}};
    std::size_t itemCount = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const Chain& chain = chains[chosen[k]];
        itemCount += chain.size();
        walkChain<D>(items, chain, wd, [&](std::size_t index, const D& r) {
            const double p = r.v;
            o.loss += weights[index] * crossEntropy(p, items[index].recalled);
            if (p <= RecallFloor || p >= 1 - RecallFloor) return;
            const double slope = weights[index] * (items[index].recalled ? -1 / p : 1 / (1 - p));
            for (int i = 0; i < 21; ++i)
                o.gradient[i] += slope * r.d[i];
        });
    }
    const double share = double(itemCount) / double(items.size());
    for (int i = 0; i < 21; ++i) {
        const double z = (w[i] - Fsrs::DefaultWeights[i]) / WeightSpread[i];
        o.loss += share * z * z;
        o.gradient[i] += share * 2 * z / WeightSpread[i];
    }
    return o;
}

// The first stabilities, one grade at a time, from the first label after each first answer: a
// search over the one number on a log scale, where the loss has a single valley.
Fsrs::Weights pretrain(const std::vector<Item>& items, const std::vector<double>& weights, Fsrs::Weights w) {
    std::array<std::vector<std::size_t>, 4> byGrade;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const bool firstLabel = std::all_of(item.history.begin() + 1, item.history.end(),
                                            [](const Review& r) { return r.elapsedDays < 1.0; });
        if (firstLabel) byGrade[static_cast<int>(item.history.front().grade) - 1].push_back(i);
    }
    for (int g = 0; g < 4; ++g) {
        if (byGrade[g].empty()) continue;
        auto loss = [&](double logS) {
            Fsrs::Weights t = w;
            t[g] = std::exp(logS);
            double sum = 0;
            for (std::size_t i : byGrade[g])
                sum += weights[i] * crossEntropy(recallOf<double>(items[i], t), items[i].recalled);
            const double z = (t[g] - Fsrs::DefaultWeights[g]) / WeightSpread[g];
            return sum + z * z;
        };
        const double lo = std::log(Fsrs::WeightBounds[g].low);
        const double hi = std::log(Fsrs::WeightBounds[g].high);
        constexpr int GridSteps = 40;
        const double step = (hi - lo) / GridSteps;
        int best = 0;
        double bestLoss = loss(lo);
        for (int k = 1; k <= GridSteps; ++k) {
            const double l = loss(lo + k * step);
            if (l < bestLoss) bestLoss = l, best = k;
        }
        // Golden-section search in the grid cells on either side of the best point.
        double a = lo + std::max(0, best - 1) * step;
        double b = lo + std::min(GridSteps, best + 1) * step;
        const double ratio = (std::sqrt(5.0) - 1) / 2;
        double c = b - ratio * (b - a), d = a + ratio * (b - a);
        double lc = loss(c), ld = loss(d);
        for (int k = 0; k < 30; ++k) {
            if (lc < ld) {
                b = d, d = c, ld = lc;
                c = b - ratio * (b - a), lc = loss(c);
            } else {
                a = c, c = d, lc = ld;
                d = a + ratio * (b - a), ld = loss(d);
            }
        }
        const double x = lc < ld ? c : d;
        w[g] = loss(x) < bestLoss ? std::exp(x) : std::exp(lo + best * step);
    }
    return clipped(w, 0, 4);
}

} // namespace

double logLoss(const std::vector<Item>& items, const Fsrs::Weights& w) {
    if (items.empty()) return 0;
    double sum = 0;
    for (const Chain& chain : chainsOf(items))
        walkChain<double>(items, chain, w,
                          [&](std::size_t i, double r) { sum += crossEntropy(r, items[i].recalled); });
    return sum / double(items.size());
}

double predictedRecall(const Item& item, const Fsrs::Weights& w) {
    return recallOf<double>(item, w);
}

Objective objective(const std::vector<Item>& items, const Fsrs::Weights& w) {
    if (items.empty()) return {0, {}};
    const std::vector<Chain> chains = chainsOf(items);
    std::vector<std::size_t> all(chains.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    return batchObjective(items, recencyWeights(items.size()), chains, all.data(), all.size(), w);
}

// Items are binned by what a scheduler knows of them before the answer, not by the prediction,
// so a model cannot make its own bins look right: the interval in half-octaves of days, the
// reviews so far in octaves (1, 2–3, 4–7, …) and the lapses so far (0, 1, 2, 3 or more). Each
// bin's gap between mean prediction and observed rate counts by the bin's size.
double rmseBins(const std::vector<Item>& items, const Fsrs::Weights& w) {
    if (items.empty()) return 0;
    struct Bin {
        double predicted = 0;
        double recalled = 0;
        int count = 0;
    };
    std::vector<double> recall(items.size());
    for (const Chain& chain : chainsOf(items))
        walkChain<double>(items, chain, w, [&](std::size_t i, double r) { recall[i] = r; });
    std::map<std::tuple<int, int, int>, Bin> bins;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const Item& item = items[k];
        int lapses = 0;
        for (std::size_t i = 1; i < item.history.size(); ++i)
            lapses += item.history[i].grade == Grade::Again;
        const int interval = int(std::lround(2 * std::log2(std::max(1.0, item.elapsedDays))));
        const int reviews = int(std::floor(std::log2(double(item.history.size()))));
        Bin& b = bins[{interval, reviews, std::min(lapses, 3)}];
        b.predicted += recall[k];
        b.recalled += item.recalled;
        ++b.count;
    }
    double sum = 0;
    for (const auto& [key, b] : bins) {
        const double gap = (b.predicted - b.recalled) / b.count;
        sum += b.count * gap * gap;
    }
    return std::sqrt(sum / double(items.size()));
}

Fsrs::Weights fit(const std::vector<Item>& items, const Fsrs::Weights& start) {
    const Scope scope = scopeFor(items.size());
    if (scope == Scope::Defaults) return start;
    const std::vector<double> weights = recencyWeights(items.size());
    Fsrs::Weights w = pretrain(items, weights, start);
    if (scope == Scope::FirstStabilities) return w;

    w = clipped(w, 0, 21);
    // Batches of whole questions, about BatchSize items each, in a new seeded order every epoch;
    // whole questions so that each chain is walked once per step.
    const std::vector<Chain> chains = chainsOf(items);
    PortableRandom rng(Seed);
    std::vector<std::vector<std::size_t>> epochs(Epochs);
    std::vector<std::vector<std::size_t>> batchEnds(Epochs);
    for (int e = 0; e < Epochs; ++e) {
        std::vector<std::size_t>& order = epochs[e];
        order.resize(chains.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        for (std::size_t i = order.size(); i-- > 1;)
            std::swap(order[i], order[rng.next() % (i + 1)]);
        std::size_t inBatch = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            inBatch += chains[order[i]].size();
            if (inBatch >= BatchSize || i + 1 == order.size()) {
                batchEnds[e].push_back(i + 1);
                inBatch = 0;
            }
        }
    }
    double totalSteps = 0;
    for (const auto& ends : batchEnds)
        totalSteps += double(ends.size());
    std::array<double, 21> m{}, v{};
    int t = 0;
    for (int e = 0; e < Epochs; ++e) {
        std::size_t begin = 0;
        for (std::size_t end : batchEnds[e]) {
            const Objective o =
                batchObjective(items, weights, chains, epochs[e].data() + begin, end - begin, w);
            begin = end;
            // A batch whose loss is not a number (an odd history the formulas cannot take) teaches
            // nothing; the step is left out rather than spoil every weight.
            if (!std::isfinite(o.loss) || !std::all_of(o.gradient.begin(), o.gradient.end(),
                                                       [](double g) { return std::isfinite(g); })) {
                ++t;
                continue;
            }
            // Cosine annealing: full steps at first, fine ones at the end.
            const double lr = LearningRate * 0.5 * (1 + std::cos(M_PI * t / totalSteps));
            ++t;
            const double c1 = 1 - std::pow(Beta1, t), c2 = 1 - std::pow(Beta2, t);
            for (int i = 0; i < 21; ++i) {
                m[i] = Beta1 * m[i] + (1 - Beta1) * o.gradient[i];
                v[i] = Beta2 * v[i] + (1 - Beta2) * o.gradient[i] * o.gradient[i];
                w[i] -= lr * (m[i] / c1) / (std::sqrt(v[i] / c2) + AdamEpsilon);
            }
            w = clipped(w, 0, 21);
        }
    }
    return w;
}

} // namespace FsrsFit
