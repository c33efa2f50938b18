#include "platform/whole_file.h"

#include <QSaveFile>

bool WholeFile::replace(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The write only fills a buffer. A flush that stops early (a full disk, a size limit) is not
    // reported by commit(), which would rename the short file over the old one: check it here.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
