#pragma once
#include <QObject>

class AnimationClock;

// A single wait on the animation clock: it runs out once the clock has moved on by its length,
// so a pause keeps pace with the animations around it and tests step it by hand.
class AnimationDelay : public QObject {
    Q_OBJECT
public:
    explicit AnimationDelay(AnimationClock& clock, QObject* parent = nullptr);
    ~AnimationDelay() override;

    // Starts the wait, over again if it is under way.
    void start(double seconds);
    // Ends the wait without the signal.
    void stop();
    bool isWaiting() const { return m_waiting; }

    // Counts the waits begun so far; the clock leaves one begun during a tick alone.
    quint64 runNumber() const { return m_runNumber; }
    // Called by the animation clock.
    void advance(double seconds);
    void detachClock() { m_clock = nullptr; }

signals:
    void elapsed();

private:
    AnimationClock* m_clock;
    bool m_waiting = false;
    quint64 m_runNumber = 0;
    double m_left = 0;
};
