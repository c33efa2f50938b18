#include "review/review_round.h"

#include "game/game_state.h"
#include "game/question_round.h"

namespace {
constexpr uint32_t GoldGlow = 0xFFFFD700;
constexpr uint32_t DarkGreenGlow = 0xFF006400;
} // namespace

ReviewRound::ReviewRound(QuestionRound& round, QList<int32_t> questions, const PlayMode& game)
    : m_round(round), m_questions(std::move(questions)), m_game(game) {
    if (m_questions.size() > MostQuestions) m_questions.resize(MostQuestions);
}

PlayOutcome ReviewRound::beforePosing(bool skipping) {
    // Still or moving as the game is: the player's choice holds in every way of playing.
    m_rules.still = m_game.rules().still;
    PlayOutcome out;
    if (skipping && m_posed > 0) settle(AnswerResult::Skipped, out);
    showProgress(out);
    return out;
}

int32_t ReviewRound::nextQuestion(RandomSource&) {
    // None is left once the skip of the last has settled it: nothing is laid out again.
    if (m_posed >= m_questions.size()) return 0;
    return m_questions[m_posed++];
}

PlayOutcome ReviewRound::afterPosing(RandomSource&) {
    PlayOutcome out;
    // A skip of the last question settled it and ended the round: what is laid out now is no
    // question to answer, so no countdown runs and nothing settles it a second time.
    if (ended()) m_round.Kaitochu = false;
    showProgress(out);
    return out;
}

PlayOutcome ReviewRound::hintUsed() {
    PlayOutcome out;
    ++m_hints;
    out.counters.emplace_back(Counter::Hint, counterText(Counter::Hint));
    return out;
}

PlayOutcome ReviewRound::judged(bool right) {
    if (!right) return missed();
    PlayOutcome out;
    ++m_right;
    out.effect = SoundEffect::Seikai;
    out.picture = PlayOutcome::Picture{QStringLiteral("seikai.png"), 0, GoldGlow, false};
    settle(AnswerResult::Right, out);
    return out;
}

PlayOutcome ReviewRound::missed() {
    PlayOutcome out;
    ++m_wrong;
    out.effect = SoundEffect::Fuseikai;
    out.picture = PlayOutcome::Picture{QStringLiteral("fuseikai.png"), 20, DarkGreenGlow, false};
    // A timed-out question is recorded by the window as such; here a miss is a miss.
    settle(AnswerResult::Wrong, out);
    return out;
}

void ReviewRound::settle(AnswerResult result, PlayOutcome& out) {
    if (m_posed > 0 && m_answers.size() < m_posed) m_answers.append({m_questions[m_posed - 1], result});
    showProgress(out);
    if (ended()) out.roundOver = true;
}

void ReviewRound::showProgress(PlayOutcome& out) const {
    for (Counter c : {Counter::Seikai, Counter::RenzokuSeikai, Counter::Fuseikai, Counter::Hint})
        out.counters.emplace_back(c, counterText(c));
}

void ReviewRound::stop() {
    if (m_answers.size() < m_posed) m_answers.append({m_questions[m_posed - 1], AnswerResult::Skipped});
    m_stopped = true;
}

bool ReviewRound::ended() const {
    if (m_stopped) return true;
    return m_answers.size() >= m_questions.size();
}

QString ReviewRound::counterText(Counter counter) const {
    switch (counter) {
    case Counter::Seikai: return QStringLiteral("正解:") + ZeroPad(m_right, 2);
    case Counter::RenzokuSeikai:
        return QStringLiteral("復習 %1/%2").arg(std::max(m_posed, 1)).arg(m_questions.size());
    case Counter::Fuseikai: return QStringLiteral("不正解:") + ZeroPad(m_wrong, 2);
    case Counter::Score:
    case Counter::HighScore: return m_game.counterText(counter);
    case Counter::Hint: return QStringLiteral("HINT:") + ZeroPad(HintsPerRound - m_hints, 4);
    case Counter::Time: return m_round.timeText();
    }
    return {};
}
