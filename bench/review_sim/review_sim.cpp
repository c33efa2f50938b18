// Does a daily review round keep more proverbs known than the game's own draw alone, and in
// which order should a round take the due ones? A learner whose memory is NOT the scheduler's
// model plays 60 days; the scheduler sees only the answers, as the game would.
//
// The learner, kept simple on purpose: each proverb is forgotten exponentially with its own
// half-life, drawn log-uniform from 0.3 to 3 days; a recall multiplies it by 2.5; a lapse puts it
// back to its first value, since the answer is then shown. A proverb never met is not known, so
// its first answer is wrong. Answers are right or wrong only: no hints, and a right answer takes
// 40 % of its time, so it grades Good.
//
// Then the fit of the model's weights to each player, over 90 days and two populations: learners
// whose memory follows the model itself with weights of their own (each weight the default plus
// a normal draw of half its spread across users, kept in its range), and the learner above. For
// each, the log loss on the last fifth of the items of a fit to the first four fifths, against
// the defaults'; and the proverbs known on day 90 when the round is scheduled by the defaults,
// or by weights refitted as the game does, kept only when they predict better.
#include "review/fsrs_fit.h"
#include "review/memory_model.h"
#include "review_sim/model_learner.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int Proverbs = 170;
constexpr int Days = 60;
constexpr int AnswersPerDay = 20;
constexpr int Learners = 20;
constexpr double SecondsGiven = 10;
constexpr qint64 Minute = 60'000;
constexpr qint64 Start = 1'797'379'200'000;    // 2026-12-16 00:00 UTC
constexpr qint64 SessionAt = 18 * 60 * Minute; // each day's play at 18:00

class SimLearner {
public:
    virtual ~SimLearner() = default;
    // Whether the answer is right.
    virtual bool answer(int proverb, qint64 atMs, std::mt19937& rng) = 0;
    // Proverbs recalled with a chance of at least 90 %.
    virtual int knownAt(qint64 atMs) const = 0;
};

class Learner : public SimLearner {
public:
    explicit Learner(std::mt19937& rng) {
        std::uniform_real_distribution<double> logHalfLife(std::log(0.3), std::log(3.0));
        for (int i = 0; i < Proverbs; ++i)
            m_proverbs.push_back({std::exp(logHalfLife(rng))});
    }

    bool answer(int proverb, qint64 atMs, std::mt19937& rng) override {
        Proverb& p = m_proverbs[proverb];
        bool right = false;
        if (p.met) {
            std::uniform_real_distribution<double> unit(0, 1);
            right = unit(rng) < recall(p, atMs);
        }
        p.met = true;
        p.halfLife = right ? p.halfLife * 2.5 : p.firstHalfLife;
        p.lastMs = atMs;
        return right;
    }

    int knownAt(qint64 atMs) const override {
        int known = 0;
        for (const Proverb& p : m_proverbs)
            known += p.met && recall(p, atMs) >= 0.9;
        return known;
    }

private:
    struct Proverb {
        double firstHalfLife;
        double halfLife = firstHalfLife;
        bool met = false;
        qint64 lastMs = 0;
    };
    static double recall(const Proverb& p, qint64 atMs) {
        return std::exp2(-double(atMs - p.lastMs) / MsPerDay / p.halfLife);
    }
    std::vector<Proverb> m_proverbs;
};

// Memory as the model says, with weights of the learner's own; the grade is what the game would
// record (Again or Good), and the memory follows it.
class ModelLearner : public SimLearner {
public:
    explicit ModelLearner(const Fsrs::Weights& weights) : m_weights(weights), m_proverbs(Proverbs) {}

    bool answer(int proverb, qint64 atMs, std::mt19937& rng) override {
        Proverb& p = m_proverbs[proverb];
        bool right = false;
        if (p.met) {
            std::uniform_real_distribution<double> unit(0, 1);
            right = unit(rng) < recall(p, atMs);
        }
        const Grade grade = right ? Grade::Good : Grade::Again;
        p.state = p.met ? Fsrs::nextState(p.state, double(atMs - p.lastMs) / MsPerDay, grade, m_weights)
                        : Fsrs::firstReview(grade, m_weights);
        p.met = true;
        p.lastMs = atMs;
        return right;
    }

