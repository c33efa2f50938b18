#pragma once
#include <QList>
#include <QString>
#include <optional>

// The reading of a written Japanese phrase in hiragana, or nothing on failure.
class ReadingConverter {
public:
    struct Word {
        QString written;
        QString reading; // in hiragana; empty when there is none (Latin letters, unknown words)
    };

    virtual ~ReadingConverter() = default;
    virtual std::optional<QString> phonetic(const QString& line) = 0;
    // The phrase as it is spoken, in hiragana: the particles は and へ come out as わ and え.
    virtual std::optional<QString> spoken(const QString& line) { return phonetic(line); }
    // The phrase word by word, with each word's reading.
    virtual std::optional<QList<Word>> words(const QString&) { return std::nullopt; }
};
