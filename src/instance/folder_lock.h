#pragma once
#include <QByteArray>
#include <QString>

// The lock of one data folder: a kernel lock (flock) on a file in it. The kernel drops it when the
// game that holds it ends, however it ends, so nothing left in the file can keep a later start
// out; the file's lines (pid, program, host, machine and boot, as QLockFile writes them, which
// older games still read) only tell a later start where the last game ran.
class FolderLock {
public:
    enum class Result {
        Taken,                // we hold it
        TakenFromAnotherHost, // we hold it; the last game to hold it ran on another computer
        Held,                 // a running game holds it
        NotUsable,            // what stands in the lock's place is not a file we can lock
        Unavailable,          // the folder is read-only and holds no lock
    };

    explicit FolderLock(QString path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Result tryLock();
    bool isLocked() const { return m_fd >= 0; }
    // The lines this process writes into the lock.
    static QByteArray contents();
    // Whether a lock's lines name a computer other than this one.
    static bool writtenOnAnotherHost(const QByteArray& lines);

private:
    QString m_path;
    int m_fd = -1;
};
