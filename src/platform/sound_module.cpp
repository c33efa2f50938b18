#include "platform/sound_module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

SoundModule::SoundModule(QString path) : m_path(std::move(path)) {}

// The objects go; the module itself stays loaded to the end.
SoundModule::~SoundModule() = default;

QString SoundModule::besideProgram() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libhirari_sound.so");
}

void SoundModule::load() {
    if (m_tried) return;
    m_tried = true;
    m_mapping.wait();
    // A game built or installed without sound is silent, and says nothing about it either.
    if (!QFileInfo::exists(m_path)) return;
    // Quick once mapped: the library is already in the process.
    QLibrary library(m_path);
    using MakeEffects = SoundEffects* (*)();
    using MakeSpeech = Speech* (*)();
    const auto makeEffects = reinterpret_cast<MakeEffects>(library.resolve("hirari_make_sound_effects"));
    const auto makeSpeech = reinterpret_cast<MakeSpeech>(library.resolve("hirari_make_speech"));
    if (!makeEffects || !makeSpeech) {
        // The module is there but cannot be used (a library it needs is missing): one line for
        // whoever packaged it, as the player hears nothing either way.
        qWarning("No sound: %s", qPrintable(library.errorString()));
        return;
    }
    m_effects.reset(makeEffects());
    m_speech.reset(makeSpeech());
}

void SoundModule::whenLoaded(std::function<void()> then) {
    m_waiting.push_back(std::move(then));
    if (m_tried) {
        runWaiting();
        return;
    }
    // Only the mapping runs on the other thread; the objects are made on this one, and the
    // waiting callbacks run when it has ended, even if something loaded the module first.
    if (!m_mapping.isPending())
        m_mapping.start([path = m_path] { QLibrary(path).load(); }, QCoreApplication::instance(),
                        [this] { runWaiting(); });
}

void SoundModule::runWaiting() {
    load();
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (const auto& then : waiting)
        then();
}

SoundEffects* SoundModule::effects() {
    load();
    return m_effects.get();
}

Speech* SoundModule::speech() {
    load();
    return m_speech.get();
}

void DeferredSoundEffects::preload(const QStringList& paths) {
    m_module.whenLoaded([this, paths] {
        if (SoundEffects* e = m_module.effects()) e->preload(paths);
    });
}

void DeferredSoundEffects::play(const QString& path) {
    if (SoundEffects* e = m_module.effects()) {
        e->setVolume(m_volume);
        e->play(path);
    }
}

void DeferredSpeech::speakSync(const QByteArray& cp932Text, int speed) {
    if (Speech* s = m_module.speech()) {
        s->setVolume(m_volume);
        s->speakSync(cp932Text, speed);
    }
}

void DeferredSpeech::prepare() {
    m_module.whenLoaded([this] {
        if (Speech* s = m_module.speech()) s->prepare();
    });
}
