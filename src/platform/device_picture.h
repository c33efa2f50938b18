#pragma once
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QTransform>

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
    // Draws `picture` unscaled at the whole pixel nearest to `topLeft` (item coordinates) under a
    // painter that only moves; under any other painter, as the painter maps it.
    static void drawAtPixel(QPainter* p, const QPointF& topLeft, const QImage& picture);

    // Draws `picture` unscaled with its top left corner at `topLeft` (item coordinates). Under a
    // painter that turns or scales, the transformed picture is kept in device space and only
    // redrawn when that transform changes.
    void draw(QPainter* p, const QPointF& topLeft, const QImage& picture);
    // Forget the transformed copy (the picture changed).
    void clear() { m_image = QImage(); }

private:
    QImage m_image;      // the picture as the device shows it
    QPoint m_offset;     // where m_image lies from the whole-pixel origin of the transform
    QTransform m_key;    // transform it was made for, moved to within a pixel of the origin
    qint64 m_source = 0; // cacheKey of the picture it was made from
};
