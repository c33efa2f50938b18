#pragma once

// How an answer was settled.
enum class AnswerResult { Right, Wrong, TimedOut, Skipped };
