#include "app/form1.h"

#include "platform/sound_effects.h"
#include "platform/speech.h"

#include <QCheckBox>

void TForm1::PlayEffect(const QString& name) {
    if (!CheckBoxSound->isChecked()) return;
    services.sounds.play(Folda + QStringLiteral("Data/") + name);
}

void TForm1::PrepareSound() {
    if (SoundPrepared) return;
    SoundPrepared = true;
    PreloadEffects();
    services.speech.prepare();
}

void TForm1::PreloadEffects() {
    QStringList paths;
    for (const char* name : {"click.wav", "seikai.wav", "renzokuseikai.wav", "stageclear.wav",
                             "gameclear.wav", "fuseikai.wav", "gameover.wav", "bonus.wav"})
        paths << Folda + QStringLiteral("Data/") + QLatin1String(name);
    services.sounds.preload(paths);
}

void TForm1::SpeakMondai() {
    if (!CheckBoxSound->isChecked()) return;
    if (MondaiNo < 0 || MondaiNo >= SpeakMoji.size()) return;
    const QByteArray& text = SpeakMoji[MondaiNo];
    if (text.isEmpty()) return;
    services.speech.speakSync(text, 100);
}
