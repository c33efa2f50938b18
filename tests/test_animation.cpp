/*
 * Checks property animations, one-shot delays, proportional child boxes and mouse hit-testing
 * against small controls built on the spot. Time is moved by hand: a test starts animations or
 * delays on an AnimationClock, calls advance() with a number of seconds, then reads the control
 * and counts the signals raised. Several tests act from inside a finish handler, that is in the
 * middle of the clock's walk over what is running, since starting, stopping or destroying others
 * there is the delicate part. The hit-testing tests send press events straight to a scene and see
 * which control's tag comes back. The closing test alone calls startTimer() and waits on the event
 * loop in real time.
 */
#include "platform/animation_clock.h"
#include "platform/animation_delay.h"
#include "platform/control.h"
#include "platform/float_animation.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

namespace {

// NaN equals no number, itself included, so it cannot clash with a real expectation; it has to be
// recognised with std::isnan, not with ==.
constexpr float Any = std::numeric_limits<float>::quiet_NaN();

// The defaults describe a forward run from 10 to 20 in one second, so the value t seconds in is 10
// + 10t. Cases name just the fields that differ, and designated initializers must keep the order
// of declaration here.
struct Setup {
    float initial = 0; // the property's value before the first step
    float start = 10;
    float stop = 20;
    float duration = 1;
    float delay = 0;
    bool loop = false;
    bool autoReverse = false;
    bool fromCurrent = false;
};

// The three setters are steps of their own so that a case can change a parameter between two runs
// and show that the property does not move until the next start.
enum class Do { Start, Stop, Advance, SetDuration, SetStopValue, SetDelay };

// What to do, then the whole state that must hold straight afterwards. The finish count is
// cumulative over the case, so an extra event shows up in later steps as well.
struct Step {
    Do action;
    double arg;     // seconds to advance, or the new value
    float expected; // property after the step (Any: not checked)
    bool running;
    int finishes; // finish events raised so far
};

// The steps run in order on one animation, each building on the state the previous one left.
struct Case {
    const char* name;
    Setup setup;
    std::vector<Step> steps;
};

// Runs one case on the width of a bare control, stepping time by hand.
void runCase(const Case& c) {
    // Declared before the target and the animation, and so destroyed after them; the animation
    // keeps working with both for as long as it lives.
    AnimationClock clock;
    Control target;
    target.setSize(c.setup.initial, 1);
    FloatAnimation a(&target, clock, FloatAnimation::Property::Width);
    a.setStartValue(c.setup.start);
    a.setStopValue(c.setup.stop);
    a.setDuration(c.setup.duration);
    a.setDelay(c.setup.delay);
    a.setLoop(c.setup.loop);
    a.setAutoReverse(c.setup.autoReverse);
    a.setStartFromCurrent(c.setup.fromCurrent);
    // Attached before the first step so that a finish event raised by an early stop would be
    // counted too.
    QSignalSpy finishes(&a, &FloatAnimation::finished);

    int n = 0;
    for (const Step& s : c.steps) {
        switch (s.action) {
        case Do::Start:
            a.start();
            break;
        case Do::Stop:
            a.stop();
            break;
        case Do::Advance:
            clock.advance(s.arg);
            break;
        case Do::SetDuration:
            a.setDuration(static_cast<float>(s.arg));
            break;
        case Do::SetStopValue:
            a.setStopValue(static_cast<float>(s.arg));
            break;
        case Do::SetDelay:
            a.setDelay(static_cast<float>(s.arg));
            break;
        }
        // Steps are numbered from 0 within their case, which leads from a failure message straight
        // to the row of the table.
        const std::string where = std::string(c.name) + ", step " + std::to_string(n++);
        if (!std::isnan(s.expected)) {
            EXPECT_FLOAT_EQ(target.width(), s.expected) << where;
        }
        EXPECT_EQ(a.isRunning(), s.running) << where;
        EXPECT_EQ(finishes.count(), s.finishes) << where;
        // The clock's own count has to agree with the animation: 1 while it runs, the delay
        // included, and 0 once it has ended or been stopped. This catches one that reports idle
        // but is still being walked.
        EXPECT_EQ(clock.runningCount(), a.isRunning() ? 1 : 0) << where;
    }
}

} // namespace

