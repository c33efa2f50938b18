#include "platform/system_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

QString SystemFolders::documentsFolder() {
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Never fall back to the root of the file system: use the home folder instead.
    if (docs.isEmpty()) docs = QDir::homePath();
    while (docs.size() > 1 && docs.endsWith('/')) docs.chop(1);
    return docs;
}

QString SystemFolders::programFolder() {
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith('/')) dir += '/';
    return dir;
}
