#include "platform/cp932.h"

#include <QList>
#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <vector>

namespace {

// One conversion with glibc iconv; `replacement` is written for each input unit it rejects,
// `unitSize` bytes of input are then skipped.
QByteArray convert(const char* to, const char* from, const char* in, size_t inLeft, const QByteArray& replacement,
                   size_t unitSize) {
    QByteArray out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    std::vector<char> buf(4096);
    char* src = const_cast<char*>(in);
    while (inLeft > 0) {
        char* dst = buf.data();
        size_t outLeft = buf.size();
        const size_t r = iconv(cd, &src, &inLeft, &dst, &outLeft);
        out.append(buf.data(), static_cast<qsizetype>(buf.size() - outLeft));
        if (r != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: replace the offending unit and go on.
        out.append(replacement);
        const size_t skip = std::min(unitSize, inLeft);
        src += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buf.data();
    size_t outLeft = buf.size();
    iconv(cd, nullptr, nullptr, &dst, &outLeft);
    out.append(buf.data(), static_cast<qsizetype>(buf.size() - outLeft));
    iconv_close(cd);
    return out;
}

} // namespace

QByteArray Cp932::encode(const QString& text) {
    if (text.isEmpty()) return {};
    // UTF-32 input so that a rejected unit is always one whole character, surrogate pairs included.
    const QList<uint> ucs4 = text.toUcs4();
    return convert("CP932", "UTF-32LE", reinterpret_cast<const char*>(ucs4.constData()),
                   static_cast<size_t>(ucs4.size()) * 4, QByteArray("?"), 4);
}

QString Cp932::decode(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    const QByteArray utf8 = convert("UTF-8", "CP932", bytes.constData(), static_cast<size_t>(bytes.size()),
                                    QByteArray("\xEF\xBF\xBD"), 1);
    return QString::fromUtf8(utf8);
}
