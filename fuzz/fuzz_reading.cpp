// Any line in the editor goes to a reading without fault: the lookup in the catalogue, then MeCab
// with the game's dictionary and our stitching of its tokens back into one line in hiragana.
#include "editor/mecab_reading.h"
#include "editor/reading_lookup.h"

#include <cstdio>
#include <cstdlib>

namespace {

const QString builtinWritten[] = {QStringLiteral("猿も木から落ちる"), QStringLiteral("急がば回れ")};
const QString builtinReadings[] = {QStringLiteral("さるもきからおちる"), QStringLiteral("いそがばまわれ")};
const QStringList playerWritten{QStringLiteral("Time is money")};
const QStringList playerReadings{QStringLiteral("たいむいずまねー")};

bool isKatakanaWithTwin(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x30A1 && u <= 0x30F6) || u == 0x30FD || u == 0x30FE;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Without the dictionary every input would fail early and nothing of ours would run.
    MecabReading probe;
    if (!probe.phonetic(QStringLiteral("犬"))) {
        std::fprintf(stderr, "no MeCab dictionary at %s\n", MecabReading::DefaultDictionary);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MecabReading mecab;
    static const ReadingLookup lookup(builtinWritten, builtinReadings, playerWritten, playerReadings, mecab);
    if (size == 0) return 0;
    // The first byte chooses how the rest becomes a line: as UTF-8, the way text arrives, or as raw
    // UTF-16, which a paste can fill with lone surrogates.
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const qsizetype n = static_cast<qsizetype>(size - 1);
    const QString line = data[0] & 1 ? QString(reinterpret_cast<const QChar*>(rest), n / 2)
                                     : QString::fromUtf8(rest, n);
    const std::optional<QString> reading = lookup.reading(line);
    if (!reading) std::abort(); // the dictionary loaded, so every line is analysed
    for (QChar c : *reading) {
        if (isKatakanaWithTwin(c)) std::abort();
    }
    return 0;
}
