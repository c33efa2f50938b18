/*
 * Paints a push button that carries a player's name and mark, and works out how large the name can
 * be written. setPlayer stores both and asks for a repaint; paintEvent then lays down the body,
 * gloss, mark, name and focus ring in that order, each over what came before. The boxes for mark
 * and name are static and fixed, so the fit of a name can be worked out without a button.
 */
#include "players/player_button.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

namespace {

// The slate of the game's せってい face, so that the two buttons read as one family.
const QColor Light(168, 186, 214);
const QColor Base(92, 112, 150);
const QColor Dark(56, 70, 104);
const QColor Edge(20, 28, 48);
constexpr qreal Radius = 8;
constexpr int LargestLetters = 15;
constexpr int SmallestLetters = 9;

QFont nameFont(int pixels) {
    QFont f(QStringLiteral("Noto Sans CJK JP"));
    f.setPixelSize(pixels);
    f.setWeight(QFont::Black);
    return f;
}

} // namespace

PlayerButton::PlayerButton(QWidget* parent) : QPushButton(parent) {
    setFixedSize(Width, Height);
    setToolTip(QStringLiteral("だれが あそぶ？：あそぶ人を かえる"));
    // Gives the button its accessible texts before a player is known.
    setPlayer(QString(), PlayerMark::RedStar);
}

void PlayerButton::setPlayer(const QString& name, PlayerMark mark) {
    m_name = name;
    m_mark = mark;
    setAccessibleName(QStringLiteral("あそぶ人：") + name);
    setAccessibleDescription(PlayerMarks::spokenName(mark));
    update();
}

QRectF PlayerButton::markBox() {
    return QRectF(7, 4, 20, 20);
}

QRectF PlayerButton::nameBox() {
    // From x 31 to 136, so 105 wide: 4 clear of the mark's box, which ends at 27, and 8 short of
    // the right edge.
    return QRectF(31, 3, Width - 31 - 8, Height - 6);
}

// Steps down a pixel at a time from 15 and stops at 9 even if the name is still too wide; only
// then is it cut. If letters are as wide as the font size, ten need 150 at 15 and fit at 10 with
// 100 of 105; twelve still need 108 at 9 and end in an ellipsis.
PlayerButton::FittedName PlayerButton::fitName(const QString& name) {
    const qreal width = nameBox().width();
    int pixels = LargestLetters;
    while (pixels > SmallestLetters && QFontMetricsF(nameFont(pixels)).horizontalAdvance(name) > width)
        --pixels;
    FittedName fitted{nameFont(pixels), name};
    const QFontMetricsF metrics(fitted.font);
    if (metrics.horizontalAdvance(name) > width)
        fitted.text = metrics.elidedText(name, Qt::ElideRight, width);
    return fitted;
}

void PlayerButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Faded when it cannot be pressed, as the picture faces are.
    if (!isEnabled()) p.setOpacity(0.45);
    const bool pressed = isDown();
    const bool hovered = underMouse() && isEnabled();
    // Inset by 1 so that the outline, 2 wide and centred on this edge, is not clipped by the
    // widget.
    const QRectF face(1, 1, Width - 2, Height - 2);
    QLinearGradient body(0, face.top(), 0, face.bottom());
    body.setColorAt(0, pressed ? Dark : hovered ? Light.lighter(108) : Light);
    body.setColorAt(0.5, pressed ? Base.darker(115) : Base);
    body.setColorAt(1, pressed ? Light.darker(130) : Dark);
    p.setPen(QPen(Edge, 2));
    p.setBrush(body);
    p.drawRoundedRect(face, Radius, Radius);
    if (!pressed) {
        // The gloss of the painted faces: a light upper half and a thin inner edge.
        QLinearGradient gloss(0, face.top(), 0, face.top() + face.height() * 0.5);
        gloss.setColorAt(0, QColor(255, 255, 255, 120));
        gloss.setColorAt(1, QColor(255, 255, 255, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(gloss);
        p.drawRoundedRect(QRectF(face.left() + 4, face.top() + 3, face.width() - 8, face.height() * 0.46),
                          Radius - 3, Radius - 3);
    }
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(face.adjusted(2, 2, -2, -2), Radius - 2, Radius - 2);

    PlayerMarks::draw(p, markBox(), m_mark);

    const QRectF box = nameBox();
    const FittedName fitted = fitName(m_name);
    const QFont& font = fitted.font;
    const QString& shown = fitted.text;
    const QFontMetricsF metrics(font);
    // Centres the letters' full height: with ascent 12 and descent 4 around a middle of 14 the
    // baseline is 18, and the letters span 6 to 22.
    const qreal baseline = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    QPainterPath letters;
    letters.addText(QPointF(box.left(), baseline), font, shown);
    const qreal spare = box.width() - metrics.horizontalAdvance(shown);
    letters.translate(std::max(0.0, spare / 2), 0);
    // The outline goes first: the white fill then covers its inner half, leaving 1.5 pixels of
    // edge around unthinned letters.
    p.setPen(QPen(QColor(Edge.red(), Edge.green(), Edge.blue(), 235), 3, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(letters);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(letters);

    if (hasFocus()) {
        p.setPen(QPen(QColor(255, 214, 90), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(face.adjusted(1.5, 1.5, -1.5, -1.5), Radius - 1.5, Radius - 1.5);
    }
}
