// One game per data folder: the lock, the request to come forward, and nothing else taken.
#include "instance/one_game_per_folder.h"

#include <QFile>
#include <QHostInfo>
#include <QLockFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(OneGamePerFolder, ALaterStartAsksTheRunningGameForwardAndAnotherFolderIsFree) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ひらり文字玉2Data"));
    OneGamePerFolder first(folder);
    ASSERT_EQ(first.claim(), OneGamePerFolder::Start::First);
    QSignalSpy forward(&first, &OneGamePerFolder::comeForwardRequested);

    OneGamePerFolder second(folder);
    EXPECT_EQ(second.claim(), OneGamePerFolder::Start::AnotherCameForward);
    EXPECT_TRUE(QTest::qWaitFor([&] { return forward.size() == 1; }, 3000));

    OneGamePerFolder elsewhere(dir.filePath(QStringLiteral("other")));
    EXPECT_EQ(elsewhere.claim(), OneGamePerFolder::Start::First);
    EXPECT_NE(OneGamePerFolder::serverName(folder), OneGamePerFolder::serverName(dir.filePath(QStringLiteral("other"))));
}

TEST(OneGamePerFolder, TheRunningGameTakesNothingButItsOneRequest) {
    QTemporaryDir dir;
    OneGamePerFolder game(dir.path());
    ASSERT_EQ(game.claim(), OneGamePerFolder::Start::First);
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

TEST(OneGamePerFolder, AStaleLockOfAKilledGameIsTakenOver) {
    QTemporaryDir dir;
    // A lock written by a process that no longer runs, on this host.
    QFile lock(dir.filePath(QStringLiteral(".hirari-mojidama.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray("999999\nhirari-mojidama\n") + QHostInfo::localHostName().toUtf8() + "\n");
    lock.close();
    OneGamePerFolder game(dir.path());
    EXPECT_EQ(game.claim(), OneGamePerFolder::Start::First);
}

TEST(OneGamePerFolder, AGameThatHoldsTheFolderButCannotBeReachedIsSaidToRun) {
    QTemporaryDir dir;
    QLockFile held(dir.filePath(QStringLiteral(".hirari-mojidama.lock")));
    ASSERT_TRUE(held.tryLock(0)); // as a running game whose socket is gone
    OneGamePerFolder later(dir.path());
    EXPECT_EQ(later.claim(), OneGamePerFolder::Start::AnotherUnreachable);
    EXPECT_EQ(OneGamePerFolder::message(), QStringLiteral("ひらり文字玉2 はすでに起動しています。"));
}
