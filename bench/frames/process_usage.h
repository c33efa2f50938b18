#pragma once
// What every frame benchmark reads of its own process: CPU time and resident memory.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace ProcessUsage {

// User and system time of every thread so far, in seconds.
inline double cpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    auto s = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return s(ru.ru_utime) + s(ru.ru_stime);
}

// "VmRSS" or "VmHWM" from /proc/self/status, in MB.
inline double statusMegabytes(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(static_cast<int>(qstrlen(key)) + 1).trimmed().split(' ')[0].toDouble() / 1024.0;
    }
    return -1;
}

// After a second of warm-up, counts the frames painted (`frames` reads the running count) and
// the CPU time taken over `seconds`, prints "<what>: F fps, CPU …, RSS …" and quits.
inline void measureFramesThenQuit(double seconds, std::function<long()> frames, std::function<QString()> what) {
    QTimer::singleShot(1000, [=] {
        auto wall = std::make_shared<QElapsedTimer>();
        const double cpu0 = cpuSeconds();
        const long frames0 = frames();
        wall->start();
        QTimer::singleShot(static_cast<int>(seconds * 1000), [=] {
            const double elapsed = static_cast<double>(wall->nsecsElapsed()) / 1e9;
            const double fps = static_cast<double>(frames() - frames0) / elapsed;
            const double cpu = (cpuSeconds() - cpu0) / elapsed * 100.0;
            std::printf("%s: %.1f fps, CPU %.1f %% of one core, %.2f ms CPU per frame, RSS %.1f MB (peak %.1f MB)\n",
                        qPrintable(what()), fps, cpu, fps > 0 ? cpu * 10.0 / fps : 0.0, statusMegabytes("VmRSS:"),
                        statusMegabytes("VmHWM:"));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    });
}

} // namespace ProcessUsage
