// Every picture that is mostly words: the title, the credit line, the button faces and the banners.
#include "art.h"
#include "paint_util.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <vector>

namespace {

struct Gradient {
    std::vector<std::pair<double, QColor>> stops;
};

// Filled in by position in the tables below, so the order of the fields must stay as it is. A rim
// width, a gloss alpha or a shadow alpha of 0 leaves that layer out.
struct LetterStyle {
    Gradient fill;
    QColor outline; // the dark edge that keeps the letters readable on any background
    // Pens are centred on the letter's edge and the fill covers the inner half, so 16 shows as 8.
    // A rim of 6 takes 3 of those and leaves 5 dark.
    double outlineWidth;
    QColor rim; // a light line between the fill and the dark edge
    double rimWidth;
    int glossAlpha; // shine over the upper half of each letter
    QColor shadow;
};

QLinearGradient verticalGradient(const Gradient& g, const QRectF& over) {
    QLinearGradient lg(0, over.top(), 0, over.bottom());
    for (const auto& [pos, colour] : g.stops)
        lg.setColorAt(pos, colour);
    return lg;
}

// Scales by one factor for both directions, so letters are not distorted: bounds of 200 x 100 in a
// box of 100 x 100 give 0.5 and leave room above and below. The bounds must have a width and a
// height, as both are divisors.
QTransform fitTransform(const QRectF& bounds, const QRectF& box) {
    const double s = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    QTransform t;
    // Calls on a QTransform act on points in reverse order: the bounds' centre first goes to the
    // origin, then the scaling is applied, then the move to the box's centre.
    t.translate(box.center().x(), box.center().y());
    t.scale(s, s);
    t.translate(-bounds.center().x(), -bounds.center().y());
    return t;
}

// Shadow, dark outline, light rim, gradient fill and gloss, in that order.
void paintLettering(QImage& img, const QPainterPath& path, const LetterStyle& st) {
    const QRectF b = path.boundingRect();
    // Done before p is opened, because an image takes one active painter at a time. The offset
    // grows with the outline: a width of 16 gives (4, 6.4).
    if (st.shadow.alpha() > 0)
        paintSoftShadow(img, path, st.shadow, QPointF(st.outlineWidth * 0.25, st.outlineWidth * 0.4),
                        int(st.outlineWidth * 0.6) + 2, st.outlineWidth);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(st.outline, st.outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    if (st.rimWidth > 0) {
        p.setPen(QPen(st.rim, st.rimWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(verticalGradient(st.fill, b));
    p.drawPath(path);
    if (st.glossAlpha > 0) {
        // The gloss is a plain rectangle and needs the clip to stay inside the letters. The clip
        // lasts until p is gone, so this has to be the last step.
        p.setClipPath(path);
        // Reaches down to half the height. A gloss alpha of 70 starts at 70, is 23 at 0.85 of the
        // way and ends at 0, so the shine runs out without a visible line.
        QLinearGradient gloss(0, b.top(), 0, b.top() + b.height() * 0.5);
        gloss.setColorAt(0, QColor(255, 255, 255, st.glossAlpha));
        gloss.setColorAt(0.85, QColor(255, 255, 255, st.glossAlpha / 3));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(gloss);
        p.drawRect(QRectF(b.left(), b.top(), b.width(), b.height() * 0.5));
    }
}

// The styles are function-local statics, built on the first call and kept until the program ends,
// so the returned reference stays valid for callers to hold.
const LetterStyle& styleFor(BannerStyle s) {
    static const LetterStyle gold{{{{0, QColor(255, 252, 214)},
                                    {0.42, QColor(255, 220, 60)},
                                    {0.58, QColor(255, 188, 20)},
                                    {1, QColor(232, 118, 10)}}},
                                  QColor(84, 28, 4),
                                  16,
                                  QColor(255, 250, 225),
                                  6,
                                  70,
                                  QColor(0, 0, 0, 170)};
    static const LetterStyle streak{{{{0, QColor(255, 250, 200)},
                                      {0.4, QColor(255, 196, 40)},
                                      {0.62, QColor(255, 120, 40)},
                                      {1, QColor(236, 40, 96)}}},
                                    QColor(88, 10, 30),
                                    16,
                                    QColor(255, 246, 220),
                                    6,
                                    70,
                                    QColor(0, 0, 0, 170)};
    static const LetterStyle record{{{{0, QColor(255, 255, 240)},
                                      {0.35, QColor(255, 226, 70)},
                                      {0.7, QColor(255, 120, 170)},
                                      {1, QColor(214, 40, 140)}}},
                                    QColor(70, 8, 60),
                                    16,
                                    QColor(255, 255, 255),
                                    6,
                                    80,
                                    QColor(0, 0, 0, 170)};
    static const LetterStyle clear{{{{0, QColor(255, 255, 226)},
                                     {0.45, QColor(255, 222, 70)},
                                     {0.6, QColor(250, 190, 30)},
                                     {1, QColor(210, 120, 10)}}},
                                   QColor(22, 26, 90),
                                   16,
                                   QColor(255, 255, 240),
                                   6,
                                   80,
                                   QColor(0, 0, 0, 170)};
    static const LetterStyle wrong{{{{0, QColor(236, 246, 255)},
                                     {0.45, QColor(140, 190, 255)},
                                     {0.6, QColor(90, 146, 240)},
                                     {1, QColor(40, 72, 180)}}},
                                   QColor(8, 14, 52),
                                   16,
                                   QColor(225, 236, 255),
                                   5,
                                   60,
                                   QColor(0, 0, 0, 170)};
    static const LetterStyle over{{{{0, QColor(255, 214, 200)},
                                    {0.42, QColor(255, 80, 60)},
                                    {0.6, QColor(220, 24, 30)},
                                    {1, QColor(120, 0, 16)}}},
                                  QColor(24, 0, 6),
                                  16,
                                  QColor(60, 10, 14),
                                  0,
                                  50,
                                  QColor(0, 0, 0, 180)};
    static const LetterStyle bonus{{{{0, QColor(255, 255, 230)},
                                     {0.4, QColor(255, 226, 80)},
                                     {0.62, QColor(255, 150, 60)},
                                     {1, QColor(255, 70, 150)}}},
                                   QColor(60, 12, 80),
                                   16,
                                   QColor(255, 250, 235),
                                   6,
                                   80,
                                   QColor(0, 0, 0, 170)};
    switch (s) {
    case BannerStyle::Gold:
        return gold;
    case BannerStyle::Streak:
        return streak;
    case BannerStyle::Record:
        return record;
    case BannerStyle::Clear:
        return clear;
    case BannerStyle::Wrong:
        return wrong;
    case BannerStyle::Over:
        return over;
    case BannerStyle::Bonus:
        return bonus;
    }
    // Reached when the value matches no case; a new style without one would come out in gold.
    return gold;
}

// That leaves Gold, Wrong and Over without glints.
bool sparkles(BannerStyle s) {
    return s == BannerStyle::Record || s == BannerStyle::Clear || s == BannerStyle::Bonus ||
           s == BannerStyle::Streak;
}

} // namespace

QImage titleLettering(int scale) {
    const int w = 650, h = 126;
    QImage img = transparentCanvas(w, h, scale);
    const QString name = QStringLiteral("ひらり文字玉");
    QPainterPath raw = textOutline(name + QStringLiteral("2"), QFont::Black, 104);
    // The same transform is needed again below to find the "2", so it is kept here instead of
    // calling fitted(). The box leaves 14 at the sides, 10 above and 12 below, room for the 5.5 by
    // which the outline stands out.
    const QTransform t = fitTransform(raw.boundingRect(), QRectF(14, 10, w - 28, h - 22));
    const QPainterPath path = t.map(raw);
    const LetterStyle st{{{{0, QColor(255, 252, 216)},
                           {0.4, QColor(255, 222, 74)},
                           {0.56, QColor(255, 186, 30)},
                           {1, QColor(238, 104, 20)}}},
                         QColor(40, 14, 62),
                         11,
                         QColor(255, 246, 220),
                         4,
                         90,
                         QColor(0, 0, 0, 160)};
    paintLettering(img, path, st);

    // The "2" in firefly pink, to set the sequel apart.
    QFont f(QStringLiteral("Noto Sans CJK JP"));
    // Family, pixel size, weight and spacing have to equal those textOutline used for the path;
    // otherwise the measured split could fall inside a letter.
    f.setPixelSize(200);
    f.setWeight(QFont::Black);
    f.setLetterSpacing(QFont::PercentageSpacing, 104);
    const double split = QFontMetricsF(f).horizontalAdvance(name);
    QPainterPath right;
    // Wide and tall enough to take in what lies right of the split. Mapped with the same t, it
    // cuts the digit out of the finished path.
    right.addRect(QRectF(split, -1000, 1000, 2000));
    const QPainterPath two = path.intersected(t.map(right));
    {
        // Just the fill and gloss are painted over; the digit keeps the outline, rim and shadow it
        // got with the others. The block ends the painter before the glints are painted on the
        // same image.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient pink(0, two.boundingRect().top(), 0, two.boundingRect().bottom());
        pink.setColorAt(0, QColor(255, 220, 240));
        pink.setColorAt(0.45, QColor(255, 90, 170));
        pink.setColorAt(1, QColor(210, 10, 110));
        p.setPen(Qt::NoPen);
        p.setBrush(pink);
        p.drawPath(two);
        p.setClipPath(two);
        const QRectF tb = two.boundingRect();
        QLinearGradient gloss(0, tb.top(), 0, tb.center().y());
        gloss.setColorAt(0, QColor(255, 255, 255, 100));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(gloss);
        p.drawRect(QRectF(tb.left(), tb.top(), tb.width(), tb.height() / 2));
    }
    // Two small fireflies' glints on the lettering.
    const QRectF b = path.boundingRect();
    paintTwinkle(img, QPointF(b.left() + 6, b.top() + 8), 11, QColor(230, 255, 150));
    paintTwinkle(img, QPointF(b.right() - 4, b.top() + 6), 9, QColor(255, 240, 180));
    return img;
}

QImage creditLine(int scale) {
    const int w = 294, h = 43;
    QImage img = transparentCanvas(w, h, scale);
    const QPainterPath text =
        fitted(textOutline(QStringLiteral("夜長ラボ"), QFont::Medium, 118), QRectF(58, 7, 200, 29));
    // A quiet dark halo so the line reads on the riverbank without any heavy outline.
    paintSoftShadow(img, text, QColor(0, 0, 12, 150), QPointF(0, 1), 4, 3);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A crescent moon as the lab's mark.
    QPainterPath moon;
    // A circle of radius 12 less a smaller one shifted 6 right and 4 up leaves a crescent open to
    // the upper right. The gradient is centred at (30, 24), on its thick side.
    moon.addEllipse(QPointF(36, 21.5), 12, 12);
    QPainterPath bite;
    bite.addEllipse(QPointF(42, 17.5), 10.5, 10.5);
    moon = moon.subtracted(bite);
    QRadialGradient mg(QPointF(30, 24), 14);
    mg.setColorAt(0, QColor(255, 244, 196));
    mg.setColorAt(1, QColor(236, 214, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(mg);
    p.drawPath(moon);
    p.setBrush(QColor(214, 210, 240, 235));
    p.drawPath(text);
    // A thin rule under the name.
    QLinearGradient rule(58, 0, 262, 0);
    // Transparent at both ends and strongest in the middle, at x 160. The line is drawn as a
    // rectangle 1 unit high, because the brush carries the gradient.
    rule.setColorAt(0, QColor(214, 210, 240, 0));
    rule.setColorAt(0.5, QColor(214, 210, 240, 120));
    rule.setColorAt(1, QColor(214, 210, 240, 0));
    p.setBrush(rule);
    p.drawRect(QRectF(58, 39, 204, 1));
    return img;
}

namespace {

// A pressable key of `w` x `h` in `hue` with `text` fitted inside `textBox`; `widen` draws the
// letters wider than they are for a face the game stretches.
QImage keyFace(const QString& text, ButtonHue hue, int scale, int w, int h, qreal radius, QRectF textBox,
               qreal widen) {
    struct Hue {
        QColor light, base, dark, edge;
    };
    // There are no fallback colours: a new ButtonHue needs its own case, or c stays with default,
    // invalid colours.
    Hue c;
    switch (hue) {
    case ButtonHue::Green:
        c = {QColor(120, 220, 110), QColor(40, 168, 70), QColor(18, 110, 44), QColor(8, 60, 24)};
        break;
    case ButtonHue::Amber:
        c = {QColor(255, 200, 100), QColor(242, 138, 20), QColor(196, 84, 8), QColor(110, 40, 0)};
        break;
    case ButtonHue::Blue:
        c = {QColor(120, 180, 255), QColor(44, 118, 220), QColor(20, 66, 160), QColor(8, 28, 86)};
        break;
    case ButtonHue::Violet:
        c = {QColor(214, 140, 240), QColor(156, 70, 200), QColor(100, 30, 146), QColor(50, 8, 80)};
        break;
    case ButtonHue::Teal:
        c = {QColor(110, 226, 214), QColor(24, 150, 150), QColor(10, 96, 104), QColor(2, 48, 56)};
        break;
    case ButtonHue::Slate:
        c = {QColor(168, 186, 214), QColor(92, 112, 150), QColor(56, 70, 104), QColor(20, 28, 48)};
        break;
    }
    QImage img = transparentCanvas(w, h, scale);
    {
        // This painter must be gone before paintLettering opens its own on the image.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Set in by 1 because the edge is 2 wide and centred on the line: its outer side then
        // falls on the picture's border.
        const QRectF face(1, 1, w - 2, h - 2);
        QLinearGradient body(0, face.top(), 0, face.bottom());
        body.setColorAt(0, c.light);
        body.setColorAt(0.5, c.base);
        body.setColorAt(1, c.dark);
        p.setPen(QPen(c.edge, 2));
        p.setBrush(body);
        p.drawRoundedRect(face, radius, radius);
        // Glossy upper half and a light inner edge: the face looks like a pressable key.
        QLinearGradient gloss(0, face.top(), 0, face.top() + face.height() * 0.5);
        gloss.setColorAt(0, QColor(255, 255, 255, 120));
        // The alpha ends at 20, not 0, so the shine keeps a visible lower edge.
        gloss.setColorAt(1, QColor(255, 255, 255, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(gloss);
        p.drawRoundedRect(QRectF(face.left() + 4, face.top() + 3, face.width() - 8, face.height() * 0.46),
                          radius - 3, radius - 3);
        p.setPen(QPen(QColor(255, 255, 255, 70), 1));
        p.setBrush(Qt::NoBrush);
        // Set in by 2 with a radius 2 smaller, which keeps the inner line parallel to the border
        // at the corners.
        p.drawRoundedRect(face.adjusted(2, 2, -2, -2), radius - 2, radius - 2);
    }
    const QPainterPath label = fitted(tightTextOutline(text, QFont::Black, 0.06, widen), textBox);
    // Rim and gloss are off, so the near-white letters stay flat on the shiny key. The outline
    // takes the hue's darkest colour, nearly opaque.
    const LetterStyle st{{{{0, QColor(255, 255, 255)}, {1, QColor(236, 240, 255)}}},
                         withAlpha(c.edge, 235),
                         5,
                         QColor(0, 0, 0, 0),
                         0,
                         0,
                         QColor(0, 0, 0, 90)};
    paintLettering(img, label, st);
    return img;
}

} // namespace

QImage buttonFace(const QString& text, ButtonHue hue, int scale) {
    // On screen the width shrinks to 100/119 = 0.84 and the height grows to 64/53 = 1.21 of the
    // drawn size. Unwidened, a letter would come out at 0.70 of its proportions; with 1.22 it
    // comes out at 0.85.
    const int w = 119, h = 53;
    // The game stretches the face to 100 x 64; letters drawn a little wide come out upright.
    return keyFace(text, hue, scale, w, h, 11, QRectF(9, 10, w - 18, h - 20), 1.22);
}

QImage slimButtonFace(const QString& text, ButtonHue hue, int scale) {
    const int w = 144, h = 30;
    // Shown at its own size: the letters keep their shape.
    return keyFace(text, hue, scale, w, h, 8, QRectF(34, 6, w - 68, h - 12), 1.0);
}

QImage banner(const QString& text, BannerStyle style, int scale) {
    const int w = 665, h = 153;
    QImage img = transparentCanvas(w, h, scale);
    const LetterStyle& st = styleFor(style);
    // An empty text counts as Latin too, since all_of is true for an empty range. One letter
    // beyond ASCII sends the whole text down the other branch.
    const bool latin = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    const QPainterPath raw =
        latin ? textOutline(text, QFont::Black, 108, 0.92) : tightTextOutline(text, QFont::Black, 0.07);
    // Leaves 18 above and 22 below: the outline stands out by 8, and the shadow falls a further
    // 6.4 downwards.
    const QPainterPath path = fitted(raw, QRectF(24, 18, w - 48, h - 40));
    paintLettering(img, path, st);
    // Painted after the lettering so that the glints lie on top. They are placed from the path's
    // own bounds and so follow the text, whether it fills the box or not.
    if (sparkles(style)) {
        const QRectF b = path.boundingRect();
        const QColor glint = style == BannerStyle::Record ? QColor(255, 230, 250) : QColor(255, 248, 200);
        paintTwinkle(img, QPointF(b.left() + 4, b.top() + 8), 16, glint);
        paintTwinkle(img, QPointF(b.right() - 6, b.top() + 4), 13, glint);
        paintTwinkle(img, QPointF(b.right() - 30, b.bottom() - 4), 9, glint);
    }
    return img;
}
