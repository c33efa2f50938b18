#include "sound/espeak_speech.h"

#include "platform/background_task.h"
#include "platform/cp932.h"
#include "sound/quiet_audio.h"
#include "sound/volume_gain.h"

#include <algorithm>
#include <espeak-ng/speak_lib.h>

namespace {

struct Engine {
    bool ready = false;
    int sampleRate = 22050;
};

int collectSamples(short* wav, int count, espeak_EVENT* events) {
    if (wav && count > 0 && events && events->user_data) {
        auto* samples = static_cast<std::vector<qint16>*>(events->user_data);
        samples->insert(samples->end(), wav, wav + count);
    }
    return 0; // go on
}

Engine loadEngine() {
    Engine engine;
    // DONT_EXIT: a missing data folder must not end the game.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) return engine;
    engine.sampleRate = rate;
    espeak_SetSynthCallback(&collectSamples);
    engine.ready = espeak_SetVoiceByName("ja") == EE_OK;
    return engine;
}

// One engine for the process: espeak keeps its state in globals. The first call starts loading
// it on another thread; nothing else calls espeak until engine() has taken it.
BackgroundTask<Engine>& loading() {
    static BackgroundTask<Engine> task(&loadEngine);
    return task;
}

const Engine& engine() {
    static const Engine loaded = loading().take();
    return loaded;
}

// Only the UI thread synthesises.
int currentRate = -1;
int currentVolume = -1;

// Speed 100 is the voice's normal rate.
int espeakRate(int speed) {
    return std::clamp(espeakRATE_NORMAL * speed / 100, int(espeakRATE_MINIMUM), int(espeakRATE_MAXIMUM));
}

} // namespace

EspeakSpeech::EspeakSpeech() {
    quietAudioWarnings();
}

void EspeakSpeech::prepare() {
    loading();
    // Connecting to the sound server also takes a moment.
    PcmOutput::deviceAvailable();
}

EspeakSpeech::~EspeakSpeech() = default;

QString EspeakSpeech::toEspeakText(const QString& notation) {
    QString text;
    text.reserve(notation.size());
    for (const QChar c : notation) {
        if (c == u'\'' || c == QChar::ReplacementCharacter) continue;
        text += c == u'/' ? QChar(u' ') : c;
    }
    return text;
}

bool EspeakSpeech::engineAvailable() {
    return engine().ready;
}

int EspeakSpeech::sampleRate() {
    return engine().sampleRate;
}

std::vector<qint16> EspeakSpeech::synthesize(const QByteArray& cp932Text, int speed, int volume) {
    std::vector<qint16> samples;
    if (!engine().ready) return samples;
    const QByteArray utf8 = toEspeakText(Cp932::decode(cp932Text)).trimmed().toUtf8();
    if (utf8.isEmpty()) return samples;

    const int rate = espeakRate(speed);
    if (rate != currentRate && espeak_SetParameter(espeakRATE, rate, 0) == EE_OK) currentRate = rate;
    // espeak's 100 is its normal amplitude, and it scales its samples by the value.
    const int amplitude = qRound(VolumeGain::of(volume) * 100);
    if (amplitude != currentVolume && espeak_SetParameter(espeakVOLUME, amplitude, 0) == EE_OK)
        currentVolume = amplitude;
    espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 &samples);
    return samples;
}

void EspeakSpeech::speakSync(const QByteArray& cp932Text, int speed) {
    // No device, or nothing to hear: nothing to wait for, so do not even synthesise.
    if (m_volume <= 0 || !PcmOutput::deviceAvailable()) return;
    const std::vector<qint16> samples = synthesize(cp932Text, speed, m_volume);
    if (samples.empty()) return;
    const QByteArray pcm(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size() * 2));
    if (m_output.start(pcm, sampleRate())) m_output.waitUntilPlayed();
}
