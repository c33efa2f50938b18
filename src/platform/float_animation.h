#pragma once
#include <QObject>
#include <optional>

class AnimationClock;
class Control;

// Animates one float property of its parent control, linearly.
//  - start() runs from the start value (or the current value) to the stop value over duration
//    seconds, after delay seconds on the first run only.
//  - Auto-reverse runs back over the same time; loop repeats forever.
//  - A run that neither loops nor reverses ends exactly on the stop value and raises the finish event.
//  - stop() on a running animation puts the property at the end of the direction it was running,
//    ends the run and raises the finish event before returning; on an idle animation it does nothing.
//  - start() on a running animation begins a new run without a finish event: the old run did not
//    reach an end, and a jump to its stop value would undo a place set just before.
class FloatAnimation : public QObject {
    Q_OBJECT
public:
    enum class Property { Opacity, Width, Height, PositionX, PositionY };

    FloatAnimation(Control* parent, AnimationClock& clock, Property property);
    ~FloatAnimation() override;

    Property property() const { return m_property; }
    Control* target() const { return m_target; }

    float startValue() const { return m_startValue; }
    void setStartValue(float v) { m_startValue = v; }
    float stopValue() const { return m_stopValue; }
    void setStopValue(float v) { m_stopValue = v; }
    float duration() const { return m_duration; }
    void setDuration(float seconds) { m_duration = seconds; }
    float delay() const { return m_delay; }
    void setDelay(float seconds) { m_delay = seconds; }
    bool loop() const { return m_loop; }
    void setLoop(bool on) { m_loop = on; }
    bool autoReverse() const { return m_autoReverse; }
    void setAutoReverse(bool on) { m_autoReverse = on; }
    bool startFromCurrent() const { return m_startFromCurrent; }
    void setStartFromCurrent(bool on) { m_startFromCurrent = on; }
    int tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }

    void start();
    void stop();
    // Switching an animation off stops it.
    void setEnabled(bool on);
    bool isRunning() const { return m_running; }
    // True while the current run goes from the start value towards the stop value.
    bool isForward() const { return m_forward; }

    // Counts the runs begun so far; the clock uses it to leave a run begun during a tick alone.
    quint64 runNumber() const { return m_runNumber; }

    // Called by the animation clock.
    void advance(double seconds);
    // Moves a looping run on without writing: the value it has reached, or nothing while it waits
    // out its delay. Only for a run that loops, which never ends within a tick.
    std::optional<float> advanceLooping(double seconds);
    void detachClock() { m_clock = nullptr; }

signals:
    // The end of a run, also when stop() ends it: then before stop() returns, so receivers must
    // be connected directly (the default within one thread).
    void finished(FloatAnimation* sender);

private:
    float read() const;
    // Moves the run on and returns the value to write; nothing when it waits or has just ended.
    std::optional<float> step(double seconds);
    void write(float v);
    void finish(float endValue);

    Control* m_target;
    AnimationClock* m_clock;
    Property m_property;
    float m_startValue = 0;
    float m_stopValue = 0;
    float m_duration = 0.2f;
    float m_delay = 0;
    bool m_loop = false;
    bool m_autoReverse = false;
    bool m_startFromCurrent = false;
    int m_tag = 0;

    bool m_running = false;
    quint64 m_runNumber = 0;
    bool m_forward = true;
    double m_delayLeft = 0;
    double m_time = 0; // seconds into the current direction
    float m_from = 0;  // value the current run started from
};
