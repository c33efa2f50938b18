#pragma once

// How an answer was settled.
enum class AnswerResult { Right, Wrong, TimedOut, Skipped };

// Where an answer was given: in the game, in a review round of proverbs met before, or in a
// practice round of the collection's list.
enum class AnswerSource { Game, Review, Practice };

// A miss is a wrong answer or one whose time ran out; a skip is no answer, so no miss either.
constexpr bool isMiss(AnswerResult r) {
    return r == AnswerResult::Wrong || r == AnswerResult::TimedOut;
}
