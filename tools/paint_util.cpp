/*
 * Mixes colours, makes scaled canvases, blurs images, and turns text into outlines that can be
 * fitted to a box or given a soft shadow. Text outlines come out at a fixed size of 200 units
 * around the origin, which fitted() can then scale and place. paintSoftShadow() draws on a layer
 * from transparentCanvas(), softens it with blur() and lays it over the target. Scale travels with
 * each image as its device pixel ratio, and the blur reads it back to turn units into pixels.
 */
#include "paint_util.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <vector>

// Alpha is blended like the other channels, and a t outside 0 to 1 gives the nearer end.
QColor mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(std::clamp(alpha, 0, 255));
    return c;
}

// Needs at least one stop, as the first is read at once. Positions outside the list take the
// colour of the nearest end.
QColor along(std::initializer_list<std::pair<double, QColor>> stops, double t) {
    auto it = stops.begin();
    if (t <= it->first) return it->second;
    for (auto prev = it++; it != stops.end(); prev = it++) {
        // Here t lies past prev, so the divisor is above zero even if two stops share a position.
        // Between stops at 0.38 and 0.66, t = 0.52 mixes them half and half.
        if (t <= it->first)
            return mix(prev->second, it->second, (t - prev->first) / (it->first - prev->first));
    }
    return (stops.end() - 1)->second;
}

QImage transparentCanvas(int w, int h, int scale) {
    QImage img(w * scale, h * scale, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scale);
    img.fill(Qt::transparent);
    return img;
}

namespace {

// One running-sum box pass along rows (horizontal) or columns.
void boxPass(QImage& img, int r, bool horizontal) {
    // Averages each byte of a pixel on its own. That suits premultiplied pixels, where a
    // transparent pixel has no colour to bleed into its neighbours.
    const int w = img.width(), h = img.height();
    const int len = horizontal ? w : h, lines = horizontal ? h : w;
    // Old values of the line: the image is overwritten in place while later windows still have to
    // subtract the pixels behind them.
    std::vector<uint32_t> line(len);
    auto px = [&](int lineNo, int i) -> QRgb& {
        return horizontal ? reinterpret_cast<QRgb*>(img.scanLine(lineNo))[i]
                          : reinterpret_cast<QRgb*>(img.scanLine(i))[lineNo];
    };
    const int win = 2 * r + 1;
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < len; ++i)
            line[i] = px(l, i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            // Pixels past the ends count as zero while the divisor stays win, so shapes touching
            // the border fade there.
            if (i < 0 || i >= len) return;
            const uint32_t v = line[i];
            for (int c = 0; c < 4; ++c)
                sum[c] += sign * int((v >> (8 * c)) & 0xff);
        };
        for (int i = -r; i <= r; ++i)
            add(i, 1);
        for (int i = 0; i < len; ++i) {
            uint32_t out = 0;
            // Half a window is added to round to nearest. With r = 1, a lone 255 between zeros
            // becomes (255 + 1) / 3 = 85.
            for (int c = 0; c < 4; ++c)
                out |= uint32_t((sum[c] + win / 2) / win) << (8 * c);
            px(l, i) = out;
            add(i - r, -1);
            add(i + r + 1, 1);
        }
    }
}

} // namespace

void blur(QImage& img, int radius) {
    if (radius <= 0) return;
    if (img.format() != QImage::Format_ARGB32_Premultiplied)
        img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three passes of a third of the radius each approach a Gaussian.
    const int r = std::max(1, radius / 2) * qRound(img.devicePixelRatio());
    // Radius 16 at scale 2 gives r = 16 pixels, a window of 33. Rows then columns make each round
    // a square average.
    for (int k = 0; k < 3; ++k) {
        boxPass(img, r, true);
        boxPass(img, r, false);
    }
}

QPainterPath textOutline(const QString& text, int weight, double letterSpacingPercent, double xStretch) {
    QFont f(QStringLiteral("Noto Sans CJK JP"));
    f.setPixelSize(200);
    f.setWeight(QFont::Weight(weight));
    f.setLetterSpacing(QFont::PercentageSpacing, letterSpacingPercent);
    f.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(0, 0, f, text);
    if (xStretch != 1.0) path = QTransform::fromScale(xStretch, 1.0).map(path);
    return path;
}

QPainterPath tightTextOutline(const QString& text, int weight, double gapEm, double xStretch) {
    QFont f(QStringLiteral("Noto Sans CJK JP"));
    f.setPixelSize(200);
    f.setWeight(QFont::Weight(weight));
    f.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    double cursor = 0;
    for (const QChar ch : text) {
        if (ch.isSpace()) {
            cursor += 200 * 0.3;
            continue;
        }
        QPainterPath glyph;
        glyph.addText(0, 0, f, QString(ch));
        const QRectF b = glyph.boundingRect();
        // The cursor marks where the next glyph's ink starts, so the glyph's own left margin is
        // taken off.
        path.addPath(glyph.translated(cursor - b.left(), 0));
        cursor += b.width() + 200 * gapEm;
    }
    if (xStretch != 1.0) path = QTransform::fromScale(xStretch, 1.0).map(path);
    return path;
}

QPainterPath fitted(const QPainterPath& path, const QRectF& box) {
    const QRectF b = path.boundingRect();
    // The smaller ratio keeps the whole path inside: 400 x 200 into 100 x 80 scales by 0.25 and
    // leaves 15 free above and below.
    const double s = std::min(box.width() / b.width(), box.height() / b.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(s, s);
    t.translate(-b.center().x(), -b.center().y());
    return t.map(path);
}

void paintSoftShadow(QImage& img, const QPainterPath& path, const QColor& colour, QPointF offset, int radius,
                     double strokeWidth) {
    const QSize units = img.deviceIndependentSize().toSize();
    QImage layer = transparentCanvas(units.width(), units.height(), qRound(img.devicePixelRatio()));
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(offset);
        p.setBrush(colour);
        if (strokeWidth > 0) {
            p.setPen(QPen(colour, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else {
            p.setPen(Qt::NoPen);
        }
        p.drawPath(path);
    }
    // The layer's painter has closed by now, since blur() rewrites the pixels directly.
    blur(layer, radius);
    QPainter p(&img);
    p.drawImage(0, 0, layer);
}

void paintTwinkle(QImage& img, QPointF at, double size, const QColor& colour) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient halo(at, size * 0.9);
    halo.setColorAt(0, withAlpha(colour, 150));
    halo.setColorAt(1, withAlpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(at, size * 0.9, size * 0.9);
    QPainterPath star;
    // Control points this close to the centre pull the sides inwards, leaving four thin points.
    const double w = size * 0.13;
    star.moveTo(at.x(), at.y() - size);
    star.quadTo(at.x() + w, at.y() - w, at.x() + size, at.y());
    star.quadTo(at.x() + w, at.y() + w, at.x(), at.y() + size);
    star.quadTo(at.x() - w, at.y() + w, at.x() - size, at.y());
    star.quadTo(at.x() - w, at.y() - w, at.x(), at.y() - size);
    p.setBrush(colour);
    p.drawPath(star);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(at, size * 0.12, size * 0.12);
}