TEST(FloatAnimation, FollowsEveryRuleOfAPropertyAnimation) {
    // Time left over at a boundary carries on into the next phase. With a delay of 1, steps of 0.5
    // and 0.75 end 0.25 s into the run, giving 12.5. Looping with auto-reverse has a period of 2
    // s: 1000.25 s is 0.25 into a period, so 12.5; one second later it is 0.25 into the way back,
    // so 17.5; after 10000.5 more it is 0.75 into the way back, so 12.5 again.
    const Case cases[] = {
        {"starts from the start value and interpolates linearly",
         {.initial = 3},
         {{Do::Start, 0, 10, true, 0},
          {Do::Advance, 0.25, 12.5, true, 0},
          {Do::Advance, 0.5, 17.5, true, 0},
          {Do::Advance, 0.2, 19.5, true, 0}}},
        {"starts from the current value",
         {.initial = 3, .fromCurrent = true},
         {{Do::Start, 0, 3, true, 0}, {Do::Advance, 0.5, 11.5, true, 0}}},
        {"a plain run ends exactly on the stop value and raises its finish event once",
         {.start = 1, .stop = 0.2f, .duration = 3},
         {{Do::Start, 0, 1, true, 0},
          {Do::Advance, 2.99, Any, true, 0},
          {Do::Advance, 1.0 / 60, 0.2f, false, 1},
          {Do::Advance, 1, 0.2f, false, 1}}},
        {"a run ends exactly on the stop value in display-rate steps",
         {.start = 0, .stop = 705, .duration = 7},
         {{Do::Start, 0, 0, true, 0},
          {Do::Advance, 6.99, Any, true, 0},
          {Do::Advance, 0.016, 705, false, 1}}},
        {"the delay holds the property, then the run begins",
         {.initial = 3, .delay = 1},
         {{Do::Start, 0, 3, true, 0},
          {Do::Advance, 0.5, 3, true, 0},
          {Do::Advance, 0.75, 12.5, true, 0},
          {Do::Advance, 0.75, 20, false, 1}}},
        {"the delay comes before the first run only",
         {.initial = 3, .delay = 1, .loop = true},
         {{Do::Start, 0, 3, true, 0},
          {Do::Advance, 1, 10, true, 0},
          {Do::Advance, 0.5, 15, true, 0},
          {Do::Advance, 0.75, 12.5, true, 0},
          {Do::Advance, 0.75, 10, true, 0},
          {Do::Advance, 0.5, 15, true, 0}}},
        {"auto-reverse runs back over the same time and ends on the start value",
         {.autoReverse = true},
         {{Do::Start, 0, 10, true, 0},
          {Do::Advance, 1, 20, true, 0},
          {Do::Advance, 0.25, 17.5, true, 0},
          {Do::Advance, 0.75, 10, false, 1}}},
        {"loop with auto-reverse repeats forever",
         {.loop = true, .autoReverse = true},
         {{Do::Start, 0, 10, true, 0},
          {Do::Advance, 1000.25, 12.5, true, 0},
          {Do::Advance, 1, 17.5, true, 0},
          {Do::Advance, 10000.5, 12.5, true, 0}}},
        {"stop while running forward puts the stop value",
         {.loop = true, .autoReverse = true},
         {{Do::Start, 0, 10, true, 0}, {Do::Advance, 0.5, 15, true, 0}, {Do::Stop, 0, 20, false, 1}}},
        {"stop while running back puts the start value",
         {.loop = true, .autoReverse = true},
         {{Do::Start, 0, 10, true, 0}, {Do::Advance, 1.5, 15, true, 0}, {Do::Stop, 0, 10, false, 1}}},
        {"stop while running back from the current value puts the value it started from",
         {.initial = 3, .autoReverse = true, .fromCurrent = true},
         {{Do::Start, 0, 3, true, 0}, {Do::Advance, 1.5, 11.5, true, 0}, {Do::Stop, 0, 3, false, 1}}},
        {"stop during the delay counts as running forward",
         {.initial = 3, .delay = 1},
         {{Do::Start, 0, 3, true, 0}, {Do::Stop, 0, 20, false, 1}}},
        {"stop on an idle animation does nothing",
         {.initial = 3},
         {{Do::Stop, 0, 3, false, 0},
          {Do::Start, 0, 10, true, 0},
          {Do::Advance, 1, 20, false, 1},
          {Do::Stop, 0, 20, false, 1}}},
        {"duration, stop value and delay changed while idle take effect at the next start",
         {.initial = 3},
         {{Do::Start, 0, 10, true, 0},
          {Do::Advance, 1, 20, false, 1},
          {Do::SetDuration, 2, 20, false, 1},
          {Do::SetStopValue, 30, 20, false, 1},
          {Do::SetDelay, 0.5, 20, false, 1},
          {Do::Start, 0, 20, true, 1},
          {Do::Advance, 0.5, 10, true, 1},
          {Do::Advance, 1, 20, true, 1},
          {Do::Advance, 1, 30, false, 2}}},
        {"start on a running animation begins a new run without a finish event",
         {.initial = 3, .fromCurrent = true},
         {{Do::Start, 0, 3, true, 0},
          {Do::Advance, 0.5, 11.5, true, 0},
          {Do::Start, 0, 11.5, true, 0},
          {Do::Advance, 0.5, 15.75, true, 0},
          {Do::Advance, 0.5, 20, false, 1}}},
    };
    // runCase builds a new clock, control and animation for each row, so no case depends on the
    // ones before it.
    for (const Case& c : cases)
        runCase(c);
}

