// How soon sound starts: a spoken proverb after the answer row fills, and an effect after a click.
#include "platform/cp932.h"
#include "sound/espeak_speech.h"
#include "sound/pcm_output.h"
#include "sound/qt_sound_effects.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

const char* const Proverbs[] = {
    "おに'に/かなぼう",                             // short
    "かべにみみ'あり。しょうじにめ'あり",           // two sentences
    "あ'おわ/あ'いより/い'でて、あ'いより/あ'おし", // the longest
};

// One-off: how long espeak-ng and its voice take to load. Loading starts on a thread of its own
// when sound is made ready after the first frame; without that it would fall on the first speech.
void BM_SpeechEngineLoad(benchmark::State& state) {
    for (auto _ : state) {
        EspeakSpeech speech;
        benchmark::DoNotOptimize(EspeakSpeech::engineAvailable());
    }
    if (!EspeakSpeech::engineAvailable()) state.SkipWithError("espeak-ng or its ja voice is missing");
}
BENCHMARK(BM_SpeechEngineLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

// The speak call up to the moment its first samples are handed to the audio device, as speakSync
// does it. With no device here, it stops when the samples are ready to hand over.
void BM_SpeakToFirstSampleHandedOver(benchmark::State& state) {
    if (!EspeakSpeech::engineAvailable()) {
        state.SkipWithError("espeak-ng or its ja voice is missing");
        return;
    }
    const QByteArray text = Cp932::encode(QString::fromUtf8(Proverbs[state.range(0)]));
    PcmOutput output;
    const bool device = PcmOutput::deviceAvailable();
    for (auto _ : state) {
        const std::vector<qint16> samples = EspeakSpeech::synthesize(text, 100);
        if (device) {
            const QByteArray pcm(reinterpret_cast<const char*>(samples.data()),
                                 qsizetype(samples.size() * 2));
            benchmark::DoNotOptimize(output.start(pcm, EspeakSpeech::sampleRate()));
            state.PauseTiming();
            output.stop();
            state.ResumeTiming();
        } else {
            benchmark::DoNotOptimize(samples.data());
        }
    }
    state.SetLabel(device ? "until handed to the device" : "no audio device: until samples are ready");
}
BENCHMARK(BM_SpeakToFirstSampleHandedOver)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

QString writeClick(const QTemporaryDir& dir) {
    // 50 ms of a 2 kHz tone, 16-bit mono at 44.1 kHz, like the game's click.
    const int rate = 44100, count = rate / 20;
    QByteArray pcm(count * 2, Qt::Uninitialized);
    auto* s = reinterpret_cast<qint16*>(pcm.data());
    for (int i = 0; i < count; ++i)
        s[i] = (i / 11) % 2 ? 8000 : -8000;
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    QByteArray wav = "RIFF" + le32(36 + pcm.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate) +
                     le32(rate * 2) + le16(2) + le16(16) + "data" + le32(pcm.size()) + pcm;
    const QString path = dir.filePath(QStringLiteral("click.wav"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(wav);
    return path;
}

void runEvents(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The effect call itself: it must return at once whatever the device does.
void BM_EffectCall(benchmark::State& state) {
    QTemporaryDir dir;
    const QString click = writeClick(dir);
    QtSoundEffects sounds;
    sounds.preload({click});
    runEvents(200);
    for (auto _ : state) {
        sounds.play(click);
        state.PauseTiming();
        runEvents(60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EffectCall)->Unit(benchmark::kMillisecond)->Iterations(30);

// From the effect call to its samples being taken by the device. A click is shorter than one
// read, so its loop count drops as soon as the device has taken it.
void BM_EffectCallToStart(benchmark::State& state) {
    if (!PcmOutput::deviceAvailable()) {
        state.SkipWithError("no audio device here");
        return;
    }
    QTemporaryDir dir;
    const QString click = writeClick(dir);
    QtSoundEffects sounds;
    sounds.preload({click});
    runEvents(200);
    int missed = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        sounds.play(click);
        const QSoundEffect* effect = sounds.current();
        QElapsedTimer guard;
        guard.start();
        while (effect->loopsRemaining() != 0 && guard.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (effect->loopsRemaining() != 0) ++missed;
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        runEvents(60);
    }
    state.counters["missed"] = missed;
}
BENCHMARK(BM_EffectCallToStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
