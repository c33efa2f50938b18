#include "review/review_round.h"

namespace {
QList<int32_t> atMost(QList<int32_t> questions, int most) {
    if (questions.size() > most) questions.resize(most);
    return questions;
}
} // namespace

ReviewRound::ReviewRound(QuestionRound& round, QList<int32_t> questions, const PlayMode& game)
    : QuestionListRound(round, atMost(std::move(questions), MostQuestions), PlayRules{}, game, HintsPerRound,
                        QStringLiteral("復習")) {}

int32_t ReviewRound::nextQuestion(RandomSource&) {
    // None is left once the skip of the last has settled it: nothing is laid out again.
    if (m_posed >= m_questions.size()) return 0;
    return m_questions[m_posed++];
}
