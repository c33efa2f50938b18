#pragma once
// A review round: up to ten proverbs the player is about to forget, posed in order on the same
// fireflies, with three hints, at the standard game's first-stage pace (the player's pace), still
// or moving as the game is, whatever rules the game it interrupts plays by.
#include "review/question_list_round.h"

class ReviewRound : public QuestionListRound {
public:
    static constexpr int MostQuestions = 10;
    static constexpr int HintsPerRound = 3;

    // `questions` are the question numbers to pose, in order (at most MostQuestions are taken);
    // `game` is the game the round interrupts, whose score labels it leaves showing.
    ReviewRound(QuestionRound& round, QList<int32_t> questions, const PlayMode& game);

    // The next question to pose, or none (0) once every one has been.
    int32_t nextQuestion(RandomSource& random) override;
};
