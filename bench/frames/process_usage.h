#pragma once
// What every frame benchmark reads of its own process: CPU time and resident memory.
#include <QFile>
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

} // namespace ProcessUsage
