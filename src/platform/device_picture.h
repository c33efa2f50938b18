#pragma once
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QTransform>
#include <optional>
#include <vector>

class QPainter;

// Pictures drawn at whole device pixels. The stage's items move and breathe by fractions of a
// pixel every frame; filtering a picture through the painter's transform each frame costs far
// more than blitting a copy prepared once for the size it has on screen.
// On a screen of device pixel ratio 2 a unit of the window is two device pixels each way; a
// picture whose own device pixel ratio matches is blitted pixel for pixel, not enlarged.
class DevicePicture {
public:
    // The device pixel ratio the painter paints at: what caches of text and glows are made for.
    static qreal ratio(const QPainter* p);

    // Draws `picture` stretched over `target` (item coordinates). Under a painter that only
    // moves and scales, a smoothly scaled copy, shared by every control showing the same picture
    // at the same device size, is blitted with its edges on the nearest pixels; otherwise the
    // picture is scaled on the fly.
    static void drawStretched(QPainter* p, const QRectF& target, const QImage& picture);
    // The device pixels drawStretched fills wholly with the picture over `target`; nothing when
    // it would scale the picture on the fly.
    static std::optional<QRect> stretchedPixels(const QPainter* p, const QRectF& target);
    // Drops the scaled copies drawStretched keeps of `picture`, once nothing will show it again:
    // a breathing letter leaves one at every size it passed through.
    static void forgetScaled(const QImage& picture);
    // How many scaled copies are kept, of every picture.
    static qsizetype scaledCopies();
    // Draws the `source` part of `picture` (all of it when empty; in the picture's pixels)
    // unscaled at the whole device pixel nearest to `topLeft` (item coordinates) when the
    // picture's pixels are the device's there; otherwise as the painter maps it.
    static void drawAtPixel(QPainter* p, const QPointF& topLeft, const QImage& picture,
                            const QRect& source = {});

    // Draws `picture` at its size in units (its pixels over its device pixel ratio) with its top
    // left corner at `topLeft` (item coordinates). Under a painter that turns or scales it
    // otherwise than the picture's ratio, the transformed picture is kept in device space and only
    // redrawn when that transform changes. Only the parts that show anything are drawn: a
    // glowing line of text or a turned banner is mostly see-through.
    void draw(QPainter* p, const QPointF& topLeft, const QImage& picture);

private:
    void blitVisibleParts(QPainter* p, const QTransform& pixels, QPoint at, const QImage& image);

    QImage m_image;      // the picture as the device shows it
    QPoint m_offset;     // where m_image lies from the whole-pixel origin of the transform
    QTransform m_key;    // transform it was made for, moved to within a pixel of the origin
    qint64 m_source = 0; // cacheKey of the picture it was made from
    std::vector<QRect> m_parts; // where the last blitted image is not fully transparent
    qint64 m_partsOf = 0;       // cacheKey of that image
};
