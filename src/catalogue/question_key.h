#pragma once
#include <QString>

// A question as the history knows it: a built-in question by its number; a player's question
// by its written form and reading, since its number changes with the player's file.
struct QuestionKey {
    int builtinNo = 0; // 1.. for a built-in question, 0 for a player's
    QString written;   // a player's question only
    QString reading;   // a player's question only
    bool operator==(const QuestionKey&) const = default;
};
