#include "platform/question_speech.h"

#include "platform/speech.h"

#include <QAbstractButton>

bool QuestionSpeech::soundOn() const {
    return !m_soundSwitch || m_soundSwitch->isChecked();
}

void QuestionSpeech::speak(const QByteArray& cp932Text) const {
    if (!soundOn() || cp932Text.isEmpty()) return;
    m_speech.speakSync(cp932Text, Speed);
}
