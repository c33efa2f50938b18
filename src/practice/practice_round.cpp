#include "practice/practice_round.h"

#include "platform/random_source.h"

#include <utility>

PracticeRound::PracticeRound(QuestionRound& round, QList<int32_t> questions, const PlayRules& rules,
                             const PlayMode& game)
    : QuestionListRound(round, questions, rules, game, hintsFor(static_cast<int>(questions.size())),
                        // 練習 rather than kana: the label has room for two letters before the numbers.
                        QStringLiteral("練習")) {}

int32_t PracticeRound::nextQuestion(RandomSource& random) {
    if (m_posed >= m_questions.size()) return 0;
    // Drawn from those not posed yet and moved to the front of them: the list is shuffled as it
    // is played, and the posed ones stay in the order they came.
    const int left = static_cast<int>(m_questions.size()) - m_posed;
    const int drawn = m_posed + std::clamp(random.Random(left), 0, left - 1);
    std::swap(m_questions[m_posed], m_questions[drawn]);
    return m_questions[m_posed++];
}
