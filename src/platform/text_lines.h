#pragma once
#include "platform/whole_file.h"

#include <QString>
#include <QStringList>

// Text files as lists of lines in CP932.
namespace TextLines {
// Far beyond any file the game writes (a question file of a million lines still fits), yet a
// bound on what a stray file can make it hold in memory.
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
// A line ends at CR LF, a lone CR or a lone LF; a last line without an end still counts.
WholeFile::ReadResult load(const QString& path, QStringList& lines);
// As load(), but a file that another program saved in UTF-16 or UTF-8 is read in its own encoding.
WholeFile::ReadResult loadAnyEncoding(const QString& path, QStringList& lines);
// False when the file is missing or cannot be read.
bool read(const QString& path, QStringList& lines);
QStringList split(const QString& text);
// Every line, the last included, ends with CR LF.
QByteArray encode(const QStringList& lines);
// The lines as encode() gives them, written to a temporary file and renamed over the
// old one, so a failed write leaves the previous file whole. False on any failure.
bool write(const QString& path, const QStringList& lines);
} // namespace TextLines