    int knownAt(qint64 atMs) const override {
        int known = 0;
        for (const Proverb& p : m_proverbs)
            known += p.met && recall(p, atMs) >= 0.9;
        return known;
    }

private:
    struct Proverb {
        bool met = false;
        Fsrs::MemoryState state;
        qint64 lastMs = 0;
    };
    double recall(const Proverb& p, qint64 atMs) const {
        return Fsrs::retrievability(double(atMs - p.lastMs) / MsPerDay, p.state.stability, m_weights);
    }
    Fsrs::Weights m_weights;
    std::vector<Proverb> m_proverbs;
};

// The game's own draw: a question not yet asked in the current cycle of all of them.
class GameDraw {
public:
    int next(std::mt19937& rng) {
        if (m_left.empty())
            for (int i = 0; i < Proverbs; ++i)
                m_left.push_back(i);
        std::uniform_int_distribution<size_t> pick(0, m_left.size() - 1);
        const size_t i = pick(rng);
        const int proverb = m_left[i];
        m_left[i] = m_left.back();
        m_left.pop_back();
        return proverb;
    }

private:
    std::vector<int> m_left;
};

// Picks a day's review round from the memories; none in the game-only play.
using RoundPicker = std::function<QList<ProverbMemory>(const QList<ProverbMemory>&, qint64 nowMs)>;

using MakeLearner = std::function<std::unique_ptr<SimLearner>(unsigned seed, std::mt19937& rng)>;

std::unique_ptr<SimLearner> exponentialLearner(unsigned, std::mt19937& rng) {
    return std::make_unique<Learner>(rng);
}

// The weights the round is scheduled by; `dayEnded` may change them after each day's play.
struct Scheduling {
    RoundPicker pickRound;
    std::function<void(const QList<AnswerEntry>& history, Fsrs::Weights& weights)> dayEnded;
};

struct Outcome {
    int known = 0; // at the end of the last day
    QList<AnswerEntry> history;
};

const auto secondsGiven = [](const AnswerEntry&) { return SecondsGiven; };

Outcome play(unsigned seed, const MakeLearner& makeLearner, int days, const Scheduling& scheduling) {
    std::mt19937 rng(seed);
    // Drawn first, so every way of playing meets the same learner.
    const std::unique_ptr<SimLearner> learner = makeLearner(seed, rng);
    GameDraw draw;
    QList<AnswerEntry> history;
    Fsrs::Weights weights = Fsrs::DefaultWeights;
    auto answer = [&](int proverb, qint64 atMs) {
        AnswerEntry e;
        e.answeredAtMs = atMs;
        e.question = {proverb + 1, {}, {}};
        const bool right = learner->answer(proverb, atMs, rng);
        e.result = right ? AnswerResult::Right : AnswerResult::Wrong;
        e.secondsUsed = right ? 0.4 * SecondsGiven : SecondsGiven;
        history.append(e);
    };
    for (int day = 0; day < days; ++day) {
        qint64 t = Start + day * MsPerDay + SessionAt;
        int gameAnswers = AnswersPerDay;
        if (scheduling.pickRound) {
            // Up to half the day's answers; a short round leaves the day shorter, not refilled.
            const QList<ProverbMemory> round =
                scheduling.pickRound(memoriesFromHistory(history, secondsGiven, weights), t);
            for (const ProverbMemory& m : round)
                answer(m.question.builtinNo - 1, t += Minute);
            gameAnswers = AnswersPerDay / 2;
        }
        for (int i = 0; i < gameAnswers; ++i)
            answer(draw.next(rng), t += Minute);
        if (scheduling.dayEnded) scheduling.dayEnded(history, weights);
    }
    return {learner->knownAt(Start + days * MsPerDay), history};
}

// Known proverbs at the end of day 60 for one learner.
int play(unsigned seed, const RoundPicker& pickRound) {
    return play(seed, exponentialLearner, Days, {pickRound, {}}).known;
}

double averageKnown(const RoundPicker& pickRound) {
    int total = 0;
    for (int i = 0; i < Learners; ++i)
        total += play(1000 + unsigned(i), pickRound);
    return double(total) / Learners;
}

RoundPicker inOrder(ReviewOrder order) {
    return [order](const QList<ProverbMemory>& memories, qint64 nowMs) {
        return dueForReview(memories, nowMs, AnswersPerDay / 2, order);
    };
}

