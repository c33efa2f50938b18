#pragma once
#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>

// The one way this program runs work off the UI thread. The work function runs on a thread of
// its own and may touch only what it was handed (captured by value); the thread that started it
// takes the result with take(), waiting if need be, or is told on a context object's thread
// once it is done. Destruction and restarting wait for the work: no thread outlives its task.
//
// Without a context nothing here touches Qt, so a task may run before the application exists.
// Every member is for the thread that owns the task.
template <typename T> class BackgroundTask {
public:
    BackgroundTask() = default;
    explicit BackgroundTask(std::function<T()> work) { start(std::move(work)); }
    ~BackgroundTask() { abandon(); }
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // Any earlier work is waited for and its result and notice dropped.
    void start(std::function<T()> work) { begin(std::move(work), nullptr, {}); }
    // As above, and `finished` runs on `context`'s thread once the work has ended (whether or
    // not its result was taken meanwhile), unless the task was restarted or destroyed first.
    // `context` must live on the owner's thread and outlive the task.
    void start(std::function<T()> work, QObject* context, std::function<void()> finished) {
        begin(std::move(work), context, std::move(finished));
    }

    // Started and not yet taken.
    bool isPending() const { return m_pending; }
    // Does not wait.
    bool isFinished() const { return m_run && m_run->finished.load(std::memory_order_acquire); }
    void wait() {
        if (m_thread.joinable()) m_thread.join();
    }
    // Waits for the work and hands over its result, or throws what it threw. Only while pending.
    T take() {
        Q_ASSERT(m_pending);
        wait();
        m_pending = false;
        if (m_run->error) std::rethrow_exception(std::exchange(m_run->error, nullptr));
        if constexpr (!std::is_void_v<T>) {
            T result = std::move(*m_run->result);
            m_run->result.reset();
            return result;
        }
    }

private:
    struct Run {
        std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>> result;
        std::exception_ptr error;
        std::atomic<bool> finished = false;
        bool abandoned = false; // read and written on the owner's thread only
    };

    // The run stays after take(): its notice must still be dropped if the task goes first.
    void abandon() {
        wait();
        if (m_run) m_run->abandoned = true;
        m_run = nullptr;
        m_pending = false;
    }

    void begin(std::function<T()> work, QObject* context, std::function<void()> finished) {
        abandon();
        m_run = std::make_shared<Run>();
        m_pending = true;
        m_thread =
            std::thread(&BackgroundTask::execute, m_run, std::move(work), context, std::move(finished));
    }

    // The other thread's side: everything it touches was handed to it here.
    static void execute(std::shared_ptr<Run> run, std::function<T()> work, QObject* context,
                        std::function<void()> finished) {
        try {
            if constexpr (std::is_void_v<T>)
                work();
            else
                run->result.emplace(work());
        } catch (...) {
            run->error = std::current_exception();
        }
        run->finished.store(true, std::memory_order_release);
        if (!context) return;
        // The owner joins this thread before it lets go of `context`, so it is still alive here.
        QMetaObject::invokeMethod(
            context,
            [run, finished = std::move(finished)] {
                if (!run->abandoned) finished();
            },
            Qt::QueuedConnection);
    }

    std::shared_ptr<Run> m_run;
    bool m_pending = false;
    std::thread m_thread;
};
