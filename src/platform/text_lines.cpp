#include "platform/text_lines.h"

#include "platform/cp932.h"
#include "platform/text_encoding.h"
#include "platform/whole_file.h"

QStringList TextLines::split(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

WholeFile::ReadResult TextLines::load(const QString& path, QStringList& lines) {
    QByteArray bytes;
    const WholeFile::ReadResult result = WholeFile::read(path, bytes, MaxFileBytes);
    if (result == WholeFile::ReadResult::Read) lines = split(Cp932::decode(bytes));
    return result;
}

WholeFile::ReadResult TextLines::loadAnyEncoding(const QString& path, QStringList& lines) {
    QByteArray bytes;
    const WholeFile::ReadResult result = WholeFile::read(path, bytes, MaxFileBytes);
    if (result == WholeFile::ReadResult::Read) lines = split(TextEncoding::decode(bytes).text);
    return result;
}

bool TextLines::read(const QString& path, QStringList& lines) {
    return load(path, lines) == WholeFile::ReadResult::Read;
}

QByteArray TextLines::encode(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += Cp932::encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

bool TextLines::write(const QString& path, const QStringList& lines) {
    return WholeFile::replace(path, encode(lines));
}
