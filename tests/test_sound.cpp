// Sound effects and speech: the sound switch, which question is spoken, the notation handed to
// espeak-ng, and the real services failing quietly where this machine has no sound.
#include "app/form1.h"
#include "fakes.h"
#include "platform/cp932.h"
#include "sound/espeak_speech.h"
#include "sound/pcm_output.h"
#include "sound/qt_sound_effects.h"
#include "sound/volume_gain.h"
#include "sound/wave_file.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QByteArray sjis(const QString& text) {
    return Cp932::encode(text);
}

// Runs `body` with the process's stderr sent to a file, and returns what was written there.
QByteArray stderrOf(const std::function<void()>& body) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stderr.txt"));
    std::fflush(stderr);
    const int saved = dup(2);
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "w");
    dup2(fileno(file), 2);
    body();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(file);
    QFile written(path);
    return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray("cannot read captured stderr");
}

void runEventsFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

// ---- the sound switch and the speech rule on the main window ----

TEST(SoundSwitch, OffSilencesEffectsAndSpeech) {
    FakeServices fs;
    TForm1 form(fs.services, fs.playerFolder);
    form.Catalogue.SpeakMoji = {QByteArray(), sjis(QStringLiteral("おに'に/かなぼう"))};
    form.Play->Round.MondaiNo = 1;
    form.CheckBoxSound->setChecked(false);

    form.PlayEffect(SoundEffect::Click);
    form.SpeakMondai();
    EXPECT_TRUE(fs.sounds.played.isEmpty());
    EXPECT_TRUE(fs.speech.spoken.empty());

    // Ticking it again counts from the next event on.
    form.CheckBoxSound->setChecked(true);
    form.PlayEffect(SoundEffect::Seikai);
    form.SpeakMondai();
    EXPECT_EQ(fs.sounds.played, QStringList{QStringLiteral("seikai.wav")});
    ASSERT_EQ(fs.speech.spoken.size(), 1u);
}

TEST(SoundSwitch, EffectPathIsTheProgramsDataFolderAndTheName) {
    FakeServices fs;
    TForm1 form(fs.services, fs.playerFolder);
    form.CheckBoxSound->setChecked(true);
    form.PlayEffect(SoundEffect::RenzokuSeikai);
    EXPECT_EQ(fs.sounds.playedPaths,
              QStringList{fs.folders.program + QStringLiteral("Data/renzokuseikai.wav")});
}

TEST(SoundSwitch, TheEightEffectsAndTheVoiceAreMadeReadyOnceTheFirstFrameIsShown) {
    FakeServices fs;
    TForm1 form(fs.services, fs.playerFolder);
    // Nothing that would hold back the first frame.
    EXPECT_TRUE(fs.sounds.preloaded.isEmpty());
    EXPECT_EQ(fs.speech.prepared, 0);

    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs.speech.prepared > 0; }, 5000));
    QStringList expected;
    for (const char* name : {"click.wav", "seikai.wav", "renzokuseikai.wav", "stageclear.wav",
                             "gameclear.wav", "fuseikai.wav", "gameover.wav", "bonus.wav"})
        expected << fs.folders.program + QStringLiteral("Data/") + QLatin1String(name);
    EXPECT_EQ(fs.sounds.preloaded, expected);
    EXPECT_TRUE(fs.sounds.played.isEmpty()); // preloading plays nothing
    QTest::qWait(600);                       // past the fallback for a window never painted
    EXPECT_EQ(fs.speech.prepared, 1);
}

TEST(SoundSwitch, AWindowNeverPaintedStillGetsItsSoundReady) {
    FakeServices fs;
    TForm1 form(fs.services, fs.playerFolder);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs.speech.prepared == 1; }, 5000));
    EXPECT_EQ(fs.sounds.preloaded.size(), 8);
}

