// A stand-in for the desktop portal's settings on a private session bus, for the tests of
// DesktopMotion: it answers ReadOne and Read as the mode in argv[1] says, prints "ready" once
// it owns the portal's name and a line for every call it gets.
//   reduced      reduced-motion 1
//   gnome-off    no reduced-motion key; enable-animations false
//   neither      reduced-motion 0; enable-animations true
//   read-only    an older portal without ReadOne; Read wraps reduced-motion 1 in two variants
//   odd          reduced-motion the string "1", enable-animations the number 0
//   odd-nested   reduced-motion an array of numbers, enable-animations a string
//   hung         takes every call and never answers
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <cstdio>
#include <optional>

namespace {

class FakeSettings : public QDBusVirtualObject {
public:
    explicit FakeSettings(QString mode) : m_mode(std::move(mode)) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override {
        const QList<QVariant> args = m.arguments();
        const QString ns = args.value(0).toString();
        const QString key = args.value(1).toString();
        std::printf("call %s %s %s\n", qPrintable(m.member()), qPrintable(ns), qPrintable(key));
        std::fflush(stdout);
        if (m_mode == QLatin1String("hung")) return true;
        const bool readOne = m.member() == QLatin1String("ReadOne");
        if (m.member() != QLatin1String("Read") && !readOne) return false;
        if (readOne && m_mode == QLatin1String("read-only")) {
            bus.send(m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                        QStringLiteral("No such method")));
            return true;
        }
        const std::optional<QVariant> v = valueOf(ns, key);
        if (!v) {
            bus.send(m.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                        QStringLiteral("Requested setting not found")));
            return true;
        }
        QVariant wrapped = QVariant::fromValue(QDBusVariant(*v));
        if (!readOne) wrapped = QVariant::fromValue(QDBusVariant(wrapped));
        bus.send(m.createReply(wrapped));
        return true;
    }

private:
    std::optional<QVariant> valueOf(const QString& ns, const QString& key) const {
        const bool reduced =
            ns == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("reduced-motion");
        const bool gnome =
            ns == QLatin1String("org.gnome.desktop.interface") && key == QLatin1String("enable-animations");
        if (m_mode == QLatin1String("reduced") || m_mode == QLatin1String("read-only")) {
            if (reduced) return QVariant(1u);
            if (gnome) return QVariant(true);
        } else if (m_mode == QLatin1String("gnome-off")) {
            if (gnome) return QVariant(false);
        } else if (m_mode == QLatin1String("neither")) {
            if (reduced) return QVariant(0u);
            if (gnome) return QVariant(true);
        } else if (m_mode == QLatin1String("odd")) {
            if (reduced) return QVariant(QStringLiteral("1"));
            if (gnome) return QVariant(0u);
        } else if (m_mode == QLatin1String("odd-nested")) {
            if (reduced) return QVariant::fromValue(QList<int>{1, 1});
            if (gnome) return QVariant(QStringLiteral("false"));
        }
        return std::nullopt;
    }

    QString m_mode;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    QDBusConnection bus = QDBusConnection::sessionBus();
    FakeSettings settings(QString::fromLocal8Bit(argv[1]));
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), &settings) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "cannot serve the portal: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
