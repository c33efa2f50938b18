#include "sound/pcm_output.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QThread>
#include <algorithm>

PcmOutput::PcmOutput() = default;

PcmOutput::~PcmOutput() {
    stop();
}

bool PcmOutput::deviceAvailable() {
    return !QMediaDevices::defaultAudioOutput().isNull();
}

bool PcmOutput::start(const QByteArray& pcm, int sampleRate) {
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || pcm.isEmpty() || sampleRate <= 0) return false;
    if (!m_sink || device.id() != m_device.id() || sampleRate != m_sampleRate) {
        // A sink of a device that went away is deleted later, outside this call.
        if (m_sink) m_sink.release()->deleteLater();
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        m_sink = std::make_unique<QAudioSink>(device, format);
        m_device = device;
        m_sampleRate = sampleRate;
    }
    // Asked for again on every start: Qt otherwise reuses the smaller buffer PulseAudio granted
    // last time, and it shrinks a little with each start.
    m_sink->setBufferSize(m_sampleRate * 2 / 10);
    m_io = m_sink->start();
    if (!m_io || m_sink->error() != QAudio::NoError) {
        stop();
        return false;
    }
    m_pcm = pcm;
    m_written = 0;
    m_started.start();
    feed();
    return m_written > 0;
}

void PcmOutput::feed() {
    if (!m_io || m_written >= m_pcm.size()) return;
    const qint64 n = m_io->write(m_pcm.constData() + m_written, m_pcm.size() - m_written);
    if (n > 0) m_written += n;
}

void PcmOutput::waitUntilPlayed() {
    if (!m_io) return;
    const qint64 lengthUs = qint64(m_pcm.size() / 2) * 1000000 / m_sampleRate;
    const qint64 deadlineMs = lengthUs / 1000 + MarginMs;
    while (m_started.elapsed() < deadlineMs) {
        feed();
        const QAudio::State state = m_sink->state();
        if (state == QAudio::StoppedState) break; // the server went away
        if (m_written >= m_pcm.size() && (state == QAudio::IdleState || m_sink->processedUSecs() >= lengthUs))
            break;
        QThread::msleep(5);
    }
    stop();
}

void PcmOutput::stop() {
    if (m_sink) m_sink->stop();
    m_io = nullptr;
    m_pcm.clear();
    m_written = 0;
}
