// The desktop's wish for less motion, read from a fake portal on a private session bus that each
// test starts (dbus-daemon), and from a kdeglobals file.
#include "platform/desktop_motion.h"

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A session bus of our own, gone with the test.
class PrivateBus {
public:
    PrivateBus() {
        m_daemon.start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork")});
        if (!m_daemon.waitForStarted(10000)) return;
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
        }
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        static int n = 0;
        name = QStringLiteral("hirari-motion-test-%1").arg(++n);
        QDBusConnection::connectToBus(address, name);
    }
    ~PrivateBus() {
        QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished(10000);
    }
    bool connected() const { return !address.isEmpty() && QDBusConnection(name).isConnected(); }

    QString address;
    QString name;

private:
    QProcess m_daemon;
};

// The fake portal, serving on the bus as `mode` says until the test ends.
class FakePortal {
public:
    FakePortal(const PrivateBus& bus, const QString& mode) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address);
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(HIRARI_FAKE_PORTAL), {mode});
        m_process.waitForStarted(10000);
        while (!m_output.contains("ready\n") && m_process.waitForReadyRead(10000))
            m_output += m_process.readAllStandardOutput();
    }
    ~FakePortal() {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    bool ready() const { return m_output.contains("ready\n"); }
    // The calls it has been sent so far.
    int calls() {
        m_process.waitForReadyRead(200);
        m_output += m_process.readAllStandardOutput();
        return static_cast<int>(m_output.count("call "));
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace

TEST(DesktopMotion, FollowsThePortalsReducedMotionThenGnomesAnimationsAndMovesWhenNeitherAsks) {
    struct Case {
        const char* mode;
        bool reduced;
    };
    const Case cases[] = {
        {"reduced", true},   {"gnome-off", true}, {"neither", false},
        {"read-only", true}, {"odd", false},      {"odd-nested", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PrivateBus bus;
        ASSERT_TRUE(bus.connected()) << "dbus-daemon (scripts/deps.sh) runs a private session bus";
        FakePortal portal(bus, QString::fromLatin1(c.mode));
        ASSERT_TRUE(portal.ready());
        EXPECT_EQ(DesktopMotion::prefersReducedMotionOn(bus.name, QString()), c.reduced);
    }
}

TEST(DesktopMotion, ABusWithoutAPortalOrWithAHungOneMeansMovingAfterOneCallAtMost) {
    {
        PrivateBus bus;
        ASSERT_TRUE(bus.connected());
        EXPECT_FALSE(DesktopMotion::prefersReducedMotionOn(bus.name, QString()));
    }
    PrivateBus bus;
    ASSERT_TRUE(bus.connected());
    FakePortal portal(bus, QStringLiteral("hung"));
    ASSERT_TRUE(portal.ready());
    EXPECT_FALSE(DesktopMotion::prefersReducedMotionOn(bus.name, QString()));
    // One timeout, not one for every key and method.
    EXPECT_EQ(portal.calls(), 1);
}

TEST(DesktopMotion, KdesAnimationFactorOfZeroAsksForStillness) {
    struct Case {
        const char* file; // nullptr: no kdeglobals at all
        bool reduced;
    };
    const Case cases[] = {
        {"[KDE]\nAnimationDurationFactor=0\n", true},
        {"[General]\nColorScheme=Breeze\n\n[KDE]\nAnimationDurationFactor=0.0\nSingleClick=false\n", true},
        {"[KDE]\nAnimationDurationFactor=0.5\n", false},
        {"[KDE]\nAnimationDurationFactor=\n", false},
        {"[KDE]\nAnimationDurationFactor=none\n", false},
        {"[General]\nAnimationDurationFactor=0\n", false},
        {"", false},
        {nullptr, false},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        const QString path = dir.filePath(QStringLiteral("kdeglobals"));
        QFile::remove(path);
        if (c.file) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.file);
        }
        EXPECT_EQ(DesktopMotion::prefersReducedMotionOn(QString(), path), c.reduced);
    }
}

// The portal's answer comes first; without one the KDE file still counts.
TEST(DesktopMotion, APortalThatSaysMovingLeavesTheKdeFileToSay) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kdeglobals"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[KDE]\nAnimationDurationFactor=0\n");
    f.close();
    PrivateBus bus;
    ASSERT_TRUE(bus.connected());
    FakePortal portal(bus, QStringLiteral("neither"));
    ASSERT_TRUE(portal.ready());
    EXPECT_TRUE(DesktopMotion::prefersReducedMotionOn(bus.name, path));
}

// What the start hands to the settings file for its first start: the session bus of the
// environment, here a private one with a portal that asks for less motion.
TEST(DesktopMotion, TheStartsQuestionReadsTheSessionBusOfTheEnvironment) {
    PrivateBus bus;
    ASSERT_TRUE(bus.connected());
    FakePortal portal(bus, QStringLiteral("reduced"));
    ASSERT_TRUE(portal.ready());
    const QByteArray old = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    const std::function<bool()> desktopPrefersStill = &DesktopMotion::prefersReducedMotion;
    EXPECT_TRUE(desktopPrefersStill());
    EXPECT_EQ(portal.calls(), 1);
    QDBusConnection::disconnectFromBus(QDBusConnection::sessionBus().name());
    qputenv("DBUS_SESSION_BUS_ADDRESS", old);
}
