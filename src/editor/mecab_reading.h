#pragma once
#include "platform/reading_converter.h"

#include <memory>

namespace MeCab {
class Model;
class Tagger;
class Lattice;
} // namespace MeCab

// Readings from MeCab's morphological analysis. The dictionary is named by its path, since
// installing another one can change the system default, and is loaded on the first call.
class MecabReading final : public ReadingConverter {
public:
    static constexpr const char* DefaultDictionary = "/var/lib/mecab/dic/ipadic-utf8";

    explicit MecabReading(QString dictionary = QString::fromLatin1(DefaultDictionary));
    ~MecabReading() override;

    // Each token's reading in hiragana; a token the dictionary has no reading for (Latin letters,
    // unknown words) keeps its written text, and the spaces between tokens stay. Nothing when the
    // dictionary cannot be loaded or the line cannot be analysed.
    std::optional<QString> phonetic(const QString& line) override;
    // The same from the pronunciation field where the dictionary has one.
    std::optional<QString> spoken(const QString& line) override;
    std::optional<QList<Word>> words(const QString& line) override;

private:
    bool load();
    // Each token's written text and reading (a particle's as spoken, if asked), in order; the
    // white space between tokens as a word of its own with no reading.
    std::optional<QList<Word>> tokens(const QString& line, bool asSpoken);
    static QString joined(const QList<Word>& words);

    QString m_dictionary;
    std::unique_ptr<MeCab::Model> m_model;
    std::unique_ptr<MeCab::Tagger> m_tagger;
    std::unique_ptr<MeCab::Lattice> m_lattice;
};
