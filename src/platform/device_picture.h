#pragma once
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QTransform>
#include <vector>

class QPainter;

// Pictures drawn at whole device pixels. The stage's items move and breathe by fractions of a
// pixel every frame; filtering a picture through the painter's transform each frame costs far
// more than blitting a copy prepared once for the size it has on screen.
class DevicePicture {
public:
    // Draws `picture` stretched over `target` (item coordinates). Under a painter that only
    // moves and scales, a smoothly scaled copy, shared by every control showing the same picture
    // at the same device size, is blitted with its edges on the nearest pixels; otherwise the
    // picture is scaled on the fly.
    static void drawStretched(QPainter* p, const QRectF& target, const QImage& picture);
    // Draws the `source` part of `picture` (all of it when empty) unscaled at the whole pixel
    // nearest to `topLeft` (item coordinates) under a painter that only moves; under any other
    // painter, as the painter maps it.
    static void drawAtPixel(QPainter* p, const QPointF& topLeft, const QImage& picture,
                            const QRect& source = {});

    // Draws `picture` unscaled with its top left corner at `topLeft` (item coordinates). Under a
    // painter that turns or scales, the transformed picture is kept in device space and only
    // redrawn when that transform changes. Only the parts that show anything are drawn: a
    // glowing line of text or a turned banner is mostly see-through.
    void draw(QPainter* p, const QPointF& topLeft, const QImage& picture);

private:
    void blitVisibleParts(QPainter* p, const QTransform& world, QPoint at, const QImage& image);

    QImage m_image;      // the picture as the device shows it
    QPoint m_offset;     // where m_image lies from the whole-pixel origin of the transform
    QTransform m_key;    // transform it was made for, moved to within a pixel of the origin
    qint64 m_source = 0; // cacheKey of the picture it was made from
    std::vector<QRect> m_parts; // where the last blitted image is not fully transparent
    qint64 m_partsOf = 0;       // cacheKey of that image
};
