// The riverside behind the fireflies: sky, hills, a far bank, the river mirroring them, and the
// reeds of the near bank. One painter for the three moods so the stages feel like one evening.
#include "art.h"
#include "paint_util.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// The scene is laid out in these units at every scale; multiply by scaleOf() to reach pixels.
constexpr int W = 640, H = 480;
// The sky and hills end at this height and the river fills the 204 units below it.
constexpr int Waterline = 276;

// Filled by position in paletteFor(), so a field added or moved here must be added or moved in all
// three lists.
struct Palette {
    QColor skyTop, skyHigh, skyMid, skyLow, horizon;
    QColor glow;
    double glowStrength;
    QColor cloudLit, cloudDark;
    double cloudAmount;
    QColor farHill, nearHill, bank, silhouette;
    QColor water;
    int stars;
    // Also decides where the river's bright column falls and what colour it has.
    bool moon;
    bool milkyWay;
    // How many of the fixed window positions are lit, counted from the left.
    int houseLights;
    double brightness;
};

Palette paletteFor(Mood mood) {
    switch (mood) {
    case Mood::Dusk:
        return {QColor(14, 16, 52),
                QColor(30, 34, 92),
                QColor(70, 52, 118),
                QColor(150, 82, 120),
                QColor(226, 138, 96),
                QColor(255, 150, 80),
                0.55,
                QColor(214, 120, 130),
                QColor(58, 44, 98),
                0.8,
                QColor(62, 50, 104),
                QColor(36, 30, 70),
                QColor(20, 17, 42),
                QColor(8, 7, 18),
                QColor(12, 16, 44),
                26,
                false,
                false,
                5,
                1.0};
    case Mood::Evening:
        return {QColor(8, 10, 36),
                QColor(18, 24, 72),
                QColor(38, 40, 100),
                QColor(74, 58, 118),
                QColor(128, 84, 126),
                QColor(190, 110, 140),
                0.25,
                QColor(150, 150, 190),
                QColor(30, 30, 70),
                0.45,
                QColor(40, 38, 86),
                QColor(24, 22, 56),
                QColor(14, 13, 34),
                QColor(6, 6, 15),
                QColor(8, 12, 36),
                90,
                true,
                false,
                4,
                1.0};
    // Night leaves the switch and takes the palette below, so the function returns a value on
    // every path.
    case Mood::Night:
        break;
    }
    return {QColor(3, 4, 16),
            QColor(7, 10, 34),
            QColor(14, 18, 54),
            QColor(22, 26, 66),
            QColor(34, 36, 80),
            QColor(80, 90, 150),
            0.12,
            QColor(60, 70, 110),
            QColor(12, 14, 36),
            0.15,
            QColor(20, 22, 52),
            QColor(12, 13, 34),
            QColor(8, 8, 22),
            QColor(3, 3, 9),
            QColor(4, 6, 20),
            420,
            false,
            true,
            1,
            1.0};
}

QColor skyAt(const Palette& pal, double y) {
    // Height as a share of the sky: y = 138 gives 0.5, about 43 per cent of the way from skyHigh
    // to skyMid. Rows below the waterline stay at the horizon colour.
    const double t = std::clamp(y / Waterline, 0.0, 1.0);
    return along(
        {{0.0, pal.skyTop}, {0.38, pal.skyHigh}, {0.66, pal.skyMid}, {0.86, pal.skyLow}, {1.0, pal.horizon}},
        t);
}

// Pixels a drawing unit: the loops below work on pixels, the painters on units.
int scaleOf(const QImage& img) {
    return qRound(img.devicePixelRatio());
}

