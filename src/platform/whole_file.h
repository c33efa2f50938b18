#pragma once
#include <QByteArray>
#include <QString>

// Files that are always written whole.
namespace WholeFile {
// Writes `bytes` to a temporary file in the folder of `path` and renames it over the old file
// only when every byte has reached it. On any failure the old file is left as it was and the
// result is false.
bool replace(const QString& path, const QByteArray& bytes);
} // namespace WholeFile