TEST(SpeakMondai, SpeaksOnlyAnExistingNonEmptyEntryAtSpeed100) {
    const QByteArray builtIn = sjis(QStringLiteral("かえ'るの/こ'わ/かえ'る"));
    const QByteArray added = sjis(QStringLiteral("ねこにこばん")); // a player's question: its plain reading
    struct Case {
        const char* what;
        int mondaiNo;
        bool spoken;
        QByteArray text;
    };
    const Case cases[] = {
        {"no question", 0, false, {}},
        {"a built-in proverb", 1, true, builtIn},
        {"an English saying, which has no speech string", 2, false, {}},
        {"a player's question", 3, true, added},
        {"past the end of the table", 4, false, {}},
        {"far past the end", 1000, false, {}},
        {"a negative number", -1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServices fs;
        TForm1 form(fs.services, fs.playerFolder);
        form.CheckBoxSound->setChecked(true);
        form.Catalogue.SpeakMoji = {QByteArray(), builtIn, QByteArray(), added};
        form.Play->Round.MondaiNo = c.mondaiNo;
        form.SpeakMondai();
        if (c.spoken) {
            ASSERT_EQ(fs.speech.spoken.size(), 1u);
            EXPECT_EQ(fs.speech.spoken[0], c.text); // handed over unchanged, still CP932
            EXPECT_EQ(fs.speech.lastSpeed, 100);
        } else {
            EXPECT_TRUE(fs.speech.spoken.empty());
        }
    }
}

// ---- the notation espeak-ng is given ----

TEST(EspeakText, AccentMarksGoPhraseBreaksBecomeSpacesPausesStay) {
    const struct {
        QString notation;
        QString espeak;
    } cases[] = {
        {QStringLiteral("おに'に/かなぼう"), QStringLiteral("おにに かなぼう")},
        {QStringLiteral("たなからぼたもち"), QStringLiteral("たなからぼたもち")},
        {QStringLiteral("たび'わみちずれ、よ'わなさけ"), QStringLiteral("たびわみちずれ、よわなさけ")},
        {QStringLiteral("かべにみみ'あり。しょうじにめ'あり"),
         QStringLiteral("かべにみみあり。しょうじにめあり")},
        {QStringLiteral("あ'おわ/あ'いより/い'でて、あ'いより/あ'おし"),
         QStringLiteral("あおわ あいより いでて、あいより あおし")},
        {QStringLiteral("かえ'るの/こ'わ/かえ'る"), QStringLiteral("かえるの こわ かえる")},
        {QStringLiteral("ねこにこばん"), QStringLiteral("ねこにこばん")},
        {QString(), QString()},
        {QStringLiteral("'/'"), QStringLiteral(" ")},
        {QStringLiteral("ね\uFFFDこ"), QStringLiteral("ねこ")}, // a byte that was not CP932
    };
    for (const auto& c : cases)
        EXPECT_EQ(EspeakSpeech::toEspeakText(c.notation), c.espeak) << c.notation.toStdString();
}

// ---- the real espeak-ng service ----

class EspeakEngine : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EspeakSpeech::engineAvailable())
            GTEST_SKIP() << "espeak-ng or its \"ja\" voice is not installed here";
    }
};

TEST_F(EspeakEngine, SynthesisesAProverbToAudibleSamples) {
    const std::vector<qint16> samples =
        EspeakSpeech::synthesize(sjis(QStringLiteral("おに'に/かなぼう")), 100);
    const double seconds = double(samples.size()) / EspeakSpeech::sampleRate();
    EXPECT_GT(seconds, 0.4);
    EXPECT_LT(seconds, 3.0);
    int peak = 0;
    for (const qint16 s : samples)
        peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 1000); // not silence
}

TEST_F(EspeakEngine, BothHalvesOfASayingAreSpokenAcrossThePause) {
    const auto whole = EspeakSpeech::synthesize(sjis(QStringLiteral("たび'わみちずれ、よ'わなさけ")), 100);
    const auto first = EspeakSpeech::synthesize(sjis(QStringLiteral("たび'わみちずれ")), 100);
    EXPECT_GT(whole.size(), first.size() * 3 / 2);
}

TEST_F(EspeakEngine, HigherSpeedSpeaksFaster) {
    const QByteArray text = sjis(QStringLiteral("いそがばまわれ"));
    const auto normal = EspeakSpeech::synthesize(text, 100);
    const auto fast = EspeakSpeech::synthesize(text, 200);
    const auto again = EspeakSpeech::synthesize(text, 100);
    EXPECT_LT(fast.size(), normal.size() * 3 / 4);
    EXPECT_NEAR(double(again.size()), double(normal.size()), normal.size() * 0.02); // back to normal
}

TEST_F(EspeakEngine, NothingToSayGivesNoSamples) {
    EXPECT_TRUE(EspeakSpeech::synthesize(QByteArray(), 100).empty());
    EXPECT_TRUE(EspeakSpeech::synthesize(QByteArray("'/'"), 100).empty());
    EXPECT_TRUE(EspeakSpeech::synthesize(QByteArray("\x81"), 100).empty()); // not CP932
}

