#include "platform/animation_delay.h"

#include "platform/animation_clock.h"

namespace {
// Frame lengths added up fall short of a round length by rounding alone.
constexpr double Tolerance = 1e-6;
} // namespace

AnimationDelay::AnimationDelay(AnimationClock& clock, QObject* parent) : QObject(parent), m_clock(&clock) {}

AnimationDelay::~AnimationDelay() {
    if (m_clock) m_clock->removeDelay(this);
}

void AnimationDelay::start(double seconds) {
    ++m_runNumber;
    m_left = seconds;
    m_waiting = true;
    if (m_clock) m_clock->addDelay(this);
}

void AnimationDelay::stop() {
    m_waiting = false;
    if (m_clock) m_clock->removeDelay(this);
}

void AnimationDelay::advance(double seconds) {
    if (!m_waiting) return;
    m_left -= seconds;
    if (m_left > Tolerance) return;
    // Over before the signal, so that a receiver may start it again.
    stop();
    emit elapsed();
}
