#pragma once
#include "platform/sound_effects.h"

#include <QString>
#include <memory>
#include <unordered_map>

class QSoundEffect;

// Wave files played in the background through Qt Multimedia. Each file is decoded once and kept;
// a missing or broken file plays nothing and says nothing; without a device nothing plays.
class QtSoundEffects final : public SoundEffects {
public:
    QtSoundEffects();
    ~QtSoundEffects() override;

    void preload(const QStringList& paths) override;
    void play(const QString& path) override;
    void setVolume(int volume) override { m_volume = volume; }
    int volume() const { return m_volume; }

    // The effect sounding now or last, if any.
    const QSoundEffect* current() const { return m_current.get(); }

private:
    // Null when the file is missing or not a complete wave file.
    QSoundEffect* loaded(const QString& path);

    // One per file, never played: it holds the decoded sample in Qt's cache.
    std::unordered_map<QString, std::unique_ptr<QSoundEffect>> m_loaded;
    std::unique_ptr<QSoundEffect> m_current;
    int m_volume = 100;
};
