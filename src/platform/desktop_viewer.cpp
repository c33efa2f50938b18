#include "platform/desktop_viewer.h"

#include <QDesktopServices>
#include <QUrl>

bool DesktopViewer::open(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
