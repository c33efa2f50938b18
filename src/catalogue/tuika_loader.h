#pragma once
#include "platform/firefly_count.h"

#include <QString>
#include <QStringList>

// The player's question file, as lists of lines. Lines 1 to 14 are a header the loader never
// parses; from line 15 on the lines pair up as written form and reading.
namespace TuikaLoader {

// The most letters a reading may have: one per firefly.
constexpr qsizetype MaxYomiLength = FireflyCount;
// Lines 1 to 14 are the header; the questions start on the line after.
constexpr qsizetype HeaderLines = 14;

struct Questions {
    QStringList jukugo; // written forms
    QStringList yomi;   // readings, trimmed
};

// Strips U+0000 to U+0020 from both ends; the ideographic space stays, as it is a letter.
QString trimmed(const QString& line);

// Makes lines 10 and 11 of the player's file equal to the template's. True when a line changed.
// A file of fewer than 11 lines on either side is left alone.
bool refreshHeader(QStringList& player, const QStringList& tmpl);

// A line that takes part in the questions: trimmed, cut at a NUL, never empty, with its line number
// from 1.
struct QuestionLine {
    qsizetype number;
    QString text;
};

// The lines below the header that pair up as written form and reading, in file order. A file too
// short to hold one question has none. An odd last line is a written form without its reading.
QList<QuestionLine> questionLines(const QStringList& player);

// The questions of the player's file in file order; a pair whose reading is too long is skipped,
// so the next pair takes its place.
Questions questions(const QStringList& player);

} // namespace TuikaLoader