void paintSky(QImage& img, const Palette& pal) {
    const int s = scaleOf(img);
    // Runs two units past the waterline so that shapes ending there have sky behind them;
    // paintRiver() later overwrites those rows.
    for (int y = 0; y < (Waterline + 2) * s; ++y) {
        const QColor c = skyAt(pal, double(y) / s);
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = c.rgba();
    }
    // The light of the sun that has just gone, low over the right-hand hills.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A circle of radius 1 that the transform below stretches to 330 x 130 around its centre,
    // which turns the round gradient into a wide, flat glow. The half below the waterline
    // disappears under the river.
    QRadialGradient g(QPointF(430, Waterline), 1);
    g.setColorAt(0, withAlpha(pal.glow, int(255 * pal.glowStrength)));
    g.setColorAt(0.45, withAlpha(pal.glow, int(110 * pal.glowStrength)));
    g.setColorAt(1, withAlpha(pal.glow, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.setTransform(QTransform::fromTranslate(430, Waterline).scale(330, 130).translate(-430, -Waterline));
    p.drawEllipse(QPointF(430, Waterline), 1, 1);
}

void paintMilkyWay(QImage& img, SeededRandom& rng) {
    // The haze has a layer of its own so that the dark lanes and the blur act on the haze alone
    // and leave the sky behind it whole.
    QImage haze = transparentCanvas(W, H, scaleOf(img));
    {
        QPainter p(&haze);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // A band rising from the lower left to the upper right.
        for (int i = 0; i < 90; ++i) {
            // Position along the band: 0 is (-40, 250) and 1 is (680, 20), both outside the canvas
            // sideways, so the band has no visible ends.
            const double t = rng.unit();
            const double x = -40 + t * 720;
            const double y = 250 - t * 230 + rng.range(-30, 30);
            const double r = rng.range(14, 40);
            p.setBrush(QColor(120, 130, 190, int(rng.range(6, 16))));
            p.drawEllipse(QPointF(x, y), r * 1.6, r);
        }
        // Dark lanes through the band.
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        for (int i = 0; i < 18; ++i) {
            const double t = rng.unit();
            p.setBrush(QColor(0, 0, 0, int(rng.range(20, 50))));
            p.drawEllipse(QPointF(-40 + t * 720, 250 - t * 230 + rng.range(-10, 10)), rng.range(20, 50),
                          rng.range(4, 9));
        }
    }
    blur(haze, 16);
    QPainter p(&img);
    p.drawImage(0, 0, haze);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 700; ++i) {
        const double t = rng.unit();
        // Three draws added together gather around zero, so the fine stars crowd the middle of the
        // band and thin out towards 60 units either side.
        const double spread = (rng.unit() + rng.unit() + rng.unit() - 1.5) * 40;
        const double x = -40 + t * 720, y = 250 - t * 230 + spread;
        // Drops stars above the picture or low over the hills. The skip comes before the
        // brightness and size draws, so changing this limit also shifts the random numbers that
        // later sky painting receives.
        if (y < 0 || y > Waterline - 30) continue;
        p.setBrush(QColor(210, 215, 255, int(rng.range(30, 110))));
        const double r = rng.range(0.35, 0.8);
        p.drawEllipse(QPointF(x, y), r, r);
    }
}

void paintStars(QImage& img, const Palette& pal, SeededRandom& rng) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < pal.stars; ++i) {
        // Each star takes four draws whatever its look, so restyling the halos or crosses below
        // does not move the other stars or the clouds.
        const double x = rng.range(0, W);
        // More stars high up, where the sky is darkest.
        const double y = std::pow(rng.unit(), 1.5) * (Waterline - 60);
        // Dims stars towards the horizon. The lowest possible y is 216, which still leaves 1 - 216
        // / 236, about 0.08, so alpha does not go negative.
        const double fade = 1.0 - y / (Waterline - 40);
        const double bright = rng.unit();
        const double tint = rng.unit();
        const QColor c = tint < 0.3    ? QColor(200, 215, 255)
                         : tint < 0.45 ? QColor(255, 236, 200)
                                       : QColor(245, 245, 255);
        // Squaring keeps most stars faint: bright = 0.5 gives 50 + 51 = 101 before fading, against
        // 255 for the brightest.
        const int alpha = int((50 + 205 * bright * bright) * fade);
        const double r = 0.45 + 0.9 * bright * bright;
        if (bright > 0.9) {
            QRadialGradient g(QPointF(x, y), r * 5);
            g.setColorAt(0, withAlpha(c, alpha / 3));
            g.setColorAt(1, withAlpha(c, 0));
            p.setBrush(g);
            p.drawEllipse(QPointF(x, y), r * 5, r * 5);
            // The very brightest also get a thin cross of light, ten radii from end to end.
            if (bright > 0.965) {
                p.setBrush(withAlpha(c, alpha / 2));
                p.drawRect(QRectF(x - r * 5, y - 0.35, r * 10, 0.7));
                p.drawRect(QRectF(x - 0.35, y - r * 5, 0.7, r * 10));
            }
        }
        p.setBrush(withAlpha(c, alpha));
        p.drawEllipse(QPointF(x, y), r, r);
    }
}

