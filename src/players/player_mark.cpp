/*
 * Keeps each mark's colour, stored word and spoken name in one table, and builds its shape apart
 * from that in a unit square. A new mark therefore needs both a row in Looks and a case in
 * unitShape(). The table's order is the order all() returns. draw() joins the two halves, scaling
 * the shape to the box and filling it with the row's colour.
 */
#include "players/player_mark.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

struct MarkLook {
    PlayerMark mark;
    // Saved in the players file: once a word here is changed, lines saved with the old one no
    // longer match in fromKey().
    const char* key;
    const char16_t* spoken;
    QColor fill;
};

// Strong colours far apart in lightness as well as hue; the dark edge keeps each shape clear on
// a light list and on the slate button alike.
const MarkLook Looks[] = {
    {PlayerMark::RedStar, "red-star", u"あかい ほし", QColor(220, 38, 38)},
    {PlayerMark::BlueCircle, "blue-circle", u"あおい まる", QColor(37, 99, 235)},
    {PlayerMark::GreenTriangle, "green-triangle", u"みどりの さんかく", QColor(22, 163, 74)},
    {PlayerMark::OrangeDiamond, "orange-diamond", u"オレンジの ひしがた", QColor(249, 146, 22)},
    {PlayerMark::PinkHeart, "pink-heart", u"ピンクの ハート", QColor(244, 114, 182)},
    {PlayerMark::PurpleSquare, "purple-square", u"むらさきの しかく", QColor(126, 34, 206)},
};

const MarkLook& lookOf(PlayerMark mark) {
    for (const MarkLook& l : Looks)
        if (l.mark == mark) return l;
    // A value without a row is shown as the red star.
    return Looks[0];
}

// Each shape in a unit square (0..1 on both axes), filling it about equally.
QPainterPath unitShape(PlayerMark mark) {
    QPainterPath p;
    switch (mark) {
    case PlayerMark::RedStar:
        for (int i = 0; i < 10; ++i) {
            // Even points are tips and odd ones the notches between them. Starting at -90 degrees
            // puts the first tip on top, at (0.5, 0.03), since y grows downwards.
            const qreal r = (i % 2 == 0) ? 0.5 : 0.21;
            const qreal a = qDegreesToRadians(-90.0 + 36.0 * i);
            const QPointF pt(0.5 + r * qCos(a), 0.53 + r * qSin(a));
            if (i == 0)
                p.moveTo(pt);
            else
                p.lineTo(pt);
        }
        break;
    case PlayerMark::BlueCircle:
        p.addEllipse(QRectF(0.06, 0.06, 0.88, 0.88));
        break;
    case PlayerMark::GreenTriangle:
        p.moveTo(0.5, 0.04);
        p.lineTo(0.97, 0.9);
        p.lineTo(0.03, 0.9);
        break;
    case PlayerMark::OrangeDiamond:
        p.moveTo(0.5, 0.0);
        p.lineTo(0.92, 0.5);
        p.lineTo(0.5, 1.0);
        p.lineTo(0.08, 0.5);
        break;
    case PlayerMark::PinkHeart:
        p.moveTo(0.5, 0.95);
        p.cubicTo(0.1, 0.65, -0.05, 0.4, 0.12, 0.2);
        p.cubicTo(0.26, 0.04, 0.46, 0.1, 0.5, 0.3);
        p.cubicTo(0.54, 0.1, 0.74, 0.04, 0.88, 0.2);
        p.cubicTo(1.05, 0.4, 0.9, 0.65, 0.5, 0.95);
        break;
    case PlayerMark::PurpleSquare:
        p.addRect(QRectF(0.12, 0.12, 0.76, 0.76));
        break;
    }
    // The star, triangle and diamond stop at their last corner; without this their outline would
    // lack its final side.
    p.closeSubpath();
    return p;
}

} // namespace

QList<PlayerMark> PlayerMarks::all() {
    QList<PlayerMark> marks;
    for (const MarkLook& l : Looks)
        marks << l.mark;
    return marks;
}

QString PlayerMarks::spokenName(PlayerMark mark) {
    return QString::fromUtf16(lookOf(mark).spoken);
}

QString PlayerMarks::key(PlayerMark mark) {
    return QString::fromLatin1(lookOf(mark).key);
}

// Leaves `mark` as it was when nothing matches, so a caller can set a default first, as
// PlayerRoster::reload() does.
bool PlayerMarks::fromKey(const QString& key, PlayerMark& mark) {
    for (const MarkLook& l : Looks)
        if (key == QLatin1String(l.key)) {
            mark = l.mark;
            return true;
        }
    return false;
}

void PlayerMarks::draw(QPainter& painter, const QRectF& box, PlayerMark mark) {
    const qreal side = std::min(box.width(), box.height());
    if (side <= 0) return;
    const qreal edge = std::max(1.0, side / 14);
    // Half the pen's width falls outside the path, so the shape gives up one whole width to stay
    // in the box: a side of 28 has an edge of 2 and a shape of 26.
    const qreal inner = side - edge;
    QTransform toBox;
    toBox.translate(box.center().x() - inner / 2, box.center().y() - inner / 2);
    toBox.scale(inner, inner);
    const QColor fill = lookOf(mark).fill;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fill.darker(220), edge, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    // The path is mapped rather than the painter scaled, which would scale the pen's width too.
    painter.drawPath(toBox.map(unitShape(mark)));
    painter.restore();
}
