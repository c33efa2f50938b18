// Does a daily review round keep more proverbs known than the game's own draw alone, and in
// which order should a round take the due ones? A learner whose memory is NOT the scheduler's
// model plays 60 days; the scheduler sees only the answers, as the game would.
//
// The learner, kept simple on purpose: each proverb is forgotten exponentially with its own
// half-life, drawn log-uniform from 0.3 to 3 days; a recall multiplies it by 2.5; a lapse puts it
// back to its first value, since the answer is then shown. A proverb never met is not known, so
// its first answer is wrong. Answers are right or wrong only: no hints, and a right answer takes
// 40 % of its time, so it grades Good.
#include "review/memory_model.h"

#include <cmath>
#include <cstdio>
#include <functional>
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

class Learner {
public:
    explicit Learner(std::mt19937& rng) {
        std::uniform_real_distribution<double> logHalfLife(std::log(0.3), std::log(3.0));
        for (int i = 0; i < Proverbs; ++i)
            m_proverbs.push_back({std::exp(logHalfLife(rng))});
    }

    bool answer(int proverb, qint64 atMs, std::mt19937& rng) {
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

    int knownAt(qint64 atMs) const {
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

// Known proverbs at the end of day 60 for one learner.
int play(unsigned seed, const RoundPicker& pickRound) {
    std::mt19937 rng(seed);
    Learner learner(rng); // drawn first, so every way of playing meets the same learner
    GameDraw draw;
    QList<AnswerEntry> history;
    auto answer = [&](int proverb, qint64 atMs) {
        AnswerEntry e;
        e.answeredAtMs = atMs;
        e.question = {proverb + 1, {}, {}};
        const bool right = learner.answer(proverb, atMs, rng);
        e.result = right ? AnswerResult::Right : AnswerResult::Wrong;
        e.secondsUsed = right ? 0.4 * SecondsGiven : SecondsGiven;
        history.append(e);
    };
    const auto secondsGiven = [](const AnswerEntry&) { return SecondsGiven; };
    for (int day = 0; day < Days; ++day) {
        qint64 t = Start + day * MsPerDay + SessionAt;
        int gameAnswers = AnswersPerDay;
        if (pickRound) {
            // Up to half the day's answers; a short round leaves the day shorter, not refilled.
            const QList<ProverbMemory> round = pickRound(memoriesFromHistory(history, secondsGiven), t);
            for (const ProverbMemory& m : round)
                answer(m.question.builtinNo - 1, t += Minute);
            gameAnswers = AnswersPerDay / 2;
        }
        for (int i = 0; i < gameAnswers; ++i)
            answer(draw.next(rng), t += Minute);
    }
    return learner.knownAt(Start + Days * MsPerDay);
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
    return 0;
}