namespace {
// The samples' root mean square: steadier from one synthesis to the next than their peak.
double levelOf(const std::vector<qint16>& samples) {
    double sum = 0;
    for (const qint16 s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}
} // namespace

TEST_F(EspeakEngine, AQuieterVolumeGivesTheSameSpeechAtSmallerSamples) {
    const QByteArray text = sjis(QStringLiteral("いそがばまわれ"));
    const auto full = EspeakSpeech::synthesize(text, 100, 100);
    const auto quiet = EspeakSpeech::synthesize(text, 100, 50);
    const auto again = EspeakSpeech::synthesize(text, 100, 100);
    EXPECT_NEAR(double(quiet.size()), double(full.size()), full.size() * 0.02); // as long
    EXPECT_NEAR(levelOf(quiet) / levelOf(full), VolumeGain::of(50), 0.08);
    // The next speech at full volume is full again (espeak varies a little from one to the next).
    EXPECT_NEAR(levelOf(again) / levelOf(full), 1.0, 0.08);
}

// The slider's steps as the ear hears them: full is the sound as made, none is silence, each
// step up is louder, and halfway is well under half the amplitude (as loudness goes) yet heard.
TEST(VolumeGain, FullIsTheSoundAsMadeNoneIsSilenceAndEveryStepIsLouder) {
    EXPECT_FLOAT_EQ(VolumeGain::of(100), 1.0f);
    EXPECT_FLOAT_EQ(VolumeGain::of(0), 0.0f);
    EXPECT_FLOAT_EQ(VolumeGain::of(150), 1.0f);
    EXPECT_FLOAT_EQ(VolumeGain::of(-5), 0.0f);
    for (int v = 1; v <= 100; ++v)
        EXPECT_GT(VolumeGain::of(v), VolumeGain::of(v - 1)) << v;
    EXPECT_GT(VolumeGain::of(50), 0.1f);
    EXPECT_LT(VolumeGain::of(50), 0.45f);
}

TEST(EspeakSpeechService, ReturnsAndRunsNoEventsWhateverTheDevice) {
    EspeakSpeech speech;
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    // With no device it returns at once; with one it plays the proverb first.
    speech.speakSync(sjis(QStringLiteral("おに'に/かなぼう")), 100);
    speech.speakSync(QByteArray("\x81"), 100); // a broken CP932 byte
    speech.speakSync(QByteArray(), 100);
    // Speech blocks the game: no tick or click may be handled while it plays.
    EXPECT_FALSE(timerRan);
}

TEST(EspeakSpeechService, SaysNothingOnTheTerminalWithoutASoundDevice) {
    // The first look for a device is inside the capture: it is what warns when there is none.
    bool device = false;
    const QByteArray printed = stderrOf([&] {
        EspeakSpeech speech;
        device = PcmOutput::deviceAvailable();
        if (!device) speech.speakSync(sjis(QStringLiteral("うそも/ほうべ'ん")), 100);
    });
    if (device) GTEST_SKIP() << "this machine has a sound device";
    EXPECT_EQ(printed, QByteArray());
}

TEST(EspeakSpeechService, WithoutItsVoiceDataSpeechIsSilentAndTheCallReturns) {
    // The engine loads once a process: the check runs in a fresh one, pointed at an empty folder
    // in place of the voice data, as on a machine without espeak-ng-data.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_EXIT(
        {
            qputenv("ESPEAK_DATA_PATH", empty.path().toLocal8Bit());
            EspeakSpeech speech;
            speech.prepare();
            speech.speakSync(sjis(QStringLiteral("おに'に/かなぼう")), 100);
            std::exit(EspeakSpeech::engineAvailable() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(PcmOutputWithoutDevice, RefusesToStart) {
    if (PcmOutput::deviceAvailable()) GTEST_SKIP() << "this machine has a sound device";
    PcmOutput output;
    EXPECT_FALSE(output.start(QByteArray(4410, '\0'), 22050));
    output.waitUntilPlayed(); // nothing started: returns at once
}

// ---- the real sound-effect service ----

namespace {

QByteArray chunk(const char* id, const QByteArray& body, quint32 declared) {
    QByteArray out(id, 4);
    out.resize(8);
    qToLittleEndian<quint32>(declared, out.data() + 4);
    return out + body;
}

QByteArray chunk(const char* id, const QByteArray& body) {
    QByteArray out = chunk(id, body, static_cast<quint32>(body.size()));
    if (body.size() % 2) out += '\0'; // chunks start on even offsets
    return out;
}

QByteArray riffWave(const QByteArray& chunks) {
    return chunk("RIFF", "WAVE" + chunks, static_cast<quint32>(4 + chunks.size()));
}

bool completeWave(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return WaveFile::isComplete(buffer);
}

} // namespace

TEST(WaveFileCheck, AcceptsOnlyFilesWhoseFormatAndDataAreAllThere) {
    const QByteArray fmt = chunk("fmt ", QByteArray::fromHex("01000100225600004488000002001000"));
    const QByteArray data = chunk("data", QByteArray(100, '\x10'));
    const QByteArray list = chunk("LIST", QByteArray("INFOx", 5));
    const struct {
        const char* what;
        QByteArray bytes;
        bool complete;
    } cases[] = {
        {"format then data", riffWave(fmt + data), true},
        {"an odd-sized chunk before them, padded", riffWave(list + fmt + data), true},
        {"bytes after the data", riffWave(fmt + data) + "tail", true},
        {"nothing", QByteArray(), false},
        {"only the RIFF header", riffWave({}), false},
        {"not WAVE", chunk("RIFF", "AVI " + fmt + data), false},
        {"big-endian container", "RIFX" + riffWave(fmt + data).mid(4), false},
        {"data cut short", riffWave(fmt + data).chopped(1), false},
        {"data header cut", riffWave(fmt + data.left(6)), false},
        {"format cut short", riffWave(fmt).chopped(3), false},
        {"no format", riffWave(data), false},
        {"data before format", riffWave(data + fmt), false},
        {"format shorter than 16 bytes", riffWave(chunk("fmt ", QByteArray(14, '\1')) + data), false},
        {"a chunk longer than the file before the format",
         riffWave(chunk("LIST", QByteArray(4, 'x'), 0xFFFFFFFF) + fmt + data), false},
        {"data longer than the file", riffWave(fmt + chunk("data", QByteArray(8, 'x'), 0x7FFFFFFF)), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(completeWave(c.bytes), c.complete) << c.what;
}

TEST(WaveFileCheck, AcceptsEveryEffectTheGeneratorMakes) {
    const QDir data(QStringLiteral(HIRARI_BUILD_DIR "/Data"));
    const QStringList waves = data.entryList({QStringLiteral("*.wav")}, QDir::Files);
    ASSERT_FALSE(waves.isEmpty());
    for (const QString& name : waves) {
        QFile file(data.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_TRUE(WaveFile::isComplete(file)) << name.toStdString();
    }
}

TEST(QtSoundEffectsService, MissingFilesAreSilentAndHarmless) {
    TempFolders folders;
    const QString missing = folders.program + QStringLiteral("Data/click.wav");
    const QByteArray printed = stderrOf([&] {
        QtSoundEffects sounds;
        sounds.preload({missing, folders.program + QStringLiteral("Data/seikai.wav")});
        sounds.play(missing);
        sounds.play(missing);
        runEventsFor(50);
    });
    EXPECT_EQ(printed, QByteArray());
}

TEST(QtSoundEffectsService, BrokenFilesAreSilentAndHarmless) {
    TempFolders folders;
    folders.copyBuiltData();
    const QString garbage = folders.program + QStringLiteral("Data/fuseikai.wav");
    const QString cut = folders.program + QStringLiteral("Data/gameover.wav");
    const QString good = folders.program + QStringLiteral("Data/click.wav");
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(write(garbage, QByteArray("RIFF\x24\x00\x00\x00WAVEjunk", 16) + QByteArray(64, 'x')));
    QFile whole(cut);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray cutOff = whole.read(whole.size() / 2); // the data chunk ends early
    whole.close();
    ASSERT_TRUE(write(cut, cutOff));
    const QByteArray printed = stderrOf([&] {
        QtSoundEffects sounds;
        sounds.preload({garbage, cut, good});
        runEventsFor(100); // decoding ends in the background
        sounds.play(garbage);
        sounds.play(cut);
        sounds.play(good);
        runEventsFor(50);
        // Letting go of the good effect must not wait for the broken ones.
    });
    EXPECT_EQ(printed, QByteArray());
}

TEST(QtSoundEffectsService, AnEffectPlayedOverAndOverKeepsReachingTheDevice) {
    if (!PcmOutput::deviceAvailable()) GTEST_SKIP() << "no sound device here";
    TempFolders folders;
    folders.copyBuiltData();
    const QString click = folders.program + QStringLiteral("Data/click.wav");
    QtSoundEffects sounds;
    sounds.preload({click});
    runEventsFor(200);
    // A click is shorter than one read: its loop count drops once the device has taken it.
    for (int i = 0; i < 12; ++i) {
        sounds.play(click);
        ASSERT_NE(sounds.current(), nullptr);
        QElapsedTimer t;
        t.start();
        while (sounds.current()->loopsRemaining() != 0 && t.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_EQ(sounds.current()->loopsRemaining(), 0) << "play " << i + 1 << " never reached the device";
        runEventsFor(30);
    }
}

TEST(QtSoundEffectsService, AnEffectIsPlayedAtTheVolumeSetBeforeItStarts) {
    if (!PcmOutput::deviceAvailable()) GTEST_SKIP() << "no sound device here";
    TempFolders folders;
    folders.copyBuiltData();
    const QString click = folders.program + QStringLiteral("Data/click.wav");
    QtSoundEffects sounds;
    sounds.preload({click});
    runEventsFor(200);
    sounds.play(click);
    ASSERT_NE(sounds.current(), nullptr);
    EXPECT_FLOAT_EQ(sounds.current()->volume(), 1.0f);
    sounds.setVolume(40);
    EXPECT_FLOAT_EQ(sounds.current()->volume(), 1.0f) << "the one sounding is left as it was";
    sounds.play(click);
    EXPECT_FLOAT_EQ(sounds.current()->volume(), VolumeGain::of(40));
}
