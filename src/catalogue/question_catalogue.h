#pragma once
#include "catalogue/builtin_proverbs.h"
#include "catalogue/question_key.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class Dialogs;

// The questions the game poses: the built-in table, then the player's own questions, numbered
// after it. The lists are public and read in place by the editor's reading lookup, the
// collection and speech, so a question added by a resumed game reaches them all; tests set them
// up directly.
class QuestionCatalogue {
public:
    // Question numbers 1..BuiltinProverbCount are built in; entry 0 of their arrays stands for none.
    static constexpr int BuiltinSlots = BuiltinProverbCount + 1;
    static constexpr int FirstTuikaNo = BuiltinProverbCount + 1;

    std::array<QString, BuiltinSlots> Q;      // readings of the built-in questions
    std::array<QString, BuiltinSlots> Seikai; // written forms of the built-in questions
    QList<QByteArray> SpeakMoji;              // CP932 speech strings by question number
    int32_t TuikaJukugos = 0;
    QStringList TuikaJukugo;
    QStringList TuikaYomi;

    void FillCatalogue();
    // Reads the player's questions from `path`, bringing its header up to date with
    // `templatePath`'s first. Tells the player how many were read, or that the file could not
    // be read; a missing file is no questions and no message.
    void LoadTuikaMondai(const QString& path, const QString& templatePath, Dialogs& dialogs);
    QString MondaiYomi(int32_t n) const;   // reading of question n
    QString MondaiSeikai(int32_t n) const; // written form of question n

    // The history's name for question n.
    QuestionKey keyOf(int32_t n) const;
    // The question a history key stands for now; 0 when it is none, as for a player's question
    // no longer in their file.
    int32_t numberOf(const QuestionKey& key) const;
    // The first of the player's questions with this reading; 0 when none has it.
    int32_t numberOfReading(const QString& reading) const;
    // Adds a player's question after the others (a resumed game's, gone from the file since the
    // save) and returns its number.
    int32_t appendPlayersQuestion(const QString& written, const QString& reading);
};
