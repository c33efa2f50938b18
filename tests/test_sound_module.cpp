// The sound module beside the program: loaded on first need, and a missing or broken module
// leaves a silent game rather than a failing one.
#include "platform/sound_module.h"
#include "sound/espeak_speech.h"
#include "sound/qt_sound_effects.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(SoundModule, TheBuiltModuleGivesRealEffectsAndSpeech) {
    SoundModule module(QStringLiteral(HIRARI_BUILD_DIR "/libhirari_sound.so"));
    ASSERT_NE(module.effects(), nullptr);
    ASSERT_NE(module.speech(), nullptr);
    EXPECT_EQ(module.effects(), module.effects()); // made once
    // The effects themselves are tested through their own class: a sample still loading when
    // its player goes is left behind by Qt, which AddressSanitizer reports as a leak.
}

// The module may load after the player chose the volumes: each sound takes the one set last.
TEST(SoundModule, TheVolumesSetBeforeTheModuleLoadsReachItsEffectsAndSpeech) {
    SoundModule module(QStringLiteral(HIRARI_BUILD_DIR "/libhirari_sound.so"));
    DeferredSoundEffects effects(module);
    DeferredSpeech speech(module);
    effects.setVolume(30);
    speech.setVolume(65);
    effects.play(QStringLiteral("missing.wav"));
    speech.speakSync(QByteArray(), 100);
    const auto* realEffects = dynamic_cast<const QtSoundEffects*>(module.effects());
    const auto* realSpeech = dynamic_cast<const EspeakSpeech*>(module.speech());
    ASSERT_NE(realEffects, nullptr);
    ASSERT_NE(realSpeech, nullptr);
    EXPECT_EQ(realEffects->volume(), 30);
    EXPECT_EQ(realSpeech->volume(), 65);
}

namespace {
// A file by the module's name that is no library; empty if it could not be written.
QString notALibraryIn(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("libhirari_sound.so"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write("not a library") < 0) return {};
    return path;
}
} // namespace

TEST(SoundModule, AMissingOrBrokenModuleMeansSilence) {
    QTemporaryDir dir;
    const QString broken = notALibraryIn(dir);
    ASSERT_FALSE(broken.isEmpty());
    for (const QString& path : {dir.filePath(QStringLiteral("missing.so")), broken}) {
        SoundModule module(path);
        EXPECT_EQ(module.effects(), nullptr);
        EXPECT_EQ(module.speech(), nullptr);
        DeferredSoundEffects effects(module);
        DeferredSpeech speech(module);
        effects.preload({QStringLiteral("click.wav")});
        effects.play(QStringLiteral("click.wav"));
        speech.prepare();
        speech.speakSync("\x82\xa0", 100);
    }
}

namespace {
QStringList warnings;
void recordWarning(QtMsgType, const QMessageLogContext&, const QString& message) { warnings << message; }
} // namespace

TEST(SoundModule, AMissingModuleSaysNothingAndABrokenOneSaysWhy) {
    QTemporaryDir dir;
    const QString broken = notALibraryIn(dir);
    ASSERT_FALSE(broken.isEmpty());
    struct Case {
        QString path;
        bool said;
    };
    for (const Case& c : {Case{dir.filePath(QStringLiteral("missing/libhirari_sound.so")), false}, Case{broken, true}}) {
        SCOPED_TRACE(c.path.toStdString());
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        {
            SoundModule module(c.path);
            DeferredSpeech speech(module);
            speech.prepare();
            QTest::qWait(0);
            speech.speakSync("\x82\xa0", 100);
        }
        qInstallMessageHandler(previous);
        if (c.said) {
            ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
            EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("No sound:")));
        } else {
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
        }
    }
}

// The built module, and one that is not there: both must end in callbacks run on the event loop.
static QStringList moduleAndMissingModule() {
    return {QStringLiteral(HIRARI_BUILD_DIR "/libhirari_sound.so"), QStringLiteral("/nonexistent/x.so")};
}

TEST(SoundModule, PreparingReturnsAtOnceAndFinishesOnTheEventLoop) {
    for (const QString& path : moduleAndMissingModule()) {
        SCOPED_TRACE(path.toStdString());
        SoundModule module(path);
        int ran = 0;
        module.whenLoaded([&] { ++ran; });
        module.whenLoaded([&] { ++ran; });
        EXPECT_EQ(ran, 0); // the caller's frame is not held up
        EXPECT_TRUE(QTest::qWaitFor([&] { return ran == 2; }, 5000));
        module.whenLoaded([&] { ++ran; }); // once loaded, at once
        EXPECT_EQ(ran, 3);
    }
}

TEST(SoundModule, WaitingCallbacksStillRunOnTheEventLoopWhenPlayingLoadedTheModuleFirst) {
    for (const QString& path : moduleAndMissingModule()) {
        SCOPED_TRACE(path.toStdString());
        SoundModule module(path);
        int ran = 0;
        module.whenLoaded([&] { ++ran; });
        module.effects(); // a sound played before the mapping has ended loads the module at once
        EXPECT_EQ(ran, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ran == 1; }, 5000));
    }
}
