#include "app/form1.h"

#include "platform/sound_effects.h"
#include "platform/speech.h"

#include <QCheckBox>

void TForm1::PlayEffect(const QString& name) {
    if (!CheckBoxSound->isChecked()) return;
    services.sounds.play(Folda + QStringLiteral("Data/") + name);
}

void TForm1::SpeakMondai() {
    if (!CheckBoxSound->isChecked()) return;
    if (MondaiNo < 0 || MondaiNo >= SpeakMoji.size()) return;
    const QByteArray& text = SpeakMoji[MondaiNo];
    if (text.isEmpty()) return;
    services.speech.speakSync(text, 100);
}