void paintMoon(QImage& img) {
    // paintRiver() puts its column of light at the same x, 508, so the two must move together. No
    // random draws are made here, so having a moon does not disturb the clouds that follow.
    const QPointF c(508, 76);
    const double r = 17;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QRadialGradient halo(c, 120);
    halo.setColorAt(0, QColor(220, 225, 255, 90));
    halo.setColorAt(0.2, QColor(180, 190, 240, 40));
    halo.setColorAt(1, QColor(150, 160, 230, 0));
    p.setBrush(halo);
    p.drawEllipse(c, 120, 120);
    // The gradient's centre is moved up and left of the disc's, which shades the lower right and
    // makes the moon look round.
    QRadialGradient disc(c + QPointF(-5, -5), r * 1.4);
    disc.setColorAt(0, QColor(255, 252, 232));
    disc.setColorAt(1, QColor(226, 222, 196));
    p.setBrush(disc);
    p.drawEllipse(c, r, r);
    // Seas on the face.
    p.setBrush(QColor(190, 186, 160, 110));
    p.drawEllipse(c + QPointF(-6, -4), 6, 4.5);
    p.drawEllipse(c + QPointF(4, 3), 5, 6);
    p.drawEllipse(c + QPointF(-3, 8), 3.5, 2.5);
    p.setBrush(QColor(200, 196, 170, 80));
    p.drawEllipse(c + QPointF(8, -7), 3, 2.5);
}

void paintClouds(QImage& img, const Palette& pal, SeededRandom& rng) {
    if (pal.cloudAmount <= 0) return;
    QImage layer = transparentCanvas(W, H, scaleOf(img));
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Long thin banks, thick in the middle and frayed at the ends; their undersides catch
        // the low light, more so the nearer they are to the horizon.
        for (int bank = 0; bank < 6; ++bank) {
            const double cy = 70 + bank * 26 + rng.range(-10, 10);
            const double cx = rng.range(60, 580);
            const double len = rng.range(120, 260);
            const double slope = rng.range(-0.04, 0.04);
            // Goes from 0 at y = 60 to 1 at y = 220, so a bank at y = 140 is half lit.
            const double lit = std::clamp((cy - 60) / 160.0, 0.0, 1.0);
            const int puffs = 16;
            for (int k = 0; k < puffs; ++k) {
                // One puff in each sixteenth of the length, jittered inside it: irregular, but
                // without large holes.
                const double u = (k + rng.unit()) / puffs;
                const double body = std::sin(u * 3.1416);
                const double x = cx + (u - 0.5) * len;
                const double y = cy + (x - cx) * slope + rng.range(-1.5, 1.5);
                const double rx = rng.range(14, 30) * (0.4 + 0.6 * body),
                             ry = rng.range(2, 4.5) * (0.5 + body);
                p.setBrush(withAlpha(pal.cloudDark, int(rng.range(50, 90) * pal.cloudAmount)));
                p.drawEllipse(QPointF(x, y), rx, ry);
                // The lit ellipse is smaller and sits lower than the dark one, so its colour shows
                // along the underside.
                p.setBrush(
                    withAlpha(pal.cloudLit, int(rng.range(40, 90) * pal.cloudAmount * (0.25 + 0.75 * lit))));
                p.drawEllipse(QPointF(x + rng.range(-3, 3), y + ry * 0.55), rx * 0.8, ry * 0.5);
            }
        }
    }
    // Blurring the finished layer melts the puffs into one bank while leaving the sky behind
    // sharp.
    blur(layer, 4);
    QPainter p(&img);
    p.drawImage(0, 0, layer);
}

