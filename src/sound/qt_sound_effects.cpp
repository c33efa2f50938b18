#include "sound/qt_sound_effects.h"

#include "sound/quiet_audio.h"
#include "sound/volume_gain.h"
#include "sound/wave_file.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {

bool isCompleteWave(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && WaveFile::isComplete(file);
}

} // namespace

QtSoundEffects::QtSoundEffects() {
    quietAudioWarnings();
}

QtSoundEffects::~QtSoundEffects() = default;

void QtSoundEffects::preload(const QStringList& paths) {
    for (const QString& path : paths)
        loaded(path);
}

QSoundEffect* QtSoundEffects::loaded(const QString& path) {
    if (const auto found = m_loaded.find(path); found != m_loaded.end()) return found->second.get();
    // Not remembered when missing or broken, so a file that is mended later still plays.
    if (!isCompleteWave(path)) return nullptr;
    auto effect = std::make_unique<QSoundEffect>();
    // Decoding runs in the background.
    effect->setSource(QUrl::fromLocalFile(path));
    QSoundEffect* raw = effect.get();
    m_loaded.emplace(path, std::move(effect));
    return raw;
}

void QtSoundEffects::play(const QString& path) {
    // Silence need not cut off the effect still sounding.
    if (m_volume <= 0) return;
    const QSoundEffect* sample = loaded(path);
    if (!sample || sample->status() == QSoundEffect::Error) return;
    if (QMediaDevices::defaultAudioOutput().isNull()) return;
    // One effect at a time: a new one cuts off the one still sounding, even the same one.
    if (m_current) m_current->stop();
    // A fresh player each time: Qt 6.4 asks PulseAudio for a smaller buffer every time a player is
    // restarted, and after a few plays it stops feeding it and the effect stays silent for good.
    // The sample comes from the cache, so a player made now is ready at once (or as soon as the
    // first decoding ends).
    auto player = std::make_unique<QSoundEffect>();
    player->setSource(sample->source());
    // The player's own volume: the device's mixer scales the samples as they are fed.
    player->setVolume(VolumeGain::of(m_volume));
    player->play();
    m_current = std::move(player);
}
