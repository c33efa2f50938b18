#pragma once
#include <QString>
#include <QStringList>

// Short effects played in the background.
class SoundEffects {
public:
    virtual ~SoundEffects() = default;
    // Loads the files ahead so the first play starts at once; missing files are skipped.
    virtual void preload(const QStringList& paths) = 0;
    // Returns at once. A missing or broken file plays nothing; a new effect replaces one still playing.
    virtual void play(const QString& path) = 0;
    // 0 (silent) to 100 (full): how loud the next effect is; one still sounding is left as it is.
    virtual void setVolume(int volume) = 0;
};
