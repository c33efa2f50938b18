// Work off the UI thread: the result comes back to the thread that started it, by waiting or by a
// notice on the event loop, and no work outlives its task.
#include "platform/background_task.h"

#include <QObject>
#include <QString>
#include <QTest>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

// The gate holds the work back until the checks on a running task are done; the sleep after it
// then makes take() meet work that is still going on.
TEST(BackgroundTask, RunsTheWorkOnAnotherThreadAndTakeWaitsForItsResult) {
    std::promise<void> gate;
    std::thread::id ranOn;
    BackgroundTask<QString> task;
    // share() gives a future that can be copied, so the closure can be copied too. ranOn is
    // declared before the task and read only after take(), when the work has finished writing it.
    task.start([opened = gate.get_future().share(), &ranOn] {
        opened.wait();
        ranOn = std::this_thread::get_id();
        std::this_thread::sleep_for(20ms); // still busy when take() is called
        return QStringLiteral("ひらり");
    });
    // No race here: the work cannot end before the gate is opened.
    EXPECT_TRUE(task.isPending());
    EXPECT_FALSE(task.isFinished());
    gate.set_value();
    EXPECT_EQ(task.take(), QStringLiteral("ひらり"));
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(task.isPending());
}

TEST(BackgroundTask, TakeThrowsWhatTheWorkThrewAndTheTaskCanBeStartedAgain) {
    BackgroundTask<int> task([]() -> int { throw std::runtime_error("no font"); });
    task.wait(); // waiting alone does not throw
    EXPECT_TRUE(task.isFinished());
    // take() ends the pending state even when it throws, which is what allows the new start below.
    EXPECT_THROW(task.take(), std::runtime_error);
    EXPECT_FALSE(task.isPending());
    task.start([] { return 7; });
    EXPECT_EQ(task.take(), 7);

    BackgroundTask<void> nothing([] { throw std::bad_alloc(); });
    EXPECT_THROW(nothing.take(), std::bad_alloc);
}

// Runs the notice against both orders: the result taken inside the notice, and the result taken
// before the event loop has had a chance to deliver it.
TEST(BackgroundTask, TellsTheContextsThreadOnceTheWorkHasEndedTakenOrNot) {
    const struct {
        const char* what;
        bool takenFirst;
    } cases[] = {{"taken when told", false}, {"taken before the notice came", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QObject context;
        BackgroundTask<int> task;
        int told = 0;
        std::thread::id toldOn;
        bool finishedWhenTold = false;
        int result = 0;
        task.start([] { return 42; }, &context,
                   [&] {
                       ++told;
                       toldOn = std::this_thread::get_id();
                       finishedWhenTold = task.isFinished();
                       // In the second case the result is already gone, so the notice must not
                       // take it again.
                       if (task.isPending()) result = task.take();
                   });
        if (c.takenFirst)
            result = task.take();
        else
            task.wait();
        // Nothing has run the event loop yet, so a count above zero would mean that the notice was
        // called directly.
        EXPECT_EQ(told, 0) << "told on the event loop, never inside start() or take()";
        EXPECT_TRUE(QTest::qWaitFor([&] { return told > 0; }, 5000));
        // Keeps the event loop going a little longer so that a second notice would be counted.
        QTest::qWait(20);
        EXPECT_EQ(told, 1);
        EXPECT_EQ(toldOn, std::this_thread::get_id());
        EXPECT_EQ(result, 42);
        if (!c.takenFirst) {
            EXPECT_TRUE(finishedWhenTold);
        }
    }
}

// Each case ends the first run in a different way; in all of them its work must have finished and
// its notice must not arrive.
TEST(BackgroundTask, DestroyingOrRestartingWaitsForTheWorkAndDropsItsNotice) {
    enum class Then { Destroy, TakeThenDestroy, Restart, TakeThenRestart };
    const struct {
        const char* what;
        Then then;
    } cases[] = {{"destroyed while running", Then::Destroy},
                 {"taken, then destroyed before the notice", Then::TakeThenDestroy},
                 {"restarted while running", Then::Restart},
                 {"taken, then restarted before the notice", Then::TakeThenRestart}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The context and the counters outlive the task, so a notice that stays away was dropped
        // by the task and not by the death of its context, and a late one would still be counted.
        QObject context;
        // Atomic because the work sets it on its own thread.
        std::atomic<bool> firstEnded = false;
        int firstTold = 0;
        int secondTold = 0;
        {
            BackgroundTask<int> task;
            task.start(
                [&firstEnded] {
                    std::this_thread::sleep_for(50ms);
                    firstEnded = true;
                    return 1;
                },
                &context, [&] { ++firstTold; });
            if (c.then == Then::TakeThenDestroy || c.then == Then::TakeThenRestart) {
                EXPECT_EQ(task.take(), 1);
            }
            if (c.then == Then::Restart || c.then == Then::TakeThenRestart) {
                task.start([] { return 2; }, &context, [&] { ++secondTold; });
                // Checked straight after start(): it may not return while the earlier work is
                // still running.
                EXPECT_TRUE(firstEnded);
                EXPECT_EQ(task.take(), 2);
                EXPECT_TRUE(QTest::qWaitFor([&] { return secondTold == 1; }, 5000));
            }
        }
        EXPECT_TRUE(firstEnded);
        // Gives a stray notice of the first run time to arrive before its absence is checked.
        QTest::qWait(20);
        EXPECT_EQ(firstTold, 0);
    }
}
