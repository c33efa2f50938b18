#include "sound/qt_sound_effects.h"

#include "sound/quiet_audio.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>

namespace {

// Qt waits for ever for the rest of a cut-off wave file, and while it waits, letting go of any
// sample blocks the program (at the latest when it quits). So only a file whose format and
// data chunks are all there is handed to it.
bool isCompleteWave(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    const QByteArray riff = file.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE") return false;
    bool format = false;
    qint64 at = 12;
    while (at + 8 <= size) {
        if (!file.seek(at)) return false;
        const QByteArray header = file.read(8);
        if (header.size() < 8) return false;
        const qint64 length = qFromLittleEndian<quint32>(header.constData() + 4);
        const qint64 body = at + 8;
        if (header.startsWith("fmt "))
            format = length >= 16 && body + length <= size;
        else if (header.startsWith("data"))
            return format && body + length <= size;
        at = body + length + (length & 1);
    }
    return false;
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
    player->play();
    m_current = std::move(player);
}
