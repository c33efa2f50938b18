#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// What in the player's question file would not come out as the player meant it, found before the
// file is saved. The lines pair up exactly as the loader pairs them at the next start.
namespace QuestionFileCheck {

struct Problem {
    enum class Kind {
        HeaderLine, // a line of the header stands among the questions and shifts the pairs
        NotKana,    // a reading holds a letter that is not kana (a kanji, most likely)
        TooLong,    // a reading of more letters than there are fireflies: never posed
        NoReading,  // the last written form has no reading under it
        Builtin,    // the saying is one of the game's own, by its written form or its reading:
                    // it would be posed twice
    };
    qsizetype line; // from 1, as the player counts
    Kind kind;
    QString detail; // the letter that is not kana, or the written form named
    bool operator==(const Problem&) const = default;
};

// The header lines of `tmpl` (the template's lines) never belong among the questions.
QList<Problem> problems(const QStringList& lines, const QStringList& tmpl);

// A letter a reading may hold: kana, or the Latin letters, digits, spaces and punctuation of a
// saying in Latin letters.
bool isReadingLetter(QChar c);

// The text of the box that names the problems before the player chooses.
QString message(const QList<Problem>& found);

} // namespace QuestionFileCheck