constexpr int FitDays = 90;

// The last fifth of the items in time order, held out; the fit sees the rest.
struct Split {
    std::vector<FsrsFit::Item> train, test;
};
Split splitInTime(std::vector<FsrsFit::Item> items) {
    const auto cut = items.begin() + std::ptrdiff_t(items.size() - items.size() / 5);
    return {{items.begin(), cut}, {cut, items.end()}};
}

// As the game refits: once 8 more items have gathered than at the last fit, a fit to the first
// four fifths replaces the weights in use only if it predicts the last fifth better. Looked at
// after each day's play, where the game looks after each game.
void refitWhenBetter(const QList<AnswerEntry>& history, Fsrs::Weights& weights, std::size_t& itemsAtLastFit) {
    const std::vector<FsrsFit::Item> items = FsrsFit::itemsFromHistory(history, secondsGiven);
    if (items.size() < itemsAtLastFit + 8) return;
    itemsAtLastFit = items.size();
    const Split split = splitInTime(items);
    const Fsrs::Weights fitted = FsrsFit::fit(split.train);
    if (FsrsFit::logLoss(split.test, fitted) < FsrsFit::logLoss(split.test, weights)) weights = fitted;
}

void printFit(const char* population, const MakeLearner& makeLearner, unsigned firstSeed) {
    const RoundPicker round = [](const QList<ProverbMemory>& memories, qint64 nowMs) {
        return dueForReview(memories, nowMs, AnswersPerDay / 2);
    };
    double lossDefaults = 0, lossFitted = 0;
    int fittedBetter = 0, knownDefaults = 0, knownFitted = 0;
    for (int i = 0; i < Learners; ++i) {
        const unsigned seed = firstSeed + unsigned(i);
        const Outcome byDefaults = play(seed, makeLearner, FitDays, {round, {}});
        knownDefaults += byDefaults.known;
        const Split split = splitInTime(FsrsFit::itemsFromHistory(byDefaults.history, secondsGiven));
        const double d = FsrsFit::logLoss(split.test, Fsrs::DefaultWeights);
        const double f = FsrsFit::logLoss(split.test, FsrsFit::fit(split.train));
        lossDefaults += d;
        lossFitted += f;
        fittedBetter += f < d;
        std::size_t itemsAtLastFit = 0;
        const Scheduling refitting{round,
                                   [&itemsAtLastFit](const QList<AnswerEntry>& history, Fsrs::Weights& w) {
                                       refitWhenBetter(history, w, itemsAtLastFit);
                                   }};
        knownFitted += play(seed, makeLearner, FitDays, refitting).known;
    }
    std::printf(
        "%s (%d, %d days): held-out log loss %.4f with the defaults, %.4f fitted (lower for %d of %d); "
        "known on day %d: %.1f by the defaults, %.1f by fitted weights\n",
        population, Learners, FitDays, lossDefaults / Learners, lossFitted / Learners, fittedBetter, Learners,
        FitDays, double(knownDefaults) / Learners, double(knownFitted) / Learners);
}

} // namespace

int main() {
    std::printf("%d proverbs, %d answers a day for %d days, %d learners; known = recall >= 0.9 at the "
                "end\n",
                Proverbs, AnswersPerDay, Days, Learners);
    std::printf("with review, highest recall first: %.1f known\n",
                averageKnown(inOrder(ReviewOrder::MostLikelyFirst)));
    std::printf("with review, most forgotten first: %.1f known\n",
                averageKnown(inOrder(ReviewOrder::MostForgottenFirst)));
    // The last line takes the order dueForReview chooses by default.
    const RoundPicker chosenOrder = [](const QList<ProverbMemory>& memories, qint64 nowMs) {
        return dueForReview(memories, nowMs, AnswersPerDay / 2);
    };
    std::printf("game only: %.1f known; with review: %.1f known\n", averageKnown({}),
                averageKnown(chosenOrder));

    const MakeLearner modelLearner = [](unsigned seed, std::mt19937&) {
        SimRandom draw(seed);
        return std::make_unique<ModelLearner>(drawnWeights(draw));
    };
    printFit("FSRS-6 learners, weights drawn around the defaults", modelLearner, 2000);
    printFit("today's learner, exponential forgetting", exponentialLearner, 1000);
    return 0;
}
