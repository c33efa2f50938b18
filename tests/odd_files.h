#pragma once
// The kinds of thing that may stand where the game expects one of its files, made for real in a
// temporary folder. Nothing here points at anything a write could harm except /dev/zero, which
// the tests only ever read.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

enum class Kind { Regular, LinkToRegular, Fifo, LinkToZero, Folder, LinkToFolder, DanglingLink, Nothing };

inline const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Regular: return "a regular file";
    case Kind::LinkToRegular: return "a link to a regular file";
    case Kind::Fifo: return "a pipe without a writer";
    case Kind::LinkToZero: return "a link to /dev/zero";
    case Kind::Folder: return "a folder";
    case Kind::LinkToFolder: return "a link to a folder";
    case Kind::DanglingLink: return "a link that leads nowhere";
    case Kind::Nothing: return "nothing";
    }
    return "";
}

// A link to a regular file points, relatively, at "elsewhere.bin" beside `path`.
inline void make(Kind kind, const QString& path, const QByteArray& contents = "abc") {
    const QString dir = QFileInfo(path).path();
    QDir().mkpath(dir);
    const QByteArray native = QFile::encodeName(path);
    auto writeRegular = [](const QString& p, const QByteArray& b) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    };
    switch (kind) {
    case Kind::Regular: writeRegular(path, contents); break;
    case Kind::LinkToRegular:
        writeRegular(dir + QStringLiteral("/elsewhere.bin"), contents);
        ASSERT_EQ(symlink("elsewhere.bin", native.constData()), 0);
        break;
    case Kind::Fifo: ASSERT_EQ(mkfifo(native.constData(), 0600), 0); break;
    case Kind::LinkToZero: ASSERT_EQ(symlink("/dev/zero", native.constData()), 0); break;
    case Kind::Folder: ASSERT_TRUE(QDir().mkpath(path)); break;
    case Kind::LinkToFolder:
        ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/a folder")));
        ASSERT_EQ(symlink("a folder", native.constData()), 0);
        break;
    case Kind::DanglingLink: ASSERT_EQ(symlink("gone", native.constData()), 0); break;
    case Kind::Nothing: break;
    }
}

// What stands at `path` now, without following a link: S_IFREG, S_IFIFO, S_IFLNK, ... or 0.
inline mode_t kindAt(const QString& path) {
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}
