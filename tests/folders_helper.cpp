// The game's documents folder as the game finds it at its start (HOME settled first, then asked
// of Qt), printed in UTF-8 without a line end, for tests that run it under other environments.
#include "platform/system_folders.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    SystemFolders::settleHome();
    QCoreApplication app(argc, argv);
    SystemFolders folders;
    std::fputs(folders.documentsFolder().toUtf8().constData(), stdout);
    return 0;
}
