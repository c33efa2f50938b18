#include "practice/practice_round.h"

#include "game/game_state.h"
#include "game/question_round.h"
#include "platform/random_source.h"

#include <utility>

namespace {
constexpr uint32_t GoldGlow = 0xFFFFD700;
constexpr uint32_t DarkGreenGlow = 0xFF006400;
} // namespace

PracticeRound::PracticeRound(QuestionRound& round, QList<int32_t> questions, const PlayRules& rules,
                             const PlayMode& game)
    : m_rules(rules), m_round(round), m_questions(std::move(questions)), m_game(game),
      m_hintsGiven(hintsFor(static_cast<int>(m_questions.size()))) {}

PlayOutcome PracticeRound::beforePosing(bool skipping) {
    // Still or moving as the game is: the player's choice holds in every way of playing.
    m_rules.still = m_game.rules().still;
    PlayOutcome out;
    if (skipping && m_posed > 0) settle(AnswerResult::Skipped, out);
    showProgress(out);
    return out;
}

int32_t PracticeRound::nextQuestion(RandomSource& random) {
    if (m_posed >= m_questions.size()) return 0;
    // Drawn from those not posed yet and moved to the front of them: the list is shuffled as it
    // is played, and the posed ones stay in the order they came.
    const int left = static_cast<int>(m_questions.size()) - m_posed;
    const int drawn = m_posed + std::clamp(random.Random(left), 0, left - 1);
    std::swap(m_questions[m_posed], m_questions[drawn]);
    return m_questions[m_posed++];
}

PlayOutcome PracticeRound::afterPosing(RandomSource&) {
    PlayOutcome out;
    // A skip of the last question ended the round: what is laid out now is nothing to answer.
    if (ended()) m_round.Kaitochu = false;
    showProgress(out);
    return out;
}

PlayOutcome PracticeRound::hintUsed() {
    PlayOutcome out;
    ++m_hints;
    out.counters.emplace_back(Counter::Hint, counterText(Counter::Hint));
    return out;
}

PlayOutcome PracticeRound::judged(bool right) {
    if (!right) return missed();
    PlayOutcome out;
    ++m_right;
    out.effect = SoundEffect::Seikai;
    out.picture = PlayOutcome::Picture{QStringLiteral("seikai.png"), 0, GoldGlow, false};
    settle(AnswerResult::Right, out);
    return out;
}

PlayOutcome PracticeRound::missed() {
    PlayOutcome out;
    ++m_wrong;
    out.effect = SoundEffect::Fuseikai;
    out.picture = PlayOutcome::Picture{QStringLiteral("fuseikai.png"), 20, DarkGreenGlow, false};
    settle(AnswerResult::Wrong, out);
    return out;
}

void PracticeRound::settle(AnswerResult result, PlayOutcome& out) {
    if (m_posed > 0 && m_answers.size() < m_posed) m_answers.append({m_questions[m_posed - 1], result});
    showProgress(out);
    if (ended()) out.roundOver = true;
}

void PracticeRound::showProgress(PlayOutcome& out) const {
    for (Counter c : {Counter::Seikai, Counter::RenzokuSeikai, Counter::Fuseikai, Counter::Hint})
        out.counters.emplace_back(c, counterText(c));
}

void PracticeRound::stop() {
    if (m_posed > 0 && m_answers.size() < m_posed)
        m_answers.append({m_questions[m_posed - 1], AnswerResult::Skipped});
    m_stopped = true;
}

bool PracticeRound::ended() const {
    return m_stopped || m_answers.size() >= m_questions.size();
}

QString PracticeRound::counterText(Counter counter) const {
    switch (counter) {
    case Counter::Seikai:
        return QStringLiteral("正解:") + ZeroPad(m_right, 2);
    // 練習 rather than kana: the label has room for two letters before the numbers.
    case Counter::RenzokuSeikai:
        return QStringLiteral("練習 %1/%2").arg(std::max(m_posed, 1)).arg(m_questions.size());
    case Counter::Fuseikai:
        return QStringLiteral("不正解:") + ZeroPad(m_wrong, 2);
    case Counter::Score:
    case Counter::HighScore:
        return m_game.counterText(counter);
    case Counter::Hint:
        return QStringLiteral("HINT:") + ZeroPad(hintsLeft(), 4);
    case Counter::Time:
        return m_round.timeText();
    }
    return {};
}
