#pragma once
#include <QAudioDevice>
#include <QByteArray>
#include <QElapsedTimer>
#include <memory>

class QAudioSink;
class QIODevice;

// Plays 16-bit mono samples on the default output and waits for them without running the event
// loop, so that no timer or click of the game is handled while it plays.
class PcmOutput {
public:
    PcmOutput();
    ~PcmOutput();
    PcmOutput(const PcmOutput&) = delete;
    PcmOutput& operator=(const PcmOutput&) = delete;

    // Whether a default output device exists right now.
    static bool deviceAvailable();
    // Hands the samples to the device; false when there is none or it refuses the stream.
    bool start(const QByteArray& pcm, int sampleRate);
    // Returns when the samples have been played, or at the latest after their length plus a margin.
    void waitUntilPlayed();
    void stop();

    static constexpr int MarginMs = 1500;

private:
    void feed();

    int m_sampleRate = 0;
    QAudioDevice m_device;
    // Kept between calls: destroying a sink runs pending events, which would let the game's
    // handlers in while it waits.
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice* m_io = nullptr;
    QByteArray m_pcm;
    qint64 m_written = 0;
    QElapsedTimer m_started;
};
