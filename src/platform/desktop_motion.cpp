#include "platform/desktop_motion.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <optional>

namespace {

const QString Portal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString SettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

// The portal's settings, asked one key at a time. Older portals have only Read, which wraps the
// value in one more variant.
class PortalSettings {
public:
    explicit PortalSettings(const QDBusConnection& bus) : m_bus(bus) {}

    std::optional<QVariant> read(const QString& nameSpace, const QString& key) {
        if (m_gone) return std::nullopt;
        if (m_readOne) {
            const QDBusMessage reply = call(QStringLiteral("ReadOne"), nameSpace, key);
            if (reply.type() == QDBusMessage::ReplyMessage) return valueOf(reply);
            if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
                noteFailure(reply);
                return std::nullopt;
            }
            m_readOne = false;
        }
        const QDBusMessage reply = call(QStringLiteral("Read"), nameSpace, key);
        if (reply.type() == QDBusMessage::ReplyMessage) return valueOf(reply);
        noteFailure(reply);
        return std::nullopt;
    }

private:
    QDBusMessage call(const QString& method, const QString& nameSpace, const QString& key) {
        QDBusMessage m = QDBusMessage::createMethodCall(Portal, PortalPath, SettingsInterface, method);
        m << nameSpace << key;
        return m_bus.call(m, QDBus::Block, DesktopMotion::CallTimeoutMs);
    }

    // A key the portal does not have is no reason to stop; a portal that is not there, or does
    // not answer in time, has nothing more to say.
    void noteFailure(const QDBusMessage& reply) {
        const QString error = reply.errorName();
        if (error == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
            error == QLatin1String("org.freedesktop.DBus.Error.Timeout") ||
            error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
            error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
            error == QLatin1String("org.freedesktop.DBus.Error.Disconnected") ||
            reply.type() != QDBusMessage::ErrorMessage)
            m_gone = true;
    }

    // The value inside however many variants the reply wraps it in.
    static std::optional<QVariant> valueOf(const QDBusMessage& reply) {
        if (reply.arguments().isEmpty()) return std::nullopt;
        QVariant v = reply.arguments().constFirst();
        for (int depth = 0; depth < 4 && v.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
            v = qvariant_cast<QDBusVariant>(v).variant();
        return v;
    }

    QDBusConnection m_bus;
    bool m_readOne = true;
    bool m_gone = false;
};

// Only a number counts for reduced-motion and only a boolean for enable-animations: anything
// else is a reply we do not understand, which asks for nothing.
bool asksReduced(const std::optional<QVariant>& reducedMotion) {
    if (!reducedMotion) return false;
    switch (reducedMotion->metaType().id()) {
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::LongLong:
        return reducedMotion->toLongLong() == 1;
    default:
        return false;
    }
}

bool animationsOff(const std::optional<QVariant>& enableAnimations) {
    return enableAnimations && enableAnimations->metaType().id() == QMetaType::Bool &&
           !enableAnimations->toBool();
}

bool kdeAnimationsOff(const QString& kdeGlobals) {
    if (kdeGlobals.isEmpty() || !QFileInfo(kdeGlobals).isFile()) return false;
    QSettings file(kdeGlobals, QSettings::IniFormat);
    bool isNumber = false;
    const double factor =
        file.value(QStringLiteral("KDE/AnimationDurationFactor")).toString().toDouble(&isNumber);
    return isNumber && factor == 0;
}

} // namespace

bool DesktopMotion::prefersReducedMotion() {
    // Without a session bus the library would try to start one: not at the game's start.
    const bool hasBus = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
                        QFileInfo(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus")).exists();
    const QString bus = hasBus ? QDBusConnection::sessionBus().name() : QString();
    return prefersReducedMotionOn(
        bus, QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("kdeglobals")));
}

bool DesktopMotion::prefersReducedMotionOn(const QString& busConnection, const QString& kdeGlobals) {
    if (!busConnection.isEmpty()) {
        const QDBusConnection bus(busConnection);
        if (bus.isConnected()) {
            PortalSettings portal(bus);
            if (asksReduced(portal.read(QStringLiteral("org.freedesktop.appearance"),
                                        QStringLiteral("reduced-motion"))))
                return true;
            if (animationsOff(portal.read(QStringLiteral("org.gnome.desktop.interface"),
                                          QStringLiteral("enable-animations"))))
                return true;
        }
    }
    return kdeAnimationsOff(kdeGlobals);
}