// The same run from 1 to 0.5 is applied to one property after another, with the matching getter
// held as a pointer to member so that a single loop can read them.
TEST(FloatAnimation, WritesEachNamedPropertyOfItsParent) {
    AnimationClock clock;
    Control target;
    target.setSize(50, 100);
    struct Row {
        FloatAnimation::Property property;
        float (Control::*read)() const;
    };
    const Row rows[] = {{FloatAnimation::Property::Opacity, &Control::opacityValue},
                        {FloatAnimation::Property::Width, &Control::width},
                        {FloatAnimation::Property::Height, &Control::height},
                        {FloatAnimation::Property::PositionX, &Control::positionX},
                        {FloatAnimation::Property::PositionY, &Control::positionY}};
    for (const Row& r : rows) {
        FloatAnimation a(&target, clock, r.property);
        // Both ends lie between 0 and 1, so the values are valid for opacity as well as for sizes
        // and positions. Halfway is 0.75, which a float holds exactly.
        a.setStartValue(1);
        a.setStopValue(0.5f);
        a.setDuration(1);
        a.start();
        clock.advance(0.5);
        EXPECT_FLOAT_EQ((target.*r.read)(), 0.75f) << static_cast<int>(r.property);
        clock.advance(0.5);
        EXPECT_FLOAT_EQ((target.*r.read)(), 0.5f) << static_cast<int>(r.property);
    }
}

// Two flight animations whose finish handlers stop each other, as the fireflies' do.
TEST(FloatAnimation, AFinishHandlerThatStopsAnotherAnimationReentersThroughStop) {
    AnimationClock clock;
    Control target;
    FloatAnimation x(&target, clock, FloatAnimation::Property::PositionX);
    FloatAnimation y(&target, clock, FloatAnimation::Property::PositionY);
    for (FloatAnimation* a : {&x, &y}) {
        a->setStartFromCurrent(true);
        a->setDuration(1);
    }
    x.setStopValue(100);
    // Overrides the one second set in the loop above, so that y is still halfway when x finishes
    // and the stop from x's handler really has something to end.
    y.setDuration(2);
    y.setStopValue(50);
    QStringList events;
    // Stopping y puts its stop value and raises its finish event before stop() returns. The
    // handler of y therefore runs in the middle of this one, and y is already at 50 on the next
    // line.
    QObject::connect(&x, &FloatAnimation::finished, [&] {
        events << "x begins";
        y.stop();
        events << QStringLiteral("x goes on, y at %1").arg(target.positionY());
    });
    // x must already count as idle when its finish event is raised. Otherwise this stop would
    // raise it again and the two handlers would call each other without end.
    QObject::connect(&y, &FloatAnimation::finished, [&] {
        events << "y";
        x.stop(); // already idle: nothing
    });
    x.start();
    y.start();
    clock.advance(1);
    // The order is the point: "y" stands between the two entries of x, which shows a nested call
    // and not a queued one.
    EXPECT_EQ(events, (QStringList{"x begins", "y", "x goes on, y at 50"}));
    EXPECT_FLOAT_EQ(target.positionX(), 100);
    EXPECT_FALSE(x.isRunning());
    EXPECT_FALSE(y.isRunning());
    EXPECT_EQ(clock.runningCount(), 0);
}

