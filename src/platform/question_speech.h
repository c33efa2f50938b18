#pragma once
#include <QByteArray>
#include <QList>

class QAbstractButton;
class Speech;

// How the game speaks a question, for every window that speaks one: only while the sound box is
// ticked, the question's CP932 speech string (a question without one stays silent), at the
// game's one speed.
class QuestionSpeech {
public:
    static constexpr int Speed = 100;

    // `texts` holds the speech strings by question number. Without a sound box sound counts as
    // on.
    QuestionSpeech(Speech& speech, const QAbstractButton* soundSwitch, const QList<QByteArray>& texts)
        : m_speech(speech), m_soundSwitch(soundSwitch), m_texts(texts) {}

    bool soundOn() const;
    bool hasText(int number) const { return number >= 0 && number < m_texts.size(); }
    // Empty for a question that has no speech string.
    QByteArray text(int number) const { return hasText(number) ? m_texts[number] : QByteArray(); }

    void speakQuestion(int number) const { speak(text(number)); }
    // Any other CP932 text, under the same rules.
    void speak(const QByteArray& cp932Text) const;

private:
    Speech& m_speech;
    const QAbstractButton* m_soundSwitch;
    const QList<QByteArray>& m_texts;
};
