/*
 * Builds effect paths for the sound service and hands questions to speech; preloading and playing
 * share one path builder, so both name the same file, but only playing consults the checkbox.
 */
#include "app/form1.h"

#include "platform/question_speech.h"
#include "play/play_controller.h"
#include "platform/sound_effects.h"
#include "platform/speech.h"

#include <QCheckBox>

namespace {
QString effectPath(const QString& folda, SoundEffect effect) {
    const std::string_view name = soundEffectFile(effect);
    return folda + QStringLiteral("Data/") + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}
} // namespace

void TForm1::PlayEffect(SoundEffect effect) {
    if (!CheckBoxSound->isChecked()) return;
    services.sounds.play(effectPath(Folda, effect));
}

void TForm1::PrepareSound() {
    if (SoundPrepared) return;
    // Set before the loading, so a call arriving while this one is at work returns at once.
    SoundPrepared = true;
    PreloadEffects();
    services.speech.prepare();
}

void TForm1::PreloadEffects() {
    QStringList paths;
    for (const SoundEffectFile& f : SoundEffectFiles)
        paths << effectPath(Folda, f.effect);
    services.sounds.preload(paths);
}

void TForm1::SpeakMondai() {
    speakQuestion(Play->Round.MondaiNo);
}

void TForm1::speakQuestion(int32_t mondaiNo) {
    QuestionSpeech(services.speech, CheckBoxSound, Catalogue.SpeakMoji).speakQuestion(mondaiNo);
}
