#pragma once
#include "platform/sound_effects.h"
#include "platform/speech.h"

#include <QString>
#include <memory>

// The real sound effects and speech live in a module of their own beside the program, loaded
// the first time either is needed rather than with the program. Without the module the game
// plays silently, as it does without an audio device.
class SoundModule {
public:
    explicit SoundModule(QString path);
    ~SoundModule();
    SoundModule(const SoundModule&) = delete;
    SoundModule& operator=(const SoundModule&) = delete;

    // Null when the module cannot be loaded.
    SoundEffects* effects();
    Speech* speech();

    // The module beside the running program.
    static QString besideProgram();

private:
    void load();

    QString m_path;
    bool m_tried = false;
    std::unique_ptr<SoundEffects> m_effects;
    std::unique_ptr<Speech> m_speech;
};

// The game's services over the module, loading it on first use.
class DeferredSoundEffects final : public SoundEffects {
public:
    explicit DeferredSoundEffects(SoundModule& module) : m_module(module) {}
    void preload(const QStringList& paths) override;
    void play(const QString& path) override;

private:
    SoundModule& m_module;
};

class DeferredSpeech final : public Speech {
public:
    explicit DeferredSpeech(SoundModule& module) : m_module(module) {}
    void speakSync(const QByteArray& cp932Text, int speed) override;
    void prepare() override;

private:
    SoundModule& m_module;
};
