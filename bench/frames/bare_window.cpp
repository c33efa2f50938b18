// The yardstick for start-up: a bare Qt window of the game's size, timed like the game's
// first-paint mode. Prints the milliseconds from HIRARI_T0 (seconds since the epoch) to the end
// of its first paint, then quits.
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <time.h>

namespace {

double now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

class BareWindow : public QWidget {
public:
    double t0 = 0, atMain = 0, atApp = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::black);
        const double at = now();
        std::printf("first-paint-ms %.1f (program loaded %.1f, application %.1f, shown and painted %.1f)\n",
                    (at - t0) * 1000.0, (atMain - t0) * 1000.0, (atApp - atMain) * 1000.0,
                    (at - atApp) * 1000.0);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
};

} // namespace

int main(int argc, char** argv) {
    const double atMain = now();
    QApplication app(argc, argv);
    BareWindow w;
    w.t0 = qEnvironmentVariable("HIRARI_T0").toDouble();
    w.atMain = atMain;
    w.atApp = now();
    w.setFixedSize(755, 600);
    w.show();
    return QApplication::exec();
}
