#pragma once
#include <QString>
#include <optional>

// The reading of a written Japanese phrase in hiragana, or nothing on failure.
class ReadingConverter {
public:
    virtual ~ReadingConverter() = default;
    virtual std::optional<QString> phonetic(const QString& line) = 0;
};
