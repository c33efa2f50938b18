#pragma once
// Small painting helpers shared by the picture groups of the generator.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <initializer_list>
#include <utility>

QColor mix(const QColor& a, const QColor& b, double t);
QColor withAlpha(QColor c, int alpha);
// Colour along a list of (position, colour) stops, positions rising from 0 to 1.
QColor along(std::initializer_list<std::pair<double, QColor>> stops, double t);

// A canvas of w x h drawing units at `scale` pixels a unit: painters on it draw in units, so the
// same drawing code makes the picture at every scale.
QImage transparentCanvas(int w, int h, int scale = 1);
// Three box passes: close to a Gaussian of the given radius (in drawing units), on a premultiplied image.
void blur(QImage& img, int radius);

// The outline of `text` in the game's Japanese face, before fitting.
QPainterPath textOutline(const QString& text, int weight, double letterSpacingPercent = 100,
                         double xStretch = 1.0);
// The same, set letter by letter from each glyph's ink with `gapEm` between: the wide boxes of
// full-width kana and punctuation ("！") otherwise leave holes in short display words.
QPainterPath tightTextOutline(const QString& text, int weight, double gapEm, double xStretch = 1.0);
// Scales and centres a path into `box`, keeping its proportions.
QPainterPath fitted(const QPainterPath& path, const QRectF& box);

// Draws the path's silhouette, blurred, as a soft shadow or glow.
void paintSoftShadow(QImage& img, const QPainterPath& path, const QColor& colour, QPointF offset, int radius,
                     double strokeWidth = 0);

// A four-pointed twinkle, as on the lettering.
void paintTwinkle(QImage& img, QPointF at, double size, const QColor& colour);