// A smooth ridge line from a few sine waves with seeded phases.
QPainterPath ridge(SeededRandom& rng, double base, double amp, int waves, double bottom) {
    // Room for six waves; at least two are needed, because the roughness below reads the first two
    // phases.
    double phase[6], freq[6], weight[6];
    for (int i = 0; i < waves; ++i) {
        phase[i] = rng.range(0, 6.283);
        // Later waves are shorter and weigh less: the first spans about 1570 units, wider than the
        // picture, and gives the broad slope, while the others add smaller humps.
        freq[i] = (0.004 + 0.006 * i) * rng.range(0.8, 1.25);
        weight[i] = 1.0 / (1 + i * 0.9);
    }
    QPainterPath path;
    path.moveTo(-2, bottom);
    // Starts and ends two units outside the picture so that the softened side edges of the shape
    // stay out of sight.
    for (int x = -2; x <= W + 2; x += 2) {
        double h = 0;
        for (int i = 0; i < waves; ++i)
            h += weight[i] * std::sin(x * freq[i] + phase[i]);
        // Fine roughness: wooded slopes rather than smooth dunes.
        h += 0.05 * std::sin(x * 0.09 + phase[0] * 3) + 0.03 * std::sin(x * 0.23 + phase[1] * 5);
        // y grows downwards, so a positive h is subtracted to raise the ridge above base.
        path.lineTo(x, base - amp * h);
    }
    path.lineTo(W + 2, bottom);
    path.closeSubpath();
    return path;
}

void paintHills(QImage& img, const Palette& pal, SeededRandom& rng) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Far range: hazy, taking the sky's colour.
    QLinearGradient far(0, 170, 0, Waterline);
    far.setColorAt(0, mix(pal.farHill, pal.skyLow, 0.25));
    far.setColorAt(1, mix(pal.farHill, pal.horizon, 0.15));
    p.setBrush(far);
    // Painted from back to front, each layer covering the foot of the one before. The ridges share
    // one random sequence, so changing the number of waves here also reshapes the near hill and
    // the land after it.
    p.drawPath(ridge(rng, 214, 22, 4, Waterline + 2));
    QLinearGradient nearG(0, 220, 0, Waterline);
    nearG.setColorAt(0, pal.nearHill);
    nearG.setColorAt(1, mix(pal.nearHill, pal.bank, 0.6));
    p.setBrush(nearG);
    p.drawPath(ridge(rng, 246, 13, 5, Waterline + 2));

    // The far bank: a low strip with clumps of trees.
    p.setBrush(pal.bank);
    p.drawRect(QRectF(0, Waterline - 8, W, 10));
    double x = -10;
    while (x < W + 10) {
        const bool clump = rng.unit() < 0.6;
        const double span = rng.range(30, 110);
        if (clump) {
            for (double t = x; t < x + span; t += rng.range(3, 7)) {
                // The sine makes crowns small at the ends of a clump and large in the middle. The
                // 0.2 shift takes it below zero at the right end, and the test for r > 1 drops
                // those crowns.
                const double r = rng.range(3, 8) * std::sin((t - x) / span * 3.1416 + 0.2);
                if (r > 1) p.drawEllipse(QPointF(t, Waterline - 8 - r * 0.6), r, r * 1.1);
            }
        }
        x += span;
    }
}