TEST(FloatAnimation, AFinishHandlerStartsANewRunThatBeginsCountingAtTheNextTick) {
    AnimationClock clock;
    Control target;
    FloatAnimation x(&target, clock, FloatAnimation::Property::PositionX);
    FloatAnimation y(&target, clock, FloatAnimation::Property::PositionY);
    x.setStartFromCurrent(true);
    y.setStartFromCurrent(true);
    x.setDuration(1);
    y.setDuration(1);
    x.setStopValue(100);
    y.setStopValue(40);
    int legs = 0;
    // A new leg back and forth, started from inside the finish event, and the other coordinate
    // restarted alongside (y comes after x in the clock's walk).
    QObject::connect(&x, &FloatAnimation::finished, [&] {
        ++legs;
        // Stopped before its position is read below: stop() puts y on its end value, so the
        // comparison with 0 sees a finished leg and picks the opposite end.
        y.stop();
        x.setStopValue(target.positionX() == 0 ? 100 : 0);
        y.setStopValue(target.positionY() == 0 ? 40 : 0);
        // Both start from the current value, so the new legs run from 100 back to 0 and from 40
        // back to 0 after the first finish, and the other way after the second.
        x.start();
        y.start();
    });
    x.start();
    y.start();

    clock.advance(1);
    EXPECT_EQ(legs, 1);
    EXPECT_TRUE(x.isRunning());
    EXPECT_TRUE(y.isRunning());
    EXPECT_FLOAT_EQ(target.positionX(), 100);
    // y was restarted while the clock was still walking. Had the rest of the walk given it this
    // tick's second, it would have run the whole new leg and stood at 0 already.
    EXPECT_FLOAT_EQ(target.positionY(), 40);

    // Half a second into the second leg, both are halfway back: 50 of 100 and 20 of 40. This holds
    // only if neither leg was credited with time from the tick that started it.
    clock.advance(0.5);
    EXPECT_FLOAT_EQ(target.positionX(), 50);
    EXPECT_FLOAT_EQ(target.positionY(), 20);
    clock.advance(0.5);
    EXPECT_EQ(legs, 2);
    EXPECT_FLOAT_EQ(target.positionX(), 0);
    EXPECT_FLOAT_EQ(target.positionY(), 0);
}

TEST(FloatAnimation, AnAnimationDestroyedByAnotherOnesFinishIsNotAdvanced) {
    AnimationClock clock;
    Control target;
    FloatAnimation first(&target, clock, FloatAnimation::Property::Width);
    auto second = std::make_unique<FloatAnimation>(&target, clock, FloatAnimation::Property::Height);
    first.setDuration(1);
    second->setDuration(5);
    // A looping run does not end by itself, so a running count of 0 at the end can come only from
    // its destruction taking it off the clock.
    second->setLoop(true);
    // Runs inside the clock's walk, while the second animation is still registered. Its destructor
    // must take it out of that walk, or the clock would go on to advance freed memory.
    QObject::connect(&first, &FloatAnimation::finished, [&] { second.reset(); });
    first.start();
    second->start();
    clock.advance(1);
    EXPECT_EQ(clock.runningCount(), 0);
}

// A finish handler that opens a box ticks the clock again from the box's event loop; an
// animation destroyed in that inner tick must be skipped by the outer one as well.
TEST(FloatAnimation, AnAnimationDestroyedInATickWithinATickIsNotAdvancedByEither) {
    AnimationClock clock;
    Control target;
    FloatAnimation first(&target, clock, FloatAnimation::Property::Width);
    FloatAnimation instant(&target, clock, FloatAnimation::Property::Opacity);
    auto doomed = std::make_unique<FloatAnimation>(&target, clock, FloatAnimation::Property::Height);
    first.setDuration(1);
    // With no duration it can finish in a tick that brings no time at all, which is what the inner
    // advance(0) is.
    instant.setDuration(0);
    doomed->setDuration(5);
    doomed->setLoop(true);
    // Calls advance() while the outer advance() is still on the stack, so two walks over the same
    // set of running animations are open at once.
    QObject::connect(&first, &FloatAnimation::finished, [&] {
        instant.start();
        clock.advance(0);
    });
    // Destroys the animation during the inner walk; the outer walk, begun earlier, may still have
    // it ahead.
    QObject::connect(&instant, &FloatAnimation::finished, [&] { doomed.reset(); });
    first.start();
    doomed->start();
    clock.advance(1);
    EXPECT_FALSE(doomed);
    EXPECT_EQ(clock.runningCount(), 0);
}

