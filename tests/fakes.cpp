#include "fakes.h"

#include <QDirIterator>
#include <QFile>

void TempFolders::copyBuiltData() {
    QDirIterator it(QStringLiteral(HIRARI_BUILD_DIR "/Data"), QDir::Files);
    while (it.hasNext()) {
        it.next();
        QFile::copy(it.filePath(), program + QStringLiteral("Data/") + it.fileName());
    }
}
