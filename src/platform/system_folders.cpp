#include "platform/system_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

void SystemFolders::settleHome() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return;
    const passwd* account = getpwuid(getuid());
    if (account && account->pw_dir && account->pw_dir[0] == '/') setenv("HOME", account->pw_dir, 1);
}

QString SystemFolders::documentsFolder() {
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A documents folder that is not named by an absolute path (user-dirs.dirs may say "" or a
    // relative one) would put the data wherever the game was started from: use the home folder.
    if (!QDir::isAbsolutePath(docs)) docs = QDir::homePath();
    return QDir::cleanPath(docs);
}

QString SystemFolders::programFolder() {
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith('/')) dir += '/';
    return dir;
}
