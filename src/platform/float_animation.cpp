#include "platform/float_animation.h"

#include "platform/animation_clock.h"
#include "platform/control.h"

FloatAnimation::FloatAnimation(Control* parent, AnimationClock& clock, Property property)
    : QObject(parent), m_target(parent), m_clock(&clock), m_property(property) {}

FloatAnimation::~FloatAnimation() {
    if (m_clock) m_clock->remove(this);
}

float FloatAnimation::read() const {
    switch (m_property) {
    case Property::Opacity: return m_target->opacityValue();
    case Property::Width: return m_target->width();
    case Property::Height: return m_target->height();
    case Property::PositionX: return m_target->positionX();
    case Property::PositionY: return m_target->positionY();
    }
    return 0;
}

void FloatAnimation::write(float v) {
    switch (m_property) {
    case Property::Opacity: m_target->setOpacityValue(v); break;
    case Property::Width: m_target->setWidth(v); break;
    case Property::Height: m_target->setHeight(v); break;
    case Property::PositionX: m_target->setPositionX(v); break;
    case Property::PositionY: m_target->setPositionY(v); break;
    }
}

void FloatAnimation::start() {
    ++m_runNumber;
    m_from = m_startFromCurrent ? read() : m_startValue;
    m_forward = true;
    m_time = 0;
    m_delayLeft = m_delay;
    m_running = true;
    if (m_delayLeft <= 0) write(m_from);
    if (m_clock) m_clock->add(this);
}

void FloatAnimation::setEnabled(bool on) {
    if (on) {
        if (!m_running) start();
    } else {
        stop();
    }
}

void FloatAnimation::stop() {
    if (!m_running) return;
    finish(m_forward ? m_stopValue : m_from);
}

void FloatAnimation::finish(float endValue) {
    // Idle before the value is written, so that a handler reached through the write finds the
    // run already over.
    m_running = false;
    if (m_clock) m_clock->remove(this);
    write(endValue);
    emit finished(this);
}

void FloatAnimation::advance(double seconds) {
    if (const std::optional<float> v = step(seconds)) write(*v);
}

std::optional<float> FloatAnimation::advanceLooping(double seconds) {
    Q_ASSERT(m_loop);
    return step(seconds);
}

std::optional<float> FloatAnimation::step(double seconds) {
    if (!m_running) return std::nullopt;
    if (m_delayLeft > 0) {
        m_delayLeft -= seconds;
        if (m_delayLeft > 0) return std::nullopt;
        seconds = -m_delayLeft;
        m_delayLeft = 0;
    }
    const double d = m_duration > 0 ? m_duration : 0;
    m_time += seconds;
    while (m_time >= d) {
        // The current direction is complete.
        if (m_forward && m_autoReverse) {
            m_forward = false;
        } else if (m_loop) {
            m_forward = true;
        } else {
            finish(m_forward ? m_stopValue : m_from);
            return std::nullopt;
        }
        m_time -= d;
        if (d <= 0) {
            // A zero-length loop would never end a tick; hold the value it has reached.
            m_time = 0;
            break;
        }
    }
    const double t = d > 0 ? m_time / d : 1.0;
    const double a = m_forward ? m_from : m_stopValue;
    const double b = m_forward ? m_stopValue : m_from;
    return static_cast<float>(a + (b - a) * t);
}
