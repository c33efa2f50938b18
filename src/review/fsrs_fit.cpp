#include "review/fsrs_fit.h"

#include "review/memory_model.h"

#include <QHash>
#include <QPair>
#include <algorithm>
#include <cmath>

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
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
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
    for (const ReviewRow& r : rowsInTimeOrder) addReview(tracks[r.question], r.day, r.grade, index++, items);
    sortByOrder(items);
    return items;
}

Scope scopeFor(std::size_t itemCount) {
    if (itemCount < 8) return Scope::Defaults;
    if (itemCount < 64) return Scope::FirstStabilities;
    return Scope::All;
}

double predictedRecall(const Item& item, const Fsrs::Weights& w) {
    Fsrs::MemoryState s = Fsrs::firstReview(item.history.front().grade, w);
    for (std::size_t i = 1; i < item.history.size(); ++i)
        s = Fsrs::nextState(s, item.history[i].elapsedDays, item.history[i].grade, w);
    return Fsrs::retrievability(item.elapsedDays, s.stability, w);
}

double logLoss(const std::vector<Item>& items, const Fsrs::Weights& w) {
    if (items.empty()) return 0;
    double sum = 0;
    for (const Item& item : items) {
        const double r = std::clamp(predictedRecall(item, w), 1e-7, 1 - 1e-7);
        sum -= item.recalled ? std::log(r) : std::log(1 - r);
    }
    return sum / double(items.size());
}

double rmseBins(const std::vector<Item>& items, const Fsrs::Weights& w) {
    (void)items;
    (void)w;
    return 0;
}

Fsrs::Weights fit(const std::vector<Item>& items, const Fsrs::Weights& start) {
    (void)items;
    return start;
}

} // namespace FsrsFit
