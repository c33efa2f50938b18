#include "platform/text_encoding.h"

#include "platform/cp932.h"

#include <QList>
#include <QStringDecoder>

namespace {

using TextEncoding::Encoding;

constexpr char Utf8Bom[] = "\xEF\xBB\xBF";

bool isLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// The file's bytes read as two-byte units with the low byte first (`littleEndian`) or second.
bool looksLikeUtf16(const QByteArray& bytes, bool littleEndian) {
    if (bytes.isEmpty() || bytes.size() % 2 != 0) return false;
    const qsizetype low = littleEndian ? 0 : 1;
    bool breakUnit = false;
    bool highAllNul = true;
    bool anyLetter = false;
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        const char lo = bytes[i + low];
        const char hi = bytes[i + 1 - low];
        // In CP932 a CR LF puts its two bytes on both sides; in UTF-16 a break byte is never the
        // high half of a unit, as no Japanese letter lies at U+0A00 or U+0D00.
        if (isLineBreak(hi)) return false;
        breakUnit |= hi == 0 && isLineBreak(lo);
        highAllNul &= hi == 0;
        anyLetter |= lo != 0;
    }
    return breakUnit || (highAllNul && anyLetter);
}

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes, bool* valid = nullptr) {
    // The mark is taken off by the caller; a second one is a letter of the text.
    QStringDecoder decoder(encoding,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (valid) *valid = !decoder.hasError();
    return text;
}

bool isJapaneseLetter(uint c) {
    switch (QChar::script(c)) {
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Han:
        return true;
    default:
        break;
    }
    // Japanese punctuation and the full-width forms.
    return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool holdsJapanese(const QString& text) {
    for (const uint c : text.toUcs4()) {
        if (isJapaneseLetter(c)) return true;
    }
    return false;
}

} // namespace

Encoding TextEncoding::detect(const QByteArray& bytes) {
    if (bytes.startsWith(Utf8Bom)) return Encoding::Utf8;
    if (bytes.startsWith("\xFF\xFE")) return Encoding::Utf16LE;
    if (bytes.startsWith("\xFE\xFF")) return Encoding::Utf16BE;
    for (const bool littleEndian : {true, false}) {
        bool valid = false;
        if (!looksLikeUtf16(bytes, littleEndian)) continue;
        decodeWith(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, bytes, &valid);
        if (valid) return littleEndian ? Encoding::Utf16LE : Encoding::Utf16BE;
    }
    // Japanese CP932 text is almost never valid UTF-8: its kana start with bytes that UTF-8 uses
    // only inside a letter. A Japanese letter is asked for because a few half-width katakana in
    // CP932 can read as an accented Latin letter in UTF-8.
    bool valid = false;
    const QString utf8 = decodeWith(QStringConverter::Utf8, bytes, &valid);
    if (valid && holdsJapanese(utf8)) return Encoding::Utf8;
    return Encoding::Cp932;
}

TextEncoding::Decoded TextEncoding::decode(const QByteArray& bytes) {
    const Encoding encoding = detect(bytes);
    const QByteArrayView view(bytes);
    switch (encoding) {
    case Encoding::Utf8:
        return {decodeWith(QStringConverter::Utf8, bytes.startsWith(Utf8Bom) ? view.sliced(3) : view),
                encoding};
    case Encoding::Utf16LE:
        return {decodeWith(QStringConverter::Utf16LE, bytes.startsWith("\xFF\xFE") ? view.sliced(2) : view),
                encoding};
    case Encoding::Utf16BE:
        return {decodeWith(QStringConverter::Utf16BE, bytes.startsWith("\xFE\xFF") ? view.sliced(2) : view),
                encoding};
    case Encoding::Cp932:
        break;
    }
    return {Cp932::decode(bytes), Encoding::Cp932};
}
