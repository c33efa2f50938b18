#pragma once
#include "platform/background_task.h"
#include "platform/sound_effects.h"
#include "platform/speech.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// The real sound effects and speech live in a module of their own beside the program, loaded
// when sound is first prepared rather than with the program. Without the module the game plays
// silently, as it does without an audio device.
class SoundModule {
public:
    explicit SoundModule(QString path);
    ~SoundModule();
    SoundModule(const SoundModule&) = delete;
    SoundModule& operator=(const SoundModule&) = delete;

    // Loads the module now if it is not loaded yet; null when it cannot be loaded.
    SoundEffects* effects();
    Speech* speech();
    // Runs `then` on this thread's event loop once the module is loaded, mapping its libraries
    // on another thread meanwhile: that takes several frames' time. Once loaded, runs it at once.
    void whenLoaded(std::function<void()> then);

    // The module beside the running program.
    static QString besideProgram();

private:
    void load();
    void runWaiting();

    QString m_path;
    bool m_tried = false;
    BackgroundTask<void> m_mapping; // the module's libraries mapped on another thread
    std::vector<std::function<void()>> m_waiting;
    std::unique_ptr<SoundEffects> m_effects;
    std::unique_ptr<Speech> m_speech;
};

// The game's services over the module. Preparing returns at once; playing or speaking before
// the module is loaded waits for it.
class DeferredSoundEffects final : public SoundEffects {
public:
    explicit DeferredSoundEffects(SoundModule& module) : m_module(module) {}
    void preload(const QStringList& paths) override;
    void play(const QString& path) override;
    void setVolume(int volume) override { m_volume = volume; }

private:
    SoundModule& m_module;
    int m_volume = 100; // handed on with each play: the module may not be loaded when it is set
};

class DeferredSpeech final : public Speech {
public:
    explicit DeferredSpeech(SoundModule& module) : m_module(module) {}
    void speakSync(const QByteArray& cp932Text, int speed) override;
    void prepare() override;
    void setVolume(int volume) override { m_volume = volume; }

private:
    SoundModule& m_module;
    int m_volume = 100;
};
