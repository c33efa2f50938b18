#include "platform/animation_clock.h"

#include "platform/animation_delay.h"
#include "platform/control.h"
#include "platform/float_animation.h"

#include <QScopeGuard>
#include <algorithm>

AnimationClock::AnimationClock(QObject* parent) : QObject(parent) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &AnimationClock::tick);
}

AnimationClock::~AnimationClock() {
    for (FloatAnimation* a : m_running) a->detachClock();
    for (AnimationDelay* d : m_delays)
        d->detachClock();
}

void AnimationClock::startTimer() {
    m_elapsed.start();
    m_lastNs = 0;
    m_frame = 0;
    m_driven = true;
    scheduleNextTick();
}

void AnimationClock::tick() {
    const qint64 now = m_elapsed.nsecsElapsed();
    const double dt = static_cast<double>(now - m_lastNs) / 1e9;
    m_lastNs = now;
    advance(dt);
    // A still stage costs no wake-ups.
    if (m_running.empty() && m_delays.empty()) return;
    scheduleNextTick();
}

void AnimationClock::wake() {
    // Within a tick the tick itself schedules the next one.
    if (!m_driven || m_timer.isActive() || !m_walks.empty()) return;
    m_lastNs = m_elapsed.nsecsElapsed();
    scheduleNextTick();
}

void AnimationClock::scheduleNextTick() {
    constexpr qint64 Rate = 60;
    constexpr qint64 Second = 1'000'000'000;
    const qint64 now = m_elapsed.nsecsElapsed();
    m_frame = std::max(m_frame + 1, now * Rate / Second + 1);
    const qint64 due = m_frame * Second / Rate;
    m_timer.start(static_cast<int>((due - now + 999'999) / 1'000'000));
}

void AnimationClock::advance(double seconds) {
    // Finish handlers start, stop and destroy animations while we walk; walk a copy and skip the
    // ones that stopped meanwhile. A run begun during this tick starts counting at the next one.
    // A handler may open a box whose event loop ticks the clock again, so walks nest.
    Walk snapshot;
    snapshot.reserve(m_running.size());
    for (FloatAnimation* a : m_running) snapshot.emplace_back(a, a->runNumber());
    // The waits are taken at the same moment: one begun by a handler during this tick starts
    // counting at the next. A handler may destroy one.
    std::vector<std::pair<QPointer<AnimationDelay>, quint64>> waits;
    waits.reserve(m_delays.size());
    for (AnimationDelay* d : m_delays)
        waits.emplace_back(d, d->runNumber());
    m_walks.push_back(&snapshot);
    const auto done = qScopeGuard([this] { m_walks.pop_back(); });
    // Running means listed here: a stopped run is no longer due, nor one started anew, nor one
    // that remove() has struck out of the walk.
    auto stillDue = [](FloatAnimation* a, quint64 run) {
        return a && a->runNumber() == run && a->isRunning();
    };
    for (size_t i = 0; i < snapshot.size(); ++i) {
        const auto [a, run] = snapshot[i];
        if (!stillDue(a, run)) continue;
        if (i + 1 < snapshot.size()) {
            const auto [b, bRun] = snapshot[i + 1];
            // A breathing control's width and height, started one after the other: looping runs
            // raise no event within a tick, so writing both at once leaves the same values, and
            // the control lays out its children once instead of twice.
            if (stillDue(b, bRun) && a->property() == FloatAnimation::Property::Width &&
                b->property() == FloatAnimation::Property::Height && a->target() == b->target() &&
                a->loop() && b->loop()) {
                const std::optional<float> w = a->advanceLooping(seconds);
                const std::optional<float> h = b->advanceLooping(seconds);
                Control* c = a->target();
                if (w || h) c->setSize(w.value_or(c->width()), h.value_or(c->height()));
                ++i;
                continue;
            }
        }
        a->advance(seconds);
    }
    // After the animations, so that a wait's end sees the frame it ends on.
    for (const auto& [d, run] : waits) {
        if (d && d->runNumber() == run && d->isWaiting()) d->advance(seconds);
    }
}

void AnimationClock::add(FloatAnimation* a) {
    if (std::find(m_running.begin(), m_running.end(), a) == m_running.end()) m_running.push_back(a);
    wake();
}

void AnimationClock::remove(FloatAnimation* a) {
    std::erase(m_running, a);
    // The animation may be about to be destroyed: no walk may read it again.
    for (Walk* walk : m_walks) {
        for (auto& [animation, run] : *walk) {
            if (animation == a) animation = nullptr;
        }
    }
}

void AnimationClock::addDelay(AnimationDelay* d) {
    if (std::find(m_delays.begin(), m_delays.end(), d) == m_delays.end()) m_delays.push_back(d);
    wake();
}

void AnimationClock::removeDelay(AnimationDelay* d) {
    std::erase(m_delays, d);
}