void paintHouseLights(QImage& img, const Palette& pal, SeededRandom& rng) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double xs[] = {118, 139, 163, 171, 196, 452};
    for (int i = 0; i < 6; ++i) {
        // Draw the same numbers in every mood so that what follows stays the same place.
        const QPointF c(xs[i] + rng.range(-2, 2), Waterline - 10 + rng.range(-2, 1));
        // Dusk lights five windows, Evening four and Night just the leftmost.
        if (i >= pal.houseLights) continue;
        QRadialGradient g(c, 3.5);
        g.setColorAt(0, QColor(255, 190, 110, 90));
        g.setColorAt(1, QColor(255, 170, 90, 0));
        p.setBrush(g);
        p.drawEllipse(c, 3.5, 3.5);
        p.setBrush(QColor(255, 206, 130, 220));
        p.drawRect(QRectF(c.x() - 0.6, c.y() - 0.5, 1.2, 1.0));
    }
}

// The river mirrors the scene above the waterline, rippled, darker towards the viewer.
void paintRiver(QImage& img, const Palette& pal, SeededRandom& rng) {
    // Holds what has been painted so far, so hills, house lights and far reeds are mirrored. The
    // near bank and the wild fireflies come later and have no reflection.
    const QImage above = img.copy();
    double phase[3];
    for (double& ph : phase)
        ph = rng.range(0, 6.283);
    const int s = scaleOf(img), waterline = Waterline * s, w = img.width();
    for (int y = waterline; y < img.height(); ++y) {
        const double d = double(y - waterline) / s;
        // The first river row reads the row just above the waterline, and each unit down reads
        // 0.92 units further up. The bottom row reaches about y = 88, so the sky above that is not
        // mirrored.
        const int srcY = std::clamp(int(waterline - 1 - d * 0.92 * s), 0, waterline - 1);
        const double amp = 0.6 + d * 0.05;
        // One shift for the whole row, from two sines whose periods do not line up. It grows from
        // under one unit at the bank to at most about 16 at the bottom.
        const double dx = amp * (std::sin(d * 0.55 + phase[0]) + 0.5 * std::sin(d * 1.37 + phase[1]));
        // Share of the reflection kept: 0.72 at the bank, falling to 0.42 from 200 units down. The
        // rest is the water colour.
        const double keep = 0.72 - 0.3 * std::min(1.0, d / 200);
        const QRgb* src = reinterpret_cast<const QRgb*>(above.constScanLine(srcY));
        QRgb* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The shift is in units, hence the scale; sampling past a side repeats the edge pixel.
            const int sx = std::clamp(int(std::lround(x + dx * s)), 0, w - 1);
            // From here to the end of the loop body, s is the sampled colour and hides the scale
            // of the same name used just above.
            const QColor s = QColor::fromRgb(src[sx]);
            const QColor m = mix(pal.water, s, keep);
            dst[x] = m.rgba();
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Ripples catching the light: a column under the glow (or the moon), faint streaks elsewhere.
    const double lightX = pal.moon ? 508 : 430;
    const QColor light = pal.moon ? QColor(235, 235, 215) : mix(pal.glow, QColor(255, 220, 170), 0.3);
    const double lightAlpha = pal.moon ? 190 : 230 * pal.glowStrength;
    for (int i = 0; i < 420; ++i) {
        // The power crowds ripples towards the far bank, as distance would: a draw of 0.5 lands 77
        // units down, not 102.
        const double d = std::pow(rng.unit(), 1.4) * (H - Waterline);
        const double y = Waterline + 2 + d;
        const double len = 4 + d * rng.range(0.08, 0.3);
        const bool inColumn = rng.unit() < 0.55;
        const double spread = 22 + d * 0.45;
        // Two draws less one gather around the light, within a column that widens from 22 units at
        // the bank to about 114 at the bottom.
        const double x = inColumn ? lightX + (rng.unit() + rng.unit() - 1) * spread : rng.range(0, W);
        const double near = std::exp(-std::pow((x - lightX) / spread, 2));
        // Column ripples fade away from its centre and lose up to 60 per cent of their strength
        // towards the viewer; the scattered ones share a flat, low alpha.
        const double alpha = inColumn ? lightAlpha * near * (1 - d / (H - Waterline) * 0.6) : 22;
        const QColor c = inColumn ? light : mix(pal.skyMid, QColor(200, 200, 230), 0.3);
        p.setBrush(withAlpha(c, int(alpha * rng.range(0.4, 1.0))));
        p.drawRoundedRect(QRectF(x - len / 2, y, len, 0.8 + d * 0.006), 0.5, 0.5);
    }
    // A faint bright seam where the water meets the far bank, strongest under the light.
    QLinearGradient seam(0, 0, W, 0);
    const QColor sc = mix(pal.horizon, QColor(255, 255, 255), 0.2);
    seam.setColorAt(0, withAlpha(sc, 0));
    seam.setColorAt(lightX / W, withAlpha(sc, 45));
    seam.setColorAt(1, withAlpha(sc, 0));
    p.setBrush(seam);
    p.drawRect(QRectF(0, Waterline, W, 1));
}

// One reed: a tapering stalk, a couple of arching leaves, sometimes a cattail head.
void paintReed(QPainter& p, QPointF base, double height, double lean, SeededRandom& rng, bool head) {
    const QPointF top(base.x() + lean, base.y() - height);
    // The control point takes a fifth of the lean at just over half the height, so the stalk rises
    // almost straight and bends near its tip.
    const QPointF ctrl(base.x() + lean * 0.2, base.y() - height * 0.55);
    // The curve is worked out by hand because the stalk's sides, the leaves and the head all need
    // points on the same centre line.
    auto point = [&](double t) {
        const double u = 1 - t;
        return u * u * base + 2 * u * t * ctrl + t * t * top;
    };
    QPainterPath stalk;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const QPointF q = point(t);
        // Half the stalk's width, from 1.95 at the foot to 0.35 at the tip. The way back down
        // repeats this formula, so change both together.
        const double w = 1.6 * (1 - t) + 0.35;
        if (i == 0)
            stalk.moveTo(q.x() - w, q.y());
        else
            stalk.lineTo(q.x() - w, q.y());
    }
    for (int i = steps; i >= 0; --i) {
        const double t = double(i) / steps;
        const QPointF q = point(t);
        stalk.lineTo(q.x() + 1.6 * (1 - t) + 0.35, q.y());
    }
    // Pen and brush are the caller's: paintNearBank() sets no pen and the silhouette colour.
    p.drawPath(stalk);

    const int leaves = 1 + int(rng.unit() * 3);
    for (int k = 0; k < leaves; ++k) {
        const double t = rng.range(0.05, 0.45);
        const QPointF from = point(t);
        const double side = rng.unit() < 0.5 ? -1 : 1;
        const double len = height * rng.range(0.35, 0.7);
        const QPointF tip = from + QPointF(side * len * rng.range(0.35, 0.7), -len * rng.range(0.2, 0.8));
        // Almost straight above the leaf's root, so the leaf climbs first and then arches over to
        // its tip.
        const QPointF c1 = from + QPointF(side * len * 0.1, -len * 0.9);
        QPainterPath leaf;
        leaf.moveTo(from + QPointF(-1.4, 0));
        leaf.quadTo(c1 + QPointF(-1.5, 0), tip);
        leaf.quadTo(c1 + QPointF(1.8, 2), from + QPointF(1.4, 3));
        leaf.closeSubpath();
        p.drawPath(leaf);
    }
    if (head) {
        const QPointF hc = point(0.86);
        QPainterPath cat;
        cat.addRoundedRect(QRectF(hc.x() - 2.8, hc.y() - 10, 5.6, 20), 2.8, 2.8);
        p.drawPath(cat);
        p.drawRect(QRectF(top.x() - 0.5, top.y() - 6, 1, 8));
    }
}

