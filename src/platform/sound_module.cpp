#include "platform/sound_module.h"

#include <QCoreApplication>
#include <QLibrary>

SoundModule::SoundModule(QString path) : m_path(std::move(path)) {
    m_poll.setInterval(15);
    QObject::connect(&m_poll, &QTimer::timeout, [this] {
        if (m_mapping.valid() && m_mapping.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        m_poll.stop();
        runWaiting();
    });
}

// The objects go; the module itself stays loaded to the end.
SoundModule::~SoundModule() {
    if (m_mapping.valid()) m_mapping.wait();
}

QString SoundModule::besideProgram() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libhirari_sound.so");
}

void SoundModule::load() {
    if (m_tried) return;
    m_tried = true;
    if (m_mapping.valid()) m_mapping.wait();
    // Quick once mapped: the library is already in the process.
    QLibrary library(m_path);
    using MakeEffects = SoundEffects* (*)();
    using MakeSpeech = Speech* (*)();
    const auto makeEffects = reinterpret_cast<MakeEffects>(library.resolve("hirari_make_sound_effects"));
    const auto makeSpeech = reinterpret_cast<MakeSpeech>(library.resolve("hirari_make_speech"));
    if (!makeEffects || !makeSpeech) {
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
    // Only the mapping runs on the other thread; the objects are made on this one.
    if (!m_mapping.valid())
        m_mapping = std::async(std::launch::async, [path = m_path] { QLibrary(path).load(); });
    m_poll.start();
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
    if (SoundEffects* e = m_module.effects()) e->play(path);
}

void DeferredSpeech::speakSync(const QByteArray& cp932Text, int speed) {
    if (Speech* s = m_module.speech()) s->speakSync(cp932Text, speed);
}

void DeferredSpeech::prepare() {
    m_module.whenLoaded([this] {
        if (Speech* s = m_module.speech()) s->prepare();
    });
}
