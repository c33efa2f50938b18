#pragma once

// How an answer was settled.
enum class AnswerResult { Right, Wrong, TimedOut, Skipped };

// A miss is a wrong answer or one whose time ran out; a skip is no answer, so no miss either.
constexpr bool isMiss(AnswerResult r) {
    return r == AnswerResult::Wrong || r == AnswerResult::TimedOut;
}