void paintNearBank(QImage& img, const Palette& pal, SeededRandom& rng) {
    // The last user of the land sequence, so changes to the draws in here move nothing outside
    // this function.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The bank under the viewer: higher at both sides, dipping to the water in the middle.
    auto bankY = [](double x) {
        const double t = x / W;
        // Smaller is higher: the bank peaks near y = 388 at the left and 402 at the right and lies
        // near 440 in the middle, give or take the 6 units of the wave.
        return 440 - 52 * std::exp(-std::pow((t - 0.05) / 0.22, 2)) -
               38 * std::exp(-std::pow((t - 0.97) / 0.18, 2)) + 6 * std::sin(x * 0.03);
    };
    QPainterPath ground;
    ground.moveTo(0, H);
    for (int x = 0; x <= W; x += 4)
        ground.lineTo(x, bankY(x));
    ground.lineTo(W, H);
    ground.closeSubpath();
    // A faint rim of sky light on the water's edge, then the dark bank.
    p.setBrush(withAlpha(mix(pal.skyMid, QColor(255, 255, 255), 0.2), 60));
    // Drawn first and 1.5 units higher, so the ground covers everything but a thin line along its
    // edge.
    p.drawPath(ground.translated(0, -1.5));
    // This brush stays set for the grass and the reeds, which merge with the bank into one dark
    // shape.
    p.setBrush(pal.silhouette);
    p.drawPath(ground);

    // Grass along the edge.
    for (int x = 0; x < W; x += 2) {
        // Rooted two units inside the bank so that no gap opens under the blades.
        const double y = bankY(x) + 2;
        const int blades = 1 + int(rng.unit() * 2);
        for (int k = 0; k < blades; ++k) {
            const double h = rng.range(5, 18) * (0.6 + 0.8 * std::exp(-std::pow((x - 320.0) / 260, 2) * 0));
            const double lean = rng.range(-6, 6);
            QPainterPath blade;
            const double bx = x + rng.range(-1, 1);
            blade.moveTo(bx - 1.1, y);
            blade.quadTo(bx + lean * 0.3, y - h * 0.6, bx + lean, y - h);
            blade.quadTo(bx + lean * 0.3 + 0.6, y - h * 0.5, bx + 1.1, y);
            blade.closeSubpath();
            p.drawPath(blade);
        }
    }
    // Reed beds at both sides; a few low ones across the far bank.
    struct Bed {
        double from, to;
        int count;
        double minH, maxH;
    };
    const Bed beds[] = {
        {-10, 140, 26, 60, 190}, {500, 650, 24, 50, 170}, {200, 260, 5, 20, 45}, {380, 420, 4, 18, 40}};
    for (const Bed& bed : beds) {
        for (int i = 0; i < bed.count; ++i) {
            const double x = rng.range(bed.from, bed.to);
            // Goes from 0 at either end of the bed to 1 in its middle. In the first bed, x = 27.5
            // gives 37.5 / 75 = 0.5, which limits the height to 60 + 130 * 0.7 = 151, so beds
            // taper at the sides.
            const double edge = std::min(x - bed.from, bed.to - x) / ((bed.to - bed.from) / 2);
            const double h = bed.minH + (bed.maxH - bed.minH) * rng.unit() * (0.4 + 0.6 * edge);
            const double lean = rng.range(-0.25, 0.25) * h;
            // Cattail heads need a height above 70, which the two low beds cannot reach. Shorter
            // reeds skip the extra draw, so changing a bed's heights also changes the reeds after
            // it.
            paintReed(p, QPointF(x, bankY(x) + 6), h, lean, rng, h > 70 && rng.unit() < 0.45);
        }
    }
}