// A breathing control's width and height move on one clock; a twin has each on a clock of its
// own, so nothing can join their writes. Both must show the same size after every tick, while
// the breathing one is resized, and lays out its children, once per tick.
TEST(FloatAnimation, WidthAndHeightBreathingTogetherResizeOncePerTickToTheSameValues) {
    // The rows cover width and height in step, drifting apart through different periods, and one
    // of them waiting while the other already moves. The last one also turns auto-reverse off, so
    // the values jump back to the start at each new loop.
    struct Row {
        const char* name;
        float widthDuration, heightDuration, widthDelay, heightDelay;
        bool reverse;
    };
    const Row rows[] = {{"in step", 3, 3, 0, 0, true},
                        {"different periods", 3, 5, 0, 0, true},
                        {"width waits", 2, 2, 0.5f, 0, true},
                        {"height waits", 2, 2, 0, 0.5f, false}};
    for (const Row& r : rows) {
        // The first clock drives both dimensions of the breathing control. The other two drive one
        // dimension of the twin each.
        AnimationClock clock, widthClock, heightClock;
        Control breathing, twin;
        for (Control* c : {&breathing, &twin}) c->setSize(50, 100);
        auto* child = new Control(&breathing);
        child->setBounds(2, 4, 30, 40);
        // The box fixes the shares that must hold at every size: 30 of 50 is 0.6 of the width, and
        // 40 of 100 is 0.4 of the height.
        child->setProportional(true);
        int resizes = 0;
        QObject::connect(&breathing, &Control::resized, [&] { ++resizes; });
        // Loops, with the reversal taken from the row; both controls get their animations from
        // here, so the clocks are the one thing that differs between them.
        auto make = [&](Control& c, AnimationClock& k, FloatAnimation::Property p, float from, float to,
                        float duration, float delay) {
            auto* a = new FloatAnimation(&c, k, p);
            a->setStartValue(from);
            a->setStopValue(to);
            a->setDuration(duration);
            a->setDelay(delay);
            a->setLoop(true);
            a->setAutoReverse(r.reverse);
            return a;
        };
        FloatAnimation* w = make(breathing, clock, FloatAnimation::Property::Width, 50, 25, r.widthDuration, r.widthDelay);
        FloatAnimation* h =
            make(breathing, clock, FloatAnimation::Property::Height, 100, 50, r.heightDuration, r.heightDelay);
        FloatAnimation* tw =
            make(twin, widthClock, FloatAnimation::Property::Width, 50, 25, r.widthDuration, r.widthDelay);
        FloatAnimation* th =
            make(twin, heightClock, FloatAnimation::Property::Height, 100, 50, r.heightDuration, r.heightDelay);
        // Started before a clock moves, so the twin's animations have the same elapsed time as the
        // breathing control's in every tick.
        for (FloatAnimation* a : {w, h, tw, th}) a->start();
        // 600 ticks of 1/60 s make 10 s: a full cycle of the slowest row, whose height takes 5 s
        // each way.
        for (int tick = 1; tick <= 600; ++tick) {
            // Reset per tick, so the check below counts the resizes of this tick alone.
            resizes = 0;
            clock.advance(1.0 / 60);
            widthClock.advance(1.0 / 60);
            heightClock.advance(1.0 / 60);
            const std::string where = std::string(r.name) + ", tick " + std::to_string(tick);
            // Exact equality on purpose: joining the two writes must not change the arithmetic,
            // not even in the last bit.
            ASSERT_EQ(breathing.width(), twin.width()) << where;
            ASSERT_EQ(breathing.height(), twin.height()) << where;
            // At most one, not exactly one, which leaves room for a tick in which the size stays
            // as it was.
            ASSERT_LE(resizes, 1) << where;
            ASSERT_FLOAT_EQ(child->width(), breathing.width() * 0.6f) << where;
            ASSERT_FLOAT_EQ(child->height(), breathing.height() * 0.4f) << where;
        }
    }
}

