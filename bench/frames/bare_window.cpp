// The yardstick for start-up: a bare Qt window of the game's size, timed like the game's
// first-paint mode. Prints the milliseconds from HIRARI_T0 (seconds since the epoch) to the end
// of its first paint, then quits.
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <time.h>

namespace {

class BareWindow : public QWidget {
public:
    double t0 = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::black);
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        const double now = static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
        std::printf("first-paint-ms %.1f\n", (now - t0) * 1000.0);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow w;
    w.t0 = qEnvironmentVariable("HIRARI_T0").toDouble();
    w.setFixedSize(755, 600);
    w.show();
    return QApplication::exec();
}
