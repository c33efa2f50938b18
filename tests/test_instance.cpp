// One game per data folder: the lock, the request to come forward, and nothing else taken.
#include "fakes.h"
#include "instance/folder_lock.h"
#include "instance/one_game_per_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

// Failures name the start, not its number.
void PrintTo(OneGamePerFolder::Start start, std::ostream* out) {
    static const char* const names[] = {"First", "FirstAfterAnotherComputer", "FirstUnguarded",
                                        "AnotherCameForward", "AnotherUnreachable"};
    *out << names[int(start)];
}

namespace {
using Start = OneGamePerFolder::Start;

std::string said(const RecordingDialogs& dialogs) {
    return dialogs.messages.join(u'\n').toStdString();
}

QString lockIn(const QString& folder) {
    return folder + QLatin1Char('/') + QLatin1String(OneGamePerFolder::LockName);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines QLockFile writes; the pid is this test's own, a live process, so only the host (or
// the machine's id) can make the lock another's.
QByteArray lockLines(const QByteArray& host, const QByteArray& machine) {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QCoreApplication::applicationName().toUtf8() + '\n' + host + '\n' + machine + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

// The start of the game reduced to its claim (tests/instance_helper.cpp), as a real process.
class Helper {
public:
    explicit Helper(const QString& folder) {
        m_process.setProgram(QStringLiteral(HIRARI_INSTANCE_HELPER));
        m_process.setArguments({folder});
        m_process.start();
    }
    ~Helper() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10'000)) m_process.kill();
        m_process.waitForFinished();
    }
    // Started, and ready to claim the folder on the word.
    bool ready() { return m_process.waitForStarted(10'000) && line() == "ready"; }
    void go() { m_process.write("go\n"); }
    // The next line it prints; empty when it printed none within half a minute.
    QByteArray line() {
        const bool printed = QTest::qWaitFor([this] { return m_process.canReadLine(); }, 30'000);
        return printed ? m_process.readLine().trimmed() : QByteArray();
    }
    void kill() {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};
} // namespace

TEST(OneGamePerFolder, ALaterStartAsksTheRunningGameForwardAndAnotherFolderIsFree) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ひらり文字玉2Data"));
    OneGamePerFolder first(folder);
    ASSERT_EQ(first.claim(), Start::First);
    QSignalSpy forward(&first, &OneGamePerFolder::comeForwardRequested);

    OneGamePerFolder second(folder);
    EXPECT_EQ(second.claim(), Start::AnotherCameForward);
    EXPECT_TRUE(QTest::qWaitFor([&] { return forward.size() == 1; }, 3000));

    OneGamePerFolder elsewhere(dir.filePath(QStringLiteral("other")));
    EXPECT_EQ(elsewhere.claim(), Start::First);
    EXPECT_NE(OneGamePerFolder::serverName(folder), OneGamePerFolder::serverName(dir.filePath(QStringLiteral("other"))));
}

TEST(OneGamePerFolder, TheRunningGameTakesNothingButItsOneRequest) {
    QTemporaryDir dir;
    OneGamePerFolder game(dir.path());
    ASSERT_EQ(game.claim(), Start::First);
    QSignalSpy forward(&game, &OneGamePerFolder::comeForwardRequested);
    for (const QByteArray& sent : {QByteArray("rm -rf /\n"), QByteArray(100'000, 'x'), QByteArray("come-forward"),
                                   QByteArray("come-forward\nand more")}) {
        QLocalSocket client;
        client.connectToServer(OneGamePerFolder::serverName(dir.path()));
        ASSERT_TRUE(client.waitForConnected(1000));
        client.write(sent);
        client.waitForBytesWritten(1000);
        QTest::qWait(200);
        client.abort();
    }
    QTest::qWait(1200);
    // Only the exact request counts: the last one began with it and is taken as one request.
    EXPECT_EQ(forward.size(), 1);
}

// Whatever a game that is gone left in the lock's place, the next start plays.
TEST(OneGamePerFolder, ALockThatNamesNoRunningGameNeverKeepsTheGameFromStarting) {
    std::mt19937 bytes(30);
    QByteArray noise;
    for (int i = 0; i < 512; ++i)
        noise.append(char(bytes()));
    struct Case {
        const char* left;
        std::function<void(const QString& lock)> leave;
        Start start;
    };
    const std::vector<Case> cases = {
        {"an empty file, as a power cut leaves one", [](const QString& lock) { writeFile(lock, {}); },
         Start::First},
        {"random bytes", [&](const QString& lock) { writeFile(lock, noise); }, Start::First},
        {"a folder", [](const QString& lock) { QDir().mkpath(lock + QStringLiteral("/inside")); },
         Start::FirstUnguarded},
        {"a lock written on another host",
         [](const QString& lock) {
             writeFile(lock, lockLines("yoru-no-pc", "0123456789abcdef0123456789abcdef"));
         },
         Start::FirstAfterAnotherComputer},
        {"a lock of another machine under this host's name",
         [](const QString& lock) {
             writeFile(lock,
                       lockLines(QSysInfo::machineHostName().toUtf8(), "0123456789abcdef0123456789abcdef"));
         },
         // Told apart only where this machine has an id.
         QSysInfo::machineUniqueId().isEmpty() ? Start::First : Start::FirstAfterAnotherComputer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        QTemporaryDir dir;
        const QString lock = lockIn(dir.path());
        c.leave(lock);
        RecordingDialogs dialogs;
        OneGamePerFolder game(dir.path());
        EXPECT_TRUE(game.claim(dialogs));
        EXPECT_EQ(said(dialogs), OneGamePerFolder::message(c.start).toStdString());

        OneGamePerFolder later(dir.path());
        if (c.start == Start::FirstUnguarded) {
            // Left as it is, with what is in it; every start plays, unguarded, and says so.
            EXPECT_TRUE(QFileInfo::exists(lock + QStringLiteral("/inside")));
            EXPECT_EQ(later.claim(), Start::FirstUnguarded);
        } else {
            // Taken over: it is this game's lock now, which keeps the next start out.
            EXPECT_EQ(readFile(lock).toStdString(), FolderLock::contents().toStdString());
            EXPECT_EQ(later.claim(), Start::AnotherCameForward);
        }
    }
}

TEST(OneGamePerFolder, WhatThePlayerIsToldIsShortAndOnlyWhereItMatters) {
    EXPECT_EQ(OneGamePerFolder::message(Start::First), QString());
    EXPECT_EQ(OneGamePerFolder::message(Start::AnotherCameForward), QString());
    EXPECT_EQ(OneGamePerFolder::message(Start::AnotherUnreachable),
              QStringLiteral("ひらり文字玉2 はすでに起動しています。"));
    EXPECT_EQ(OneGamePerFolder::message(Start::FirstAfterAnotherComputer),
              QStringLiteral("ほかのコンピューターが、このゲームのデータを使っているかもしれません。"));
    EXPECT_TRUE(
        OneGamePerFolder::message(Start::FirstUnguarded).contains(QLatin1String(OneGamePerFolder::LockName)));
}

TEST(OneGamePerFolder, TheLockOfAKilledGameIsTakenOver) {
    QTemporaryDir dir;
    Helper killed(dir.path());
    ASSERT_TRUE(killed.ready());
    killed.go();
    ASSERT_EQ(killed.line(), "first");
    killed.kill();
    // Its lines, naming this host and a process that is gone, stay behind.
    ASSERT_TRUE(QFileInfo::exists(lockIn(dir.path())));
    RecordingDialogs dialogs;
    OneGamePerFolder game(dir.path());
    EXPECT_TRUE(game.claim(dialogs));
    EXPECT_EQ(said(dialogs), "");
    EXPECT_EQ(readFile(lockIn(dir.path())).toStdString(), FolderLock::contents().toStdString());
}

TEST(OneGamePerFolder, ARunningGamesLockKeepsALaterStartOutWhateverItsLinesSay) {
    QTemporaryDir dir;
    Helper running(dir.path());
    ASSERT_TRUE(running.ready());
    running.go();
    ASSERT_EQ(running.line(), "first");
    // Lines that would make it look left behind do not free it: the kernel's lock does.
    writeFile(lockIn(dir.path()), {});
    RecordingDialogs dialogs;
    OneGamePerFolder later(dir.path());
    EXPECT_FALSE(later.claim(dialogs));
    EXPECT_EQ(said(dialogs), "");
    EXPECT_EQ(running.line(), "come-forward");
}

TEST(OneGamePerFolder, AGameThatHoldsTheFolderButCannotBeReachedIsSaidToRun) {
    QTemporaryDir dir;
    // As an older game holds it, whose socket is gone.
    QLockFile held(lockIn(dir.path()));
    ASSERT_TRUE(held.tryLock(0));
    RecordingDialogs dialogs;
    OneGamePerFolder later(dir.path());
    EXPECT_FALSE(later.claim(dialogs));
    EXPECT_EQ(said(dialogs), "ひらり文字玉2 はすでに起動しています。");
}

TEST(OneGamePerFolder, StartsAtTheSameMomentGiveExactlyOneGame) {
    constexpr int Rounds = 8;
    constexpr int Starts = 5;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        // Every other round over the empty lock a power cut left.
        if (round % 2) writeFile(lockIn(dir.path()), {});
        std::vector<std::unique_ptr<Helper>> starts;
        for (int i = 0; i < Starts; ++i)
            starts.push_back(std::make_unique<Helper>(dir.path()));
        // Each has set itself up and waits for the word; then all claim at once.
        for (auto& start : starts)
            ASSERT_TRUE(start->ready());
        for (auto& start : starts)
            start->go();
        int first = 0;
        for (auto& start : starts) {
            const QByteArray printed = start->line();
            if (printed == "first")
                ++first;
            else
                EXPECT_TRUE(printed == "another-came-forward" || printed == "another-unreachable")
                    << printed.constData();
        }
        EXPECT_EQ(first, 1);
    }
}
