#pragma once
// The player's settings in Settei.ini, each under a key of its own: the game's save rewrites the
// file with them in place, and a file from before they existed reads as the game of today.
#include "game/play_settings.h"

#include <QString>
#include <functional>

class PlaySettingsFile {
public:
    explicit PlaySettingsFile(QString path) : m_path(std::move(path)) {}

    // What the file says; a missing or unreadable key keeps its default. Whether the fireflies
    // keep still is asked of `desktopPrefersStill` while the file has never said it (a first
    // start); a desktop that asks for less motion is written down at once, so later starts keep
    // the choice whatever the desktop says then.
    PlaySettings load(const std::function<bool()>& desktopPrefersStill = {});
    // Writes every setting; the file's other sections and keys stay. False when it cannot be written.
    bool save(const PlaySettings& settings) const;

    static QString paceName(Pace pace);

private:
    QString m_path;
};
