#include "platform/text_encoding.h"

#include "platform/cp932.h"

#include <QList>
#include <QStringDecoder>

namespace {

using TextEncoding::Encoding;

struct Mark {
    QByteArrayView bytes;
    Encoding encoding;
};
constexpr Mark Marks[] = {
    {"\xEF\xBB\xBF", Encoding::Utf8}, {"\xFF\xFE", Encoding::Utf16LE}, {"\xFE\xFF", Encoding::Utf16BE}};

QStringConverter::Encoding converter(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf16LE:
        return QStringConverter::Utf16LE;
    case Encoding::Utf16BE:
        return QStringConverter::Utf16BE;
    default:
        return QStringConverter::Utf8;
    }
}

bool isLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// The file's bytes read as two-byte units with the low byte first (`littleEndian`) or second.
bool looksLikeUtf16(const QByteArray& bytes, bool littleEndian) {
    if (bytes.isEmpty() || bytes.size() % 2 != 0) return false;
    const qsizetype low = littleEndian ? 0 : 1;
    bool breakUnit = false;
    bool highAllNul = true;
    bool anyText = false;
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        const char lo = bytes[i + low];
        const char hi = bytes[i + 1 - low];
        // In CP932 a CR LF puts its two bytes on both sides; in UTF-16 a break byte is never the
        // high half of a unit, as no Japanese letter lies at U+0A00 or U+0D00.
        if (isLineBreak(hi)) return false;
        breakUnit |= hi == 0 && isLineBreak(lo);
        highAllNul &= hi == 0;
        anyText |= lo != 0;
    }
    return breakUnit || (highAllNul && anyText);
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
    for (const Mark& mark : Marks) {
        if (QByteArrayView(bytes).startsWith(mark.bytes)) return mark.encoding;
    }
    for (const Encoding utf16 : {Encoding::Utf16LE, Encoding::Utf16BE}) {
        bool valid = false;
        if (!looksLikeUtf16(bytes, utf16 == Encoding::Utf16LE)) continue;
        decodeWith(converter(utf16), bytes, &valid);
        if (valid) return utf16;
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
    if (encoding == Encoding::Cp932) return {Cp932::decode(bytes), encoding};
    QByteArrayView text(bytes);
    for (const Mark& mark : Marks) {
        if (mark.encoding == encoding && text.startsWith(mark.bytes)) text = text.sliced(mark.bytes.size());
    }
    return {decodeWith(converter(encoding), text), encoding};
}
