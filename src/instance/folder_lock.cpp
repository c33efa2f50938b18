#include "instance/folder_lock.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QSysInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qsizetype MostRead = 4096; // a lock's lines are short; anything longer is not ours
constexpr int Attempts = 5;

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QByteArray readStart(int fd) {
    QByteArray lines(MostRead, Qt::Uninitialized);
    const ssize_t got = ::pread(fd, lines.data(), lines.size(), 0);
    lines.resize(got > 0 ? got : 0);
    return lines;
}
} // namespace

FolderLock::FolderLock(QString path) : m_path(std::move(path)) {}

FolderLock::~FolderLock() {
    if (m_fd < 0) return;
    // Removed while still held: a start that opened the file just before finds, once it holds
    // it, that it is no longer the lock, and tries again.
    const QByteArray path = QFile::encodeName(m_path);
    struct stat named {};
    struct stat held {};
    if (::stat(path.constData(), &named) == 0 && ::fstat(m_fd, &held) == 0 && sameFile(named, held))
        ::unlink(path.constData());
    ::close(m_fd);
}

FolderLock::Result FolderLock::tryLock() {
    if (m_fd >= 0) return Result::Taken;
    const QByteArray path = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        struct stat named {};
        // Never open a folder, pipe or device that stands in the lock's place.
        if (::lstat(path.constData(), &named) == 0 && !S_ISREG(named.st_mode)) return Result::NotUsable;
        constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        bool writable = true;
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | Flags, 0644);
        if (fd < 0 && (errno == EACCES || errno == EROFS)) {
            // Someone else's file, or one on a read-only disk: a lock all the same.
            fd = ::open(path.constData(), O_RDONLY | Flags);
            writable = false;
        }
        if (fd < 0) {
            const bool there = ::lstat(path.constData(), &named) == 0;
            return there ? Result::NotUsable : Result::Unavailable;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return Result::NotUsable;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Any other failure: a file system that takes no locks, where none can be held.
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? Result::Held : Result::NotUsable;
        }
        // A game that left removed the file we opened: it is no longer the lock.
        if (::stat(path.constData(), &named) != 0 || !sameFile(named, opened)) {
            ::close(fd);
            continue;
        }
        const bool fromAnotherHost = writtenOnAnotherHost(readStart(fd));
        if (writable) {
            const QByteArray ours = contents();
            // Not synced, and unchecked: the lock holds without its lines, which a power cut or a
            // full disk only leaves out.
            [[maybe_unused]] const bool written =
                ::ftruncate(fd, 0) == 0 && ::pwrite(fd, ours.constData(), ours.size(), 0) == ours.size();
        }
        m_fd = fd;
        return fromAnotherHost ? Result::TakenFromAnotherHost : Result::Taken;
    }
    // Removed under us again and again: games are starting and leaving; one of them has it.
    return Result::Held;
}

QByteArray FolderLock::contents() {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n' +
           QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

bool FolderLock::writtenOnAnotherHost(const QByteArray& lines) {
    const QList<QByteArray> fields = lines.split('\n');
    // Only a lock's own lines name a host: a process number, a program, a host, the machine's id.
    if (fields.size() < 3) return false;
    bool isPid = false;
    if (fields[0].toLongLong(&isPid) <= 0 || !isPid || fields[2].isEmpty()) return false;
    if (fields[2] != QSysInfo::machineHostName().toUtf8()) return true;
    // Two computers may share a name (every fresh install is "debian"), never a machine id.
    const QByteArray machine = QSysInfo::machineUniqueId();
    return fields.size() > 3 && !fields[3].isEmpty() && !machine.isEmpty() && fields[3] != machine;
}
