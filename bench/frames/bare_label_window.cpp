// The fairer yardstick for start-up: the bare window of bare_window.cpp showing one Japanese
// label in the game's application font, so that loading the font counts on both sides. Prints
// the milliseconds from HIRARI_T0 (seconds since the epoch) to the end of its first paint, then
// quits.
#include "first_paint.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace {

// Painted after its window: the end of its first paint is the end of the window's first frame.
class TimedLabel : public QLabel {
public:
    using QLabel::QLabel;
    double t0 = 0, atMain = 0, atApp = 0;

protected:
    void paintEvent(QPaintEvent* e) override {
        QLabel::paintEvent(e);
        FirstPaint::reportAndQuit(t0, atMain, atApp);
    }
};

class BlackWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
};

} // namespace

int main(int argc, char** argv) {
    const double atMain = FirstPaint::now();
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP"))); // as the game does
    BlackWindow w;
    w.setFixedSize(755, 600);
    auto* label = new TimedLabel(QStringLiteral("ひらり文字玉"), &w);
    label->t0 = qEnvironmentVariable("HIRARI_T0").toDouble();
    label->atMain = atMain;
    label->atApp = FirstPaint::now();
    QFont f = label->font();
    f.setPixelSize(20);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    label->setGeometry(0, 0, 755, 40);
    w.show();
    return QApplication::exec();
}
