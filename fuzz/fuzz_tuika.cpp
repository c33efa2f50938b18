// Any bytes in the player's question file load without fault, in whatever encoding they seem to be,
// within the firefly limit, and the header refresh touches nothing but lines 10 and 11.
#include "catalogue/tuika_loader.h"
#include "platform/text_encoding.h"
#include "platform/text_lines.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList lines = TextLines::split(TextEncoding::decode(bytes).text);
    const QStringList before = lines;
    QStringList tmpl;
    for (int i = 0; i < 14; ++i) tmpl << QStringLiteral("# %1").arg(i);
    TuikaLoader::refreshHeader(lines, tmpl);
    if (lines.size() != before.size()) std::abort();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i != 9 && i != 10 && lines[i] != before[i]) std::abort();
    }
    const TuikaLoader::Questions q = TuikaLoader::questions(lines);
    if (q.jukugo.size() != q.yomi.size()) std::abort();
    for (const QString& y : q.yomi) {
        if (y.isEmpty() || y.size() > TuikaLoader::MaxYomiLength || y.contains(QChar(u'\0'))) std::abort();
    }
    return 0;
}
