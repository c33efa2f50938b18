#pragma once
#include <QString>

// Whether the desktop asks programs for less motion. Read from the desktop portal's settings
// (the appearance's reduced-motion, then GNOME's enable-animations through it), then from KDE's
// kdeglobals (an AnimationDurationFactor of 0); nothing found means moving. Every bus call has a
// short timeout, and a portal that does not answer is asked nothing more: a hung bus delays the
// start by one timeout at most.
class DesktopMotion {
public:
    static constexpr int CallTimeoutMs = 300;

    // On the session bus, with the user's kdeglobals; usable as PlaySettingsFile::load's question.
    static bool prefersReducedMotion();
    // On the bus connection of that name (QDBusConnection's), with the given kdeglobals file; an
    // empty name asks no bus.
    static bool prefersReducedMotionOn(const QString& busConnection, const QString& kdeGlobals);
};
