#include "save/play_settings_file.h"

#include "save/ini_file.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {
const QString PaceSection = QStringLiteral("Pace");
const QString PaceKey = QStringLiteral("Value");
const QString MotionSection = QStringLiteral("Fireflies");
const QString StillKey = QStringLiteral("Still");
const QString VolumeSection = QStringLiteral("Volume");
const QString SpeechKey = QStringLiteral("Speech");
const QString EffectsKey = QStringLiteral("Effects");

constexpr std::array Paces{Pace::Normal, Pace::Slow, Pace::Slower, Pace::Untimed};

int32_t volumeOf(const IniFile& ini, const QString& key, int32_t fallback) {
    bool ok = false;
    const int v = ini.readString(VolumeSection, key, QString()).toInt(&ok);
    return ok ? std::clamp(v, 0, 100) : fallback;
}
} // namespace

QString PlaySettingsFile::paceName(Pace pace) {
    switch (pace) {
    case Pace::Normal: return QStringLiteral("normal");
    case Pace::Slow: return QStringLiteral("slow");
    case Pace::Slower: return QStringLiteral("slower");
    case Pace::Untimed: return QStringLiteral("untimed");
    }
    return QStringLiteral("normal");
}

PlaySettings PlaySettingsFile::load(const std::function<bool()>& desktopPrefersStill) {
    PlaySettings s;
    IniFile ini;
    const bool readable = ini.open(m_path);
    if (readable) {
        const QString pace = ini.readString(PaceSection, PaceKey, QString()).toLower();
        for (Pace p : Paces)
            if (pace == paceName(p)) s.pace = p;
        s.speechVolume = volumeOf(ini, SpeechKey, s.speechVolume);
        s.effectsVolume = volumeOf(ini, EffectsKey, s.effectsVolume);
    }
    const QString still = readable ? ini.readString(MotionSection, StillKey, QString()) : QString();
    if (still == QLatin1String("1") || still == QLatin1String("0")) {
        s.stillFireflies = still == QLatin1String("1");
    } else if (readable && desktopPrefersStill && desktopPrefersStill()) {
        // Kept only when it differs from the default: a folder whose player never chose and whose
        // desktop asks for nothing is left as it was.
        s.stillFireflies = true;
        IniFile::writeFlag(m_path, MotionSection, StillKey, true);
    }
    return s;
}

bool PlaySettingsFile::save(const PlaySettings& s) const {
    IniFile ini;
    if (!ini.open(m_path)) return false;
    ini.writeString(PaceSection, PaceKey, paceName(s.pace));
    ini.writeString(MotionSection, StillKey, s.stillFireflies ? QStringLiteral("1") : QStringLiteral("0"));
    ini.writeString(VolumeSection, SpeechKey, QString::number(std::clamp(s.speechVolume, 0, 100)));
    ini.writeString(VolumeSection, EffectsKey, QString::number(std::clamp(s.effectsVolume, 0, 100)));
    return ini.updateFile();
}
