#pragma once
#include <QByteArray>

// Speaks a CP932 speech string and returns when it has been played.
// Without an engine, a voice or an audio device it returns at once, silently.
class Speech {
public:
    virtual ~Speech() = default;
    virtual void speakSync(const QByteArray& cp932Text, int speed) = 0;
    // Starts loading what speaking needs, so that the first speech finds it ready; returns at once.
    virtual void prepare() {}
    // 0 (silent) to 100 (full): how loud the next speech is; one already speaking is left as it is.
    virtual void setVolume(int volume) = 0;
};
