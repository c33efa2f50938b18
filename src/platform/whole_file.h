#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Files that are always read and written whole.
namespace WholeFile {

enum class ReadResult {
    Read,
    Missing,    // nothing by that name, or a link that leads nowhere
    Unreadable, // there, but no regular file (a pipe, a device, a folder), too long, or an error
};

// Reads a regular file (links followed) of at most `limit` bytes; a longer one is unreadable.
// Never opens anything but a regular file, so a pipe or a device cannot block or flood the read.
ReadResult read(const QString& path, QByteArray& bytes, qint64 limit);
// Reads the first `length` bytes of a regular file, or all of a shorter one.
ReadResult readFront(const QString& path, QByteArray& bytes, qint64 length);

// Writes `bytes` to a temporary file beside the file and renames it over the old one only when
// every byte has reached it. A link is kept: its target is written. On any failure, or when the
// file (or the link's target) is something other than a regular file, the old file is left as it
// was and the result is false.
bool replace(const QString& path, const QByteArray& bytes);
// The file that replace() would write for `path`: the end of its chain of links. Empty when
// replace() would refuse it (a loop of links, or something other than a regular file there).
QString replaceTarget(const QString& path);

// Removes the temporary files that an interrupted replace() left beside the given files of
// `folder`: regular files only, and only those older than `minAgeSeconds`, since another run
// may be writing right now.
void removeLeftovers(const QString& folder, const QStringList& names, int minAgeSeconds = 60);

} // namespace WholeFile
