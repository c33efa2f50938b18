#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <vector>

class AnimationDelay;
class FloatAnimation;

// Advances every running animation. The game drives it from a timer at display rate;
// tests leave the timer off and step time by hand with advance().
class AnimationClock : public QObject {
    Q_OBJECT
public:
    explicit AnimationClock(QObject* parent = nullptr);
    ~AnimationClock() override;

    // Starts the display-rate timer: 60 ticks a second while anything runs or waits. With
    // nothing to advance it sleeps, and the next animation or wait wakes it.
    void startTimer();
    bool isTicking() const { return m_timer.isActive(); }
    void advance(double seconds);

    void add(FloatAnimation* a);
    void remove(FloatAnimation* a);
    int runningCount() const { return static_cast<int>(m_running.size()); }

    // The waits under way; each runs out in the tick that reaches its end.
    void addDelay(AnimationDelay* d);
    void removeDelay(AnimationDelay* d);

private:
    void tick();
    // Waits for the next sixtieth of a second; a late tick skips the frames it missed.
    void scheduleNextTick();
    // The timer was started and sleeps: the first tick after waking counts from now.
    void wake();

    // The animations due in one call of advance(), with the run each was in when it began.
    using Walk = std::vector<std::pair<FloatAnimation*, quint64>>;

    std::vector<FloatAnimation*> m_running;
    std::vector<Walk*> m_walks; // the advance() calls under way, innermost last
    std::vector<AnimationDelay*> m_delays;
    QTimer m_timer;
    QElapsedTimer m_elapsed;
    qint64 m_lastNs = 0;
    qint64 m_frame = 0; // ticks are due at m_frame / 60 seconds after the start
    bool m_driven = false; // startTimer() was called
};
