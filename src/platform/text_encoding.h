#pragma once
#include <QByteArray>
#include <QString>

// The encoding of a text file that may have been saved by another program. The game writes CP932
// only, but a player's editor may save UTF-16 or UTF-8; such a file is read in its own encoding
// instead of as CP932 garbage.
namespace TextEncoding {

enum class Encoding { Cp932, Utf8, Utf16LE, Utf16BE };

// A byte-order mark decides. Without one, UTF-16 is told by its line breaks: each CR and LF byte
// shares its two-byte unit with a NUL, always on the same side (or, in a file with no line break,
// every other byte is NUL). A file that is valid UTF-8 and holds a Japanese letter is UTF-8.
// Anything else, pure ASCII included, is CP932.
Encoding detect(const QByteArray& bytes);

struct Decoded {
    QString text; // without the byte-order mark
    Encoding encoding = Encoding::Cp932;
};

// Bytes that are not valid in the detected encoding become U+FFFD.
Decoded decode(const QByteArray& bytes);

} // namespace TextEncoding
