#pragma once
// A practice round: the proverbs of the collection's list, each posed once in a shuffled order on
// the same fireflies. Nothing can be lost: no score, no high score, no stage, no game over. It
// keeps its own progress and touches nothing of the game it interrupts.
#include "review/question_list_round.h"

#include <algorithm>

class PracticeRound : public QuestionListRound {
public:
    // `questions` are the question numbers to practise, in any order; `rules` are those the game
    // plays by, whose first stage's pace the round takes; `game` is the game the round
    // interrupts, whose score labels it leaves showing.
    PracticeRound(QuestionRound& round, QList<int32_t> questions, const PlayRules& rules, const PlayMode& game);

    // A hint for every three proverbs, and never fewer than a short review has.
    static int hintsFor(int questions) { return std::max(3, (questions + 2) / 3); }

    // One of those not posed yet, drawn at random; none (0) once every one has been.
    int32_t nextQuestion(RandomSource& random) override;
};
