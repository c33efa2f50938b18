#include "platform/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <ctime>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using WholeFile::ReadResult;

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool nothingThere(int error) { return error == ENOENT || error == ENOTDIR; }

// At most `limit` bytes; `refuseLonger` makes a longer file unreadable instead of cut.
ReadResult readRegular(const QString& path, QByteArray& bytes, qint64 limit, bool refuseLonger) {
    const QByteArray name = QFile::encodeName(path);
    // The kind is checked before the open, as opening a pipe or a device can block or act.
    struct stat seen {};
    if (::stat(name.constData(), &seen) != 0) return nothingThere(errno) ? ReadResult::Missing : ReadResult::Unreadable;
    if (!S_ISREG(seen.st_mode)) return ReadResult::Unreadable;
    // Non-blocking, and checked again on the open file, in case something else was swapped in.
    const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return nothingThere(errno) ? ReadResult::Missing : ReadResult::Unreadable;
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != seen.st_dev ||
        opened.st_ino != seen.st_ino)
        return ReadResult::Unreadable;

    // The size may change while it is read: read up to one byte past the limit to tell.
    const qint64 want = refuseLonger ? limit + 1 : limit;
    QByteArray out;
    out.resize(static_cast<qsizetype>(std::min<qint64>(std::max<qint64>(opened.st_size, 0), want)));
    qint64 got = 0;
    while (got < want) {
        if (got == out.size()) out.resize(static_cast<qsizetype>(std::min<qint64>(want, got + 65536)));
        const ssize_t n = ::read(fd.get(), out.data() + got, static_cast<size_t>(out.size() - got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return ReadResult::Unreadable;
        }
        if (n == 0) break;
        got += n;
    }
    if (refuseLonger && got > limit) return ReadResult::Unreadable;
    out.truncate(static_cast<qsizetype>(got));
    bytes = std::move(out);
    return ReadResult::Read;
}

// Where a write to `path` lands: the end of its chain of links. Empty for a loop of links.
QString writeTarget(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == 40) return QString();
        info.setFile(info.symLinkTarget());
    }
    return info.filePath();
}

// The name a QSaveFile gives its temporary file: the file's name, a dot and six random letters.
bool isTemporaryOf(const QString& entry, const QString& name) {
    if (entry.size() != name.size() + 7 || !entry.startsWith(name) || entry[name.size()] != u'.') return false;
    const QString suffix = entry.right(6);
    bool upperAfterFirst = false, lower = false;
    for (qsizetype i = 0; i < suffix.size(); ++i) {
        const char16_t c = suffix[i].unicode();
        const bool isUpper = c >= u'A' && c <= u'Z';
        const bool isLower = c >= u'a' && c <= u'z';
        if (!isUpper && !isLower) return false;
        upperAfterFirst |= isUpper && i > 0;
        lower |= isLower;
    }
    // A word such as "backup", "BACKUP" or "Backup" is a copy someone made by hand: it stays.
    return upperAfterFirst && lower;
}

} // namespace

ReadResult WholeFile::read(const QString& path, QByteArray& bytes, qint64 limit) {
    return readRegular(path, bytes, limit, true);
}

ReadResult WholeFile::readFront(const QString& path, QByteArray& bytes, qint64 length) {
    return readRegular(path, bytes, length, false);
}

QString WholeFile::replaceTarget(const QString& path) {
    // QSaveFile would rename its file over a pipe or a device, or over whatever a link leads to.
    const QString target = writeTarget(path);
    if (target.isEmpty()) return QString();
    struct stat seen {};
    if (::stat(QFile::encodeName(target).constData(), &seen) == 0 && !S_ISREG(seen.st_mode)) return QString();
    return target;
}

bool WholeFile::replace(const QString& path, const QByteArray& bytes) {
    const QString target = replaceTarget(path);
    if (target.isEmpty()) return false;

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The write only fills a buffer. A flush that stops early (a full disk, a size limit) is not
    // reported by commit(), which would rename the short file over the old one: check it here.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void WholeFile::removeLeftovers(const QString& folder, const QStringList& names, int minAgeSeconds) {
    const QDir dir(folder);
    const std::time_t now = std::time(nullptr);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        bool ours = false;
        for (const QString& name : names) ours |= isTemporaryOf(entry, name);
        if (!ours) continue;
        const QByteArray path = QFile::encodeName(dir.filePath(entry));
        struct stat st {};
        // lstat: a link is never taken for a leftover, whatever it leads to.
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (now - st.st_mtime < minAgeSeconds) continue;
        ::unlink(path.constData());
    }
}
