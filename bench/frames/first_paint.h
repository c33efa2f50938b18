#pragma once
// What the two bare yardstick windows share: the wall clock the script's HIRARI_T0 is read on,
// and the line bench-frames.sh parses.
#include <QCoreApplication>
#include <cstdio>
#include <time.h>

namespace FirstPaint {

inline double now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Milliseconds from HIRARI_T0 to the end of the first paint, with its parts; then quits.
inline void reportAndQuit(double t0, double atMain, double atApp) {
    const double at = now();
    std::printf("first-paint-ms %.1f (program loaded %.1f, application %.1f, shown and painted %.1f)\n",
                (at - t0) * 1000.0, (atMain - t0) * 1000.0, (atApp - atMain) * 1000.0, (at - atApp) * 1000.0);
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

} // namespace FirstPaint
