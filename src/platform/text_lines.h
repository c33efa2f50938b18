#pragma once
#include <QString>
#include <QStringList>

// Text files as lists of lines in CP932.
namespace TextLines {
// A line ends at CR LF, a lone CR or a lone LF; a last line without an end still counts.
// False when the file cannot be opened or read.
bool read(const QString& path, QStringList& lines);
QStringList split(const QString& text);
// Every line, the last included, ends with CR LF. Written to a temporary file and renamed over the
// old one, so a failed write leaves the previous file whole. False on any failure.
bool write(const QString& path, const QStringList& lines);
} // namespace TextLines
