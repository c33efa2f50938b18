// The firefly sprite's two pictures (body above, light below) and the desktop icon built from them.
#include "art.h"
#include "paint_util.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Paints a left-side part, then the same part mirrored about the body's axis (x = 50).
template <typename Part> void bothSides(QPainter& p, Part part) {
    // Runs the part twice; the pen and brush it sets are still in force afterwards, so the code
    // that follows has to set its own.
    part();
    p.save();
    // Together these map x to 100 - x: a point at 46 lands on 54. Gradients are mirrored with the
    // shapes, as their points pass through the same transform.
    p.translate(100, 0);
    p.scale(-1, 1);
    part();
    p.restore();
}

// Drawn big and scaled down, so that the thin antennae and wing veins stay crisp but soft.
QImage supersampled(int w, int h, int scale, int factor, void (*paint)(QPainter&, const QRectF&)) {
    // At 50 x 50, scale 2 and factor 4 the drawing is 400 pixels wide and is then shrunk to 100.
    const int bw = w * scale * factor, bh = h * scale * factor;
    QImage big = transparentCanvas(bw, bh);
    {
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p, QRectF(0, 0, bw, bh));
    }
    QImage img = big.scaled(w * scale, h * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Set last, so that w * scale pixels count as w units when the picture is drawn. While
    // painting, one unit is one pixel of the big canvas.
    img.setDevicePixelRatio(scale);
    return img;
}