void paintFarReeds(QImage& img, const Palette& pal, SeededRandom& rng) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Halfway between bank and silhouette, so the blades stand out slightly against the bank.
    p.setBrush(mix(pal.bank, pal.silhouette, 0.5));
    for (int i = 0; i < 70; ++i) {
        const double x = rng.range(0, W);
        const double h = rng.range(3, 9);
        const double lean = rng.range(-2, 2);
        QPainterPath blade;
        // The foot lies below the waterline, where paintRiver() covers it, so the blades seem to
        // grow from the water's edge.
        blade.moveTo(x - 0.6, Waterline + 1);
        blade.quadTo(x, Waterline - h * 0.5, x + lean, Waterline - h);
        blade.quadTo(x + 0.3, Waterline - h * 0.5, x + 0.6, Waterline + 1);
        p.drawPath(blade);
    }
}

// A few wild fireflies drifting over the reeds, far smaller than the game's own.
void paintWildFireflies(QImage& img, SeededRandom& rng, int count) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        // Sides alternate, leaving the middle of the picture free: a count of 7 puts four on the
        // left and three on the right.
        const bool left = i % 2 == 0;
        const QPointF c(left ? rng.range(10, 170) : rng.range(480, 630), rng.range(300, 430));
        const double r = rng.range(4, 8);
        QRadialGradient g(c, r);
        g.setColorAt(0, QColor(220, 255, 130, 170));
        g.setColorAt(0.3, QColor(170, 240, 70, 80));
        g.setColorAt(1, QColor(120, 220, 40, 0));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
        p.setBrush(QColor(240, 255, 180, 220));
        p.drawEllipse(c, 0.9, 0.9);
    }
}

