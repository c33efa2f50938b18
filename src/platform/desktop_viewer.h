#pragma once
#include <QString>

// The desktop's own program for a kind of file (a PDF reader, say).
namespace DesktopViewer {
// False when the desktop has nothing to open it with.
bool open(const QString& path);
} // namespace DesktopViewer