void paintLightDisc(QPainter& p, QPointF c, double r) {
    // Yellow-green throughout: the letter drawn on it stays the brightest-contrast thing.
    QRadialGradient g(c, r);
    g.setColorAt(0.0, QColor(236, 255, 150, 255));
    g.setColorAt(0.32, QColor(214, 252, 104, 246));
    g.setColorAt(0.58, QColor(168, 236, 58, 196));
    g.setColorAt(0.78, QColor(120, 214, 36, 104));
    g.setColorAt(0.92, QColor(88, 190, 26, 34));
    g.setColorAt(1.0, QColor(70, 170, 20, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

} // namespace

void paintFirefly(QPainter& p, const QRectF& box) {
    p.save();
    p.translate(box.topLeft());
    // From here on the drawing area is 100 x 100 units whatever the box, with the axis at x = 50.
    // Parts are painted from back to front, so moving a block changes what covers what.
    p.scale(box.width() / 100.0, box.height() / 100.0);
    p.setRenderHint(QPainter::Antialiasing);

    // Hind wings, spread in flight: thin, pale and see-through.
    bothSides(p, [&] {
        QPainterPath wing;
        wing.moveTo(46, 30);
        wing.cubicTo(32, 14, 4, 22, 3, 44);
        wing.cubicTo(2, 58, 26, 58, 46, 40);
        wing.closeSubpath();
        QLinearGradient g(46, 32, 4, 44);
        g.setColorAt(0, QColor(210, 230, 255, 120));
        g.setColorAt(1, QColor(190, 215, 255, 55));
        p.setBrush(g);
        p.setPen(QPen(QColor(225, 238, 255, 150), 0.9));
        p.drawPath(wing);
        p.setPen(QPen(QColor(225, 238, 255, 90), 0.7));
        // The veins are open lines; with a brush still set, drawPath would close and fill them.
        p.setBrush(Qt::NoBrush);
        QPainterPath veins;
        veins.moveTo(45, 32);
        veins.quadTo(26, 24, 8, 36);
        veins.moveTo(44, 35);
        veins.quadTo(26, 38, 9, 48);
        veins.moveTo(30, 29);
        veins.quadTo(24, 40, 18, 52);
        p.drawPath(veins);
    });

    // Legs peeping out from under the thorax.
    p.setPen(QPen(QColor(26, 20, 18), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    bothSides(p, [&] {
        // The pen is set once outside, since it holds for both passes. The legs come before the
        // parts that hide their inner ends.
        QPainterPath legs;
        legs.moveTo(44, 30);
        legs.lineTo(36, 27);
        legs.lineTo(33, 22);
        legs.moveTo(44, 36);
        legs.lineTo(35, 40);
        legs.lineTo(32, 47);
        legs.moveTo(45, 42);
        legs.lineTo(38, 50);
        legs.lineTo(37, 58);
        p.drawPath(legs);
    });

    // Abdomen, ending in the lantern that glows into the light picture below.
    p.setPen(Qt::NoPen);
    QRadialGradient lantern(QPointF(50, 90), 16);
    lantern.setColorAt(0, QColor(230, 255, 140, 210));
    lantern.setColorAt(1, QColor(160, 230, 60, 0));
    p.setBrush(lantern);
    p.drawEllipse(QPointF(50, 90), 16, 12);
    QLinearGradient belly(50, 34, 50, 96);
    belly.setColorAt(0, QColor(40, 30, 26));
    belly.setColorAt(0.68, QColor(30, 24, 22));
    // The belly runs from y 34 to 96, so the turn from dark to bright between 0.68 and 0.74 falls
    // at about y 76 to 80.
    belly.setColorAt(0.74, QColor(205, 226, 110));
    belly.setColorAt(1, QColor(244, 255, 170));
    p.setBrush(belly);
    p.drawEllipse(QRectF(41, 34, 18, 62));
    p.setPen(QPen(QColor(0, 0, 0, 90), 0.9));
    for (int k = 0; k < 6; ++k) {
        const double y = 50 + k * 7;
        // Qt counts arc angles in sixteenths of a degree: from 200 through 270, the lowest point,
        // to 340, so the rings sag downwards. Their centres run from y 50 to 85 in steps of 7.
        p.drawArc(QRectF(42, y - 4, 16, 8), 200 * 16, 140 * 16);
    }

    // Wing covers, lifted apart.
    bothSides(p, [&] {
        QPainterPath cover;
        cover.moveTo(47, 29);
        cover.cubicTo(38, 30, 29, 50, 27, 76);
        cover.quadTo(29, 83, 34, 79);
        cover.cubicTo(40, 62, 46, 45, 49, 33);
        cover.closeSubpath();
        QLinearGradient g(30, 40, 46, 60);
        g.setColorAt(0, QColor(62, 48, 40));
        g.setColorAt(1, QColor(18, 14, 12));
        p.setBrush(g);
        p.setPen(QPen(QColor(8, 6, 6), 0.8));
        p.drawPath(cover);
        p.setPen(QPen(QColor(255, 200, 160, 70), 1.0));
        p.setBrush(Qt::NoBrush);
        QPainterPath shine;
        shine.moveTo(44, 33);
        shine.cubicTo(38, 38, 33, 52, 31, 70);
        p.drawPath(shine);
    });

    // Head and eyes under the shield.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(22, 16, 14));
    p.drawEllipse(QPointF(50, 14), 7, 5);
    p.setBrush(QColor(10, 8, 8));
    p.drawEllipse(QPointF(44.5, 12), 2.6, 2.6);
    p.drawEllipse(QPointF(55.5, 12), 2.6, 2.6);
    p.setBrush(QColor(255, 255, 255, 110));
    // Both glints sit up and to the left of their eye, so they are placed one by one: bothSides
    // would mirror them.
    p.drawEllipse(QPointF(44, 11.2), 0.8, 0.8);
    p.drawEllipse(QPointF(55, 11.2), 0.8, 0.8);

    // Antennae.
    p.setPen(QPen(QColor(24, 18, 16), 1.7, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    bothSides(p, [&] {
        QPainterPath a;
        a.moveTo(47, 11);
        a.cubicTo(44, 6, 40, 3, 33, 1.5);
        p.drawPath(a);
    });

    // The orange-red shield behind the head, with its dark mark.
    QPainterPath shield;
    shield.moveTo(37, 31);
    shield.cubicTo(35, 21, 41, 15, 50, 15);
    shield.cubicTo(59, 15, 65, 21, 63, 31);
    shield.quadTo(50, 35, 37, 31);
    shield.closeSubpath();
    QRadialGradient sg(QPointF(47, 20), 16);
    sg.setColorAt(0, QColor(255, 138, 74));
    sg.setColorAt(0.6, QColor(236, 78, 36));
    sg.setColorAt(1, QColor(176, 44, 20));
    p.setBrush(sg);
    p.setPen(QPen(QColor(90, 20, 10), 0.8));
    p.drawPath(shield);
    p.setPen(Qt::NoPen);
    QRadialGradient mark(QPointF(50, 24), 7);
    mark.setColorAt(0, QColor(40, 12, 8, 170));
    mark.setColorAt(1, QColor(40, 12, 8, 0));
    p.setBrush(mark);
    p.drawEllipse(QRectF(46.5, 17, 7, 14));
    p.setBrush(QColor(255, 230, 200, 90));
    p.drawEllipse(QPointF(43, 20), 3, 1.6);

    p.restore();
}

QImage fireflyBody(int scale) {
    // One unit of the 100-unit drawing is half a pixel here at scale 1, so a wing vein of 0.7
    // units is about a third of a pixel wide: hence the fourfold canvas.
    return supersampled(50, 50, scale, 4, paintFirefly);
}

QImage fireflyLight(int scale) {
    // The lambda captures nothing, which lets it pass as a plain function pointer. A radius of
    // half the width makes the light fade out exactly at the picture's edge.
    return supersampled(
        50, 50, scale, 4, [](QPainter& p, const QRectF& box) { paintLightDisc(p, box.center(), box.width() / 2); });
}

QImage appIcon() {
    QImage img = transparentCanvas(256, 256);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // A night tile with a few stars.
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
    QLinearGradient sky(0, 8, 0, 248);
    sky.setColorAt(0, QColor(24, 28, 84));
    sky.setColorAt(0.7, QColor(44, 34, 96));
    sky.setColorAt(1, QColor(92, 52, 104));
    p.setPen(QPen(QColor(10, 10, 30), 3));
    p.setBrush(sky);
    p.drawPath(tile);
    // This clip holds for the rest of the picture: it cuts the reeds, rooted at y 250 below the
    // tile's end at 248, and the halo, which reaches down to y 284.
    p.setClipPath(tile);
    // A fixed seed repeats the same sequence. Stars and reeds draw from it in turn, so one more
    // draw among the stars changes the reeds as well.
    SeededRandom rng(0x1C0Eull);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 30; ++i) {
        const double r = rng.range(0.6, 1.8);
        p.setBrush(QColor(235, 240, 255, int(rng.range(90, 230))));
        p.drawEllipse(QPointF(rng.range(14, 242), rng.range(14, 150)), r, r);
    }
    // Reeds along the bottom.
    p.setBrush(QColor(8, 7, 20));
    for (int i = 0; i < 14; ++i) {
        const double x = 10 + i * 18 + rng.range(-5, 5);
        const double h = rng.range(26, 64);
        const double lean = rng.range(-10, 10);
        QPainterPath reed;
        reed.moveTo(x - 3, 250);
        reed.quadTo(x, 250 - h * 0.6, x + lean, 250 - h);
        reed.quadTo(x + 1.5, 250 - h * 0.5, x + 3, 250);
        p.drawPath(reed);
    }

    // The firefly's light with its letter, and the firefly above it, as in the game.
    QRadialGradient halo(QPointF(128, 164), 120);
    halo.setColorAt(0, QColor(200, 255, 110, 110));
    halo.setColorAt(1, QColor(150, 240, 60, 0));
    p.setBrush(halo);
    p.drawEllipse(QPointF(128, 164), 120, 120);
    paintLightDisc(p, QPointF(128, 164), 84);
    const QPainterPath letter =
        fitted(textOutline(QStringLiteral("ひ"), QFont::Black), QRectF(88, 122, 80, 84));
    // The 5-wide white stroke goes first; the fill then covers its inner half and leaves 2.5
    // outside the letter.
    p.setPen(QPen(QColor(255, 255, 255, 200), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(letter);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0x14, 0x93));
    p.drawPath(letter);
    // At 1.12 pixels per unit the abdomen's end, y 96, comes to 14 + 107.5 = 121.5, just above the
    // letter's box at 122. The middle, x 128, matches the light's.
    paintFirefly(p, QRectF(72, 14, 112, 112));
    return img;
}