void paintVignette(QImage& img, const Palette& pal) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(W / 2.0, H * 0.45), W * 0.75);
    // Clear out to 264 units from the centre. The lower corners lie about 415 units away, where
    // the darkening reaches an alpha of about 84.
    g.setColorAt(0.55, QColor(0, 0, 0, 0));
    g.setColorAt(1, QColor(0, 0, 10, int(120 * pal.brightness)));
    p.fillRect(QRect(0, 0, W, H), g);
}

} // namespace

QImage riverside(Mood mood, int scale) {
    const Palette pal = paletteFor(mood);
    // Each mood has its own stars, but hills, banks and reeds come from one seed: the same place.
    SeededRandom sky(0x5EEDull + uint64_t(mood) * 977);
    // Passed on through hills, house lights, far reeds, river and near bank in that order. An
    // extra draw in one of them changes the shapes in those that follow, in every mood alike.
    SeededRandom land(0x41CE5ull);
    // The pixels start out undefined. paintSky() fills the top and paintRiver() fills the rest, so
    // neither can be left out.
    QImage img(W * scale, H * scale, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scale);
    paintSky(img, pal);
    if (pal.milkyWay) paintMilkyWay(img, sky);
    paintStars(img, pal, sky);
    if (pal.moon) paintMoon(img);
    paintClouds(img, pal, sky);
    paintHills(img, pal, land);
    paintHouseLights(img, pal, land);
    paintFarReeds(img, pal, land);
    // Has to follow everything that should be reflected and come before the near bank, which
    // overlaps the water.
    paintRiver(img, pal, land);
    paintNearBank(img, pal, land);
    // Uses the sky sequence, so the fireflies sit differently in each mood while the land stays
    // put.
    paintWildFireflies(img, sky, mood == Mood::Dusk ? 4 : mood == Mood::Evening ? 7 : 10);
    paintVignette(img, pal);
    // Every pixel is opaque by now, so dropping the alpha channel loses nothing.
    return img.convertToFormat(QImage::Format_RGB32);
}
