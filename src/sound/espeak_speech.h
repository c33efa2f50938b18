#pragma once
#include "platform/speech.h"
#include "sound/pcm_output.h"

#include <QString>
#include <vector>

// Speech through espeak-ng's Japanese voice, synthesised to memory and played through Qt
// Multimedia (espeak's own playback prints ALSA errors when there is no sound card).
// The engine and voice load on a background thread from prepare() (or the first speech), off
// the click path; speech itself runs on the UI thread and blocks it.
class EspeakSpeech final : public Speech {
public:
    EspeakSpeech();
    ~EspeakSpeech() override;

    void speakSync(const QByteArray& cp932Text, int speed) override;
    void prepare() override;
    void setVolume(int volume) override { m_volume = volume; }
    int volume() const { return m_volume; }

    // The game's phonetic notation as espeak reads it: accent marks "'" go, a phrase break "/"
    // becomes a word break (espeak would say "slash"), "、" and "。" stay as pauses. Bytes that
    // were not CP932 go too rather than being read out.
    static QString toEspeakText(const QString& notation);

    // Waits for the engine; false when espeak-ng or its "ja" voice cannot be loaded.
    static bool engineAvailable();
    // Mono 16-bit samples at the engine's rate, at `volume` 0..100; empty without engine, voice or text.
    static std::vector<qint16> synthesize(const QByteArray& cp932Text, int speed, int volume = 100);
    static int sampleRate();

private:
    PcmOutput m_output;
    int m_volume = 100;
};
