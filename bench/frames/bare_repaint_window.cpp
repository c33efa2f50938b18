// The yardstick for frame cost: a bare Qt window of the game's size that paints one full-window
// picture at 60 frames a second, on a precise timer aimed at sixtieths of a second as the game's
// animation clock is. Nothing moves and nothing is composed: what it costs is what any window
// pays for 60 painted and shown frames a second on this machine and display.
// Usage: hirari_barerepaintwindow [SECONDS]   (20 by default, after one second of warm-up)
// Prints the same line as hirari_framebench's scenes.
#include "process_usage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace {

class RepaintWindow : public QWidget {
public:
    long frames = 0;

    RepaintWindow() {
        setFixedSize(755, 600);
        setAttribute(Qt::WA_OpaquePaintEvent);
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            update();
            schedule();
        });
    }

    void start() {
        m_clock.start();
        schedule();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const qreal ratio = devicePixelRatioF();
        if (m_picture.isNull() || m_picture.devicePixelRatio() != ratio) {
            m_picture = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
            m_picture.setDevicePixelRatio(ratio);
            QPainter ip(&m_picture);
            QLinearGradient dusk(0, 0, 0, height());
            dusk.setColorAt(0, QColor(0x1b, 0x1f, 0x4a));
            dusk.setColorAt(1, QColor(0x0b, 0x2a, 0x33));
            ip.fillRect(rect(), dusk);
        }
        p.drawImage(QPointF(0, 0), m_picture);
        ++frames;
    }

private:
    void schedule() {
        constexpr qint64 Rate = 60, Second = 1'000'000'000;
        const qint64 now = m_clock.nsecsElapsed();
        m_frame = std::max(m_frame + 1, now * Rate / Second + 1);
        m_timer.start(static_cast<int>((m_frame * Second / Rate - now + 999'999) / 1'000'000));
    }

    QImage m_picture;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_frame = 0;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    RepaintWindow w;
    w.show();
    w.start();

    ProcessUsage::measureFramesThenQuit(
        seconds, [&w] { return w.frames; }, [] { return QStringLiteral("bare window repainting"); });
    return QApplication::exec();
}
