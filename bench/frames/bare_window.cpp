// The yardstick for start-up: a bare Qt window of the game's size, timed like the game's
// first-paint mode. Prints the milliseconds from HIRARI_T0 (seconds since the epoch) to the end
// of its first paint, then quits.
#include "first_paint.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
public:
    double t0 = 0, atMain = 0, atApp = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::black);
        FirstPaint::reportAndQuit(t0, atMain, atApp);
    }
};

} // namespace

int main(int argc, char** argv) {
    const double atMain = FirstPaint::now();
    QApplication app(argc, argv);
    BareWindow w;
    w.t0 = qEnvironmentVariable("HIRARI_T0").toDouble();
    w.atMain = atMain;
    w.atApp = FirstPaint::now();
    w.setFixedSize(755, 600);
    w.show();
    return QApplication::exec();
}
