#pragma once
#include <QHash>
#include <QString>

class ReadingConverter;

// The furigana of a question's written form, annotated (鬼{おに}に金棒{かなぼう}): a built-in
// one's from the table, a player's from MeCab's words aligned to the reading the player typed,
// made once and kept; empty where they would not read exactly as typed.
class QuestionFurigana {
public:
    explicit QuestionFurigana(ReadingConverter& reading) : m_reading(reading) {}

    QString of(int number, const QString& written, const QString& reading);

private:
    ReadingConverter& m_reading;
    QHash<QString, QString> m_players; // by written form and reading
};