// The row with 90 ticks of 1/60 s reaches 1.5 s only to within rounding, yet the ninetieth tick
// must be the one that ends it. With ticks of 0.4 the third stands at 1.2 and the fourth, at 1.6,
// overshoots and still counts once.
TEST(AnimationDelay, RunsOutOnceOnTheTickThatReachesItsLength) {
    struct Case {
        const char* name;
        double tick;    // seconds per advance()
        int ticksToEnd; // the advance() on which the 1.5 s run out
    };
    const Case cases[] = {
        {"display rate", 1.0 / 60, 90},
        {"one step of the whole length", 1.5, 1},
        {"late ticks that overshoot", 0.4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationClock clock;
        AnimationDelay delay(clock);
        int elapsed = 0;
        QObject::connect(&delay, &AnimationDelay::elapsed, [&] { ++elapsed; });
        delay.start(1.5);
        // Stops one tick short of the end, so that the checks see the delay still waiting right
        // before it runs out.
        for (int i = 1; i < c.ticksToEnd; ++i)
            clock.advance(c.tick);
        EXPECT_EQ(elapsed, 0);
        EXPECT_TRUE(delay.isWaiting());
        clock.advance(c.tick);
        EXPECT_EQ(elapsed, 1);
        EXPECT_FALSE(delay.isWaiting());
        // Long past the end: a delay does not repeat, so the count must stay at 1.
        clock.advance(5);
        EXPECT_EQ(elapsed, 1);
    }
}

TEST(AnimationDelay, StartedAgainCountsFromTheStartAndStoppedSaysNothing) {
    AnimationClock clock;
    AnimationDelay delay(clock);
    int elapsed = 0;
    QObject::connect(&delay, &AnimationDelay::elapsed, [&] { ++elapsed; });
    delay.start(1);
    clock.advance(0.75);
    // Starting again discards the 0.75 s already waited. After the next 0.75 s, 1.5 s have passed
    // in all but just 0.75 of the new wait, so nothing is raised until 0.25 more.
    delay.start(1);
    clock.advance(0.75);
    EXPECT_EQ(elapsed, 0);
    clock.advance(0.25);
    EXPECT_EQ(elapsed, 1);

    delay.start(1);
    clock.advance(0.5);
    // Half the wait is done; the full second that follows would have run it out, so the unchanged
    // count shows that stopping cancels it silently.
    delay.stop();
    clock.advance(1);
    EXPECT_EQ(elapsed, 1);
    EXPECT_FALSE(delay.isWaiting());
}

TEST(AnimationDelay, OneStartedOrDestroyedByAFinishHandlerIsLeftAloneInThatTick) {
    AnimationClock clock;
    Control target;
    FloatAnimation fade(&target, clock, FloatAnimation::Property::Opacity);
    fade.setDuration(1);
    AnimationDelay started(clock);
    auto destroyed = std::make_unique<AnimationDelay>(clock);
    int elapsed = 0;
    QObject::connect(&started, &AnimationDelay::elapsed, [&] { ++elapsed; });
    // The tick is 1 s long, more than the 0.5 s asked for here, so a delay that counted the
    // current tick would run out at once.
    QObject::connect(&fade, &FloatAnimation::finished, [&] {
        started.start(0.5);
        destroyed.reset();
    });
    // As long as the fade, so it is due in the very tick that destroys it; the clock must not
    // reach for it after the handler.
    destroyed->start(1);
    fade.start();
    clock.advance(1); // the animations come first in a tick
    EXPECT_EQ(elapsed, 0) << "begun during the tick, it counts from the next";
    EXPECT_EQ(destroyed, nullptr);
    clock.advance(0.5);
    EXPECT_EQ(elapsed, 1);
}

TEST(ProportionalLayout, TheLetterBoxKeepsItsShareOfTheLightWithoutDrift) {
    AnimationClock clock;
    Control light;
    light.setBounds(0, 50, 50, 50);
    Control letter(&light);
    letter.setBounds(10, 5, 30, 40);
    letter.setProportional(true);

    // Halving the light halves the letter's box in position as well as in size: 10, 5, 30, 40
    // becomes 5, 2.5, 15, 20.
    light.setSize(25, 25);
    EXPECT_FLOAT_EQ(letter.positionX(), 5);
    EXPECT_FLOAT_EQ(letter.positionY(), 2.5f);
    EXPECT_FLOAT_EQ(letter.width(), 15);
    EXPECT_FLOAT_EQ(letter.height(), 20);

    // Many breathing cycles in uneven frame steps.
    FloatAnimation w(&light, clock, FloatAnimation::Property::Width);
    FloatAnimation h(&light, clock, FloatAnimation::Property::Height);
    for (FloatAnimation* a : {&w, &h}) {
        a->setStartValue(50);
        a->setStopValue(25);
        a->setDuration(3);
        a->setLoop(true);
        a->setAutoReverse(true);
        a->start();
    }
    // The steps cycle through 0.013, 0.020 and 0.027 s, about 400 s in all or some 66 cycles of 6
    // s. If each resize scaled the box left by the previous one, rounding errors would pile up
    // over these ticks.
    for (int i = 0; i < 20000; ++i)
        clock.advance(0.013 + 0.007 * (i % 3));
    // stop() puts an end value that depends on the direction at that moment, and an animation left
    // running would move the size again. Hence both are stopped first and the size is then set by
    // hand.
    w.stop();
    h.stop();
    light.setSize(25, 25);
    EXPECT_FLOAT_EQ(letter.positionX(), 5);
    EXPECT_FLOAT_EQ(letter.positionY(), 2.5f);
    EXPECT_FLOAT_EQ(letter.width(), 15);
    EXPECT_FLOAT_EQ(letter.height(), 20);
    // Back at the original size, the letter must have its original box again.
    light.setSize(50, 50);
    EXPECT_FLOAT_EQ(letter.positionX(), 10);
    EXPECT_FLOAT_EQ(letter.positionY(), 5);
    EXPECT_FLOAT_EQ(letter.width(), 30);
    EXPECT_FLOAT_EQ(letter.height(), 40);
}

TEST(ProportionalLayout, AChildWithoutItKeepsItsOwnBox) {
    Control parent;
    parent.setSize(50, 50);
    Control child(&parent);
    child.setBounds(10, 5, 30, 40);
    parent.setSize(25, 25);
    // The bounding rectangle is in the child's own coordinates and so starts at 0, 0; the place
    // within the parent is checked separately.
    EXPECT_EQ(child.boundingRect(), QRectF(0, 0, 30, 40));
    EXPECT_FLOAT_EQ(child.positionX(), 10);
}

namespace {

// Presses the left button at a scene point; returns the tags of the controls that got the press.
std::vector<int> pressAt(QGraphicsScene& scene, QPointF at) {
    std::vector<int> got;
    QObject listening; // its end ends the connections
    // Connects to the controls present at this moment, those of child items included; other kinds
    // of item are skipped by the cast.
    for (QGraphicsItem* item : scene.items()) {
        if (auto* c = dynamic_cast<Control*>(item)) {
            QObject::connect(c, &Control::mousePressed, &listening,
                             [&got](Control* sender) { got.push_back(sender->tag()); });
        }
    }
    // sendEvent() delivers before it returns, so the list is filled by the time the function ends
    // and no event loop is needed.
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setScenePos(at);
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    QCoreApplication::sendEvent(&scene, &press);
    // Ends the press with no button held, so the scene lets go of the item that grabbed the mouse.
    // Without it the next press in the same scene could go to that item and not to what lies under
    // the point.
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setScenePos(at);
    release.setButton(Qt::LeftButton);
    QCoreApplication::sendEvent(&scene, &release);
    return got;
}

// A whole-window control (tag 100) that takes presses, and above it a firefly-sized frame
// (tag 7) that takes them too.
struct PressScene {
    // The scene takes ownership of the items added to it, so the two raw pointers stay valid as
    // long as this object does and are not deleted here.
    QGraphicsScene scene{0, 0, 755, 600};
    Control* below = new Control();
    Control* frame = new Control();
    PressScene() {
        scene.addItem(below);
        below->setBounds(0, 0, 755, 600);
        below->setTag(100);
        below->setHitTest(true);
        // Added second: siblings with equal z values stack in the order of insertion, which puts
        // the frame on top.
        scene.addItem(frame);
        frame->setBounds(200, 100, 50, 100);
        frame->setTag(7);
        frame->setHitTest(true);
    }
};

} // namespace

TEST(HitTesting, APressReachesTheTopmostControlThatTakesItThroughChildrenThatDoNot) {
    PressScene p;
    QGraphicsScene& scene = p.scene;
    Control* frame = p.frame;
    auto* body = new Control(frame);
    body->setBounds(0, 0, 50, 50);
    // Negative tags tell the children apart from the frame, so a press taken by one of them would
    // show in the result.
    body->setTag(-1);
    auto* light = new Control(frame);
    light->setBounds(0, 50, 50, 50);
    light->setTag(-2);

    struct Row {
        const char* what;
        QPointF at;
        std::vector<int> tags;
    };
    const Row rows[] = {
        {"on the body", {225, 120}, {7}},
        {"on the light", {210, 190}, {7}},
        {"beside the frame", {260, 120}, {100}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(pressAt(scene, r.at), r.tags) << r.what;

    // The frame's current bounds decide: shrunk, its old lower part no longer takes presses.
    frame->setSize(25, 50);
    // The frame now covers x 200 to 225 and y 100 to 150. The second point still lies on the
    // light, which keeps its place below the shrunken frame, but a child that takes no presses
    // does not extend its parent's area. The third is beyond the new right edge.
    EXPECT_EQ(pressAt(scene, {210, 140}), std::vector<int>{7});
    EXPECT_EQ(pressAt(scene, {210, 170}), std::vector<int>{100});
    EXPECT_EQ(pressAt(scene, {240, 120}), std::vector<int>{100});

    // With hit-testing off, or hidden, presses go to what lies below.
    frame->setHitTest(false);
    EXPECT_EQ(pressAt(scene, {210, 120}), std::vector<int>{100});
    frame->setHitTest(true);
    frame->setVisible(false);
    EXPECT_EQ(pressAt(scene, {210, 120}), std::vector<int>{100});
    frame->setVisible(true);
    // Fading is not hiding: at an opacity of 0.2 the frame still takes the press.
    frame->setOpacityValue(0.2f);
    EXPECT_EQ(pressAt(scene, {210, 120}), std::vector<int>{7});
}

TEST(HitTesting, AControlMovedAndFadedWhileHiddenIsFoundWhereItIsOnceShown) {
    AnimationClock clock;
    PressScene p;
    QGraphicsScene& scene = p.scene;
    Control* frame = p.frame;
    auto* light = new Control(frame);
    light->setBounds(0, 50, 50, 50);
    frame->setVisible(false);

    // It flies and pulses on while hidden; what it reports stays exact all the way.
    FloatAnimation x(frame, clock, FloatAnimation::Property::PositionX);
    x.setStartFromCurrent(true);
    x.setStopValue(600);
    x.setDuration(2);
    FloatAnimation pulse(frame, clock, FloatAnimation::Property::Opacity);
    pulse.setStartValue(1);
    pulse.setStopValue(0.2f);
    pulse.setDuration(1);
    x.start();
    pulse.start();
    clock.advance(0.5);
    // A quarter of the way from 200 to 600 is 300, and half of the fade from 1 to 0.2 is 0.6.
    // After 1.25 s the flight is at 450, while the one-second fade has ended on 0.2.
    EXPECT_FLOAT_EQ(frame->positionX(), 300);
    EXPECT_FLOAT_EQ(frame->opacityValue(), 0.6f);
    clock.advance(0.75);
    EXPECT_FLOAT_EQ(frame->positionX(), 450);
    EXPECT_FLOAT_EQ(frame->opacityValue(), 0.2f);
    EXPECT_EQ(pressAt(scene, {460, 120}), std::vector<int>{100});

    frame->setVisible(true);
    // pos() and opacity() are the graphics item's own state, looked at once it is shown, whereas
    // positionX() and opacityValue() had to be right while it was hidden. The light's scene
    // position shows that children came along.
    EXPECT_EQ(frame->pos(), QPointF(450, 100));
    EXPECT_DOUBLE_EQ(frame->opacity(), 0.2f);
    EXPECT_EQ(light->scenePos(), QPointF(450, 150));
    EXPECT_EQ(pressAt(scene, {460, 120}), std::vector<int>{7});
    // The place it left before the flight must no longer catch presses.
    EXPECT_EQ(pressAt(scene, {210, 120}), std::vector<int>{100});

    // Shown, it follows at once again.
    clock.advance(0.25);
    EXPECT_EQ(frame->pos(), QPointF(500, 100));
}

// A still stage costs no wake-ups: with nothing to advance the clock's timer stops, and the
// next animation or wait starts it again. Waits are bounded generously and never measured.
TEST(AnimationClock, SleepsWithNothingToAdvanceAndWakesForTheNextAnimationOrWait) {
    AnimationClock clock;
    Control target;
    clock.startTimer();
    // Runs the event loop until the condition holds or five seconds are over. It is an ASSERT
    // because the wake-up checks below mean nothing if the clock never slept.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clock.isTicking(); }, 5000)) << "asleep with nothing running";

    FloatAnimation fade(&target, clock, FloatAnimation::Property::Opacity);
    fade.setStartValue(1);
    fade.setStopValue(0.5f);
    fade.setDuration(0.05f);
    QSignalSpy finished(&fade, &FloatAnimation::finished);
    // start() alone has to wake the clock: startTimer() is not called again, and the check follows
    // before the event loop has run.
    fade.start();
    EXPECT_TRUE(clock.isTicking());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 5000));
    EXPECT_FLOAT_EQ(target.opacityValue(), 0.5f);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clock.isTicking(); }, 5000)) << "asleep once it ended";

    AnimationDelay wait(clock);
    QSignalSpy elapsed(&wait, &AnimationDelay::elapsed);
    // A delay counts as something to advance just as an animation does, so it must wake the
    // sleeping clock and let it sleep again afterwards.
    wait.start(0.05);
    EXPECT_TRUE(clock.isTicking());
    ASSERT_TRUE(QTest::qWaitFor([&] { return elapsed.count() == 1; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !clock.isTicking(); }, 5000));
}
