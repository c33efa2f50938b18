#include "review/question_list_round.h"

#include "game/game_state.h"
#include "game/question_round.h"

#include <algorithm>
#include <utility>

namespace {
constexpr uint32_t GoldGlow = 0xFFFFD700;
constexpr uint32_t DarkGreenGlow = 0xFF006400;
} // namespace

QuestionListRound::QuestionListRound(QuestionRound& round, QList<int32_t> questions, const PlayRules& rules,
                                     const PlayMode& game, int hints, QString label)
    : m_rules(rules), m_round(round), m_questions(std::move(questions)), m_game(game), m_hintsGiven(hints),
      m_label(std::move(label)) {}

PlayOutcome QuestionListRound::beforePosing(bool skipping) {
    // Still or moving as the game is: the player's choice holds in every way of playing.
    m_rules.still = m_game.rules().still;
    PlayOutcome out;
    if (skipping && m_posed > 0) settle(AnswerResult::Skipped, out);
    showProgress(out);
    return out;
}

PlayOutcome QuestionListRound::afterPosing(RandomSource&) {
    PlayOutcome out;
    // A skip of the last question settled it and ended the round: what is laid out now is no
    // question to answer, so no countdown runs and nothing settles it a second time.
    if (ended()) m_round.Kaitochu = false;
    showProgress(out);
    return out;
}

PlayOutcome QuestionListRound::hintUsed() {
    PlayOutcome out;
    ++m_hints;
    out.counters.emplace_back(Counter::Hint, counterText(Counter::Hint));
    return out;
}

PlayOutcome QuestionListRound::judged(bool right) {
    if (!right) return missed();
    PlayOutcome out;
    ++m_right;
    out.effect = SoundEffect::Seikai;
    out.picture = PlayOutcome::Picture{QStringLiteral("seikai.png"), 0, GoldGlow, false};
    settle(AnswerResult::Right, out);
    return out;
}

PlayOutcome QuestionListRound::missed() {
    PlayOutcome out;
    ++m_wrong;
    out.effect = SoundEffect::Fuseikai;
    out.picture = PlayOutcome::Picture{QStringLiteral("fuseikai.png"), 20, DarkGreenGlow, false};
    // A timed-out question is recorded by the window as such; here a miss is a miss.
    settle(AnswerResult::Wrong, out);
    return out;
}

void QuestionListRound::settle(AnswerResult result, PlayOutcome& out) {
    if (m_posed > 0 && m_answers.size() < m_posed) m_answers.append({m_questions[m_posed - 1], result});
    showProgress(out);
    if (ended()) out.roundOver = true;
}

void QuestionListRound::showProgress(PlayOutcome& out) const {
    for (Counter c : {Counter::Seikai, Counter::RenzokuSeikai, Counter::Fuseikai, Counter::Hint})
        out.counters.emplace_back(c, counterText(c));
}

void QuestionListRound::stop() {
    if (m_posed > 0 && m_answers.size() < m_posed)
        m_answers.append({m_questions[m_posed - 1], AnswerResult::Skipped});
    m_stopped = true;
}

bool QuestionListRound::ended() const {
    return m_stopped || m_answers.size() >= m_questions.size();
}

QString QuestionListRound::counterText(Counter counter) const {
    switch (counter) {
    case Counter::Seikai: return QStringLiteral("正解:") + ZeroPad(m_right, 2);
    // The label has room for two letters before the numbers.
    case Counter::RenzokuSeikai:
        return QStringLiteral("%1 %2/%3").arg(m_label).arg(std::max(m_posed, 1)).arg(m_questions.size());
    case Counter::Fuseikai: return QStringLiteral("不正解:") + ZeroPad(m_wrong, 2);
    case Counter::Score:
    case Counter::HighScore: return m_game.counterText(counter);
    case Counter::Hint: return QStringLiteral("HINT:") + ZeroPad(hintsLeft(), 4);
    case Counter::Time: return m_round.timeText();
    }
    return {};
}
