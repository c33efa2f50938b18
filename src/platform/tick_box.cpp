#include "platform/tick_box.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

QRect TickBox::boxRect() const {
    const int side = std::min(Side, height() - 4);
    const int left = contentsMargins().left() + 3;
    return {left, (height() - side) / 2, side, side};
}

QSize TickBox::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    const QMargins m = contentsMargins();
    const int height = std::max(Side + 4, fm.height() + 4);
    return {m.left() + 3 + Side + 5 + fm.horizontalAdvance(text()) + 2 + m.right(),
            height + m.top() + m.bottom()};
}

void TickBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(boxRect()).adjusted(1, 1, -1, -1);
    if (hasFocus()) {
        p.setPen(QPen(QColor(0xFF, 0xD7, 0x00), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(-3, -3, 3, 3), 5, 5);
    }
    p.setPen(QPen(isEnabled() ? QColor(0x10, 0x0E, 0x22) : QColor(0x8A, 0x86, 0xA8), 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, 3, 3);
    if (isChecked()) {
        QPainterPath tick;
        tick.moveTo(box.left() + box.width() * 0.2, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.75);
        tick.lineTo(box.left() + box.width() * 0.82, box.top() + box.height() * 0.25);
        p.setPen(QPen(QColor(0x1E, 0x8C, 0x3A), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    p.setPen(palette().color(QPalette::WindowText));
    const QRect text = rect().adjusted(boxRect().right() + 5, 0, 0, 0);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, this->text());
}
