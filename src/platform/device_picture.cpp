#include "platform/device_picture.h"

#include <QCache>
#include <QPainter>
#include <cmath>
#include <optional>

namespace {

struct ScaledKey {
    qint64 source;
    int width, height;
    bool operator==(const ScaledKey&) const = default;
};

size_t qHash(const ScaledKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.source, k.width, k.height);
}

// Costs in KiB. Forty breathing fireflies pass through about 26 sizes each; this holds them all.
QCache<ScaledKey, QImage>& scaledCache() {
    static QCache<ScaledKey, QImage> cache(16 * 1024);
    return cache;
}

QImage scaled(const QImage& picture, QSize size) {
    const ScaledKey key{picture.cacheKey(), size.width(), size.height()};
    if (const QImage* hit = scaledCache().object(key)) return *hit;
    auto* made = new QImage(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    made->setDevicePixelRatio(1); // already the device's pixels
    const QImage result = *made;
    scaledCache().insert(key, made, std::max<qsizetype>(1, made->sizeInBytes() / 1024));
    return result;
}

// The world transform under which the painter's coordinates are its device's pixels: the identity
// unless the device scales (a dense screen) or moves what it is given. None when the device
// would turn it, or the world cannot be undone.
std::optional<QTransform> pixelWorld(const QPainter* p) {
    const QTransform world = p->worldTransform(), device = p->deviceTransform();
    if (device == world) return QTransform();
    bool invertible = false;
    const QTransform inverse = world.inverted(&invertible);
    if (!invertible) return std::nullopt;
    const QTransform beyond = inverse * device;
    if (beyond.type() > QTransform::TxScale) return std::nullopt;
    return beyond.inverted();
}

// Draws the `part` of a device-space picture at a whole-pixel place, whatever the painter's
// transform. The target is given in pixels: the picture's own device pixel ratio plays no part.
void blit(QPainter* p, const QTransform& pixels, QPoint at, const QImage& image, const QRect& part) {
    const QTransform world = p->worldTransform();
    p->setWorldTransform(pixels);
    p->drawImage(QRectF(at, part.size()), image, QRectF(part));
    p->setWorldTransform(world);
}

// Bands of rows, each cut to the columns that hold a visible pixel; neighbouring bands with the
// same columns are joined.
std::vector<QRect> visibleParts(const QImage& image) {
    const int w = image.width(), h = image.height();
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_ARGB32)
        return {image.rect()};
    constexpr int Band = 16;
    std::vector<QRect> parts;
    for (int y0 = 0; y0 < h; y0 += Band) {
        const int rows = std::min(Band, h - y0);
        int lo = w, hi = -1;
        for (int y = y0; y < y0 + rows; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            int x = 0;
            while (x < lo && qAlpha(line[x]) == 0)
                ++x;
            if (x == w) continue; // nothing on this row
            lo = std::min(lo, x);
            int r = w - 1;
            while (r > hi && qAlpha(line[r]) == 0)
                --r;
            hi = std::max(hi, r);
        }
        if (hi < lo) continue;
        if (!parts.empty() && parts.back().left() == lo && parts.back().right() == hi &&
            parts.back().bottom() + 1 == y0) {
            parts.back().setBottom(y0 + rows - 1);
        } else {
            parts.emplace_back(lo, y0, hi - lo + 1, rows);
        }
    }
    return parts;
}

} // namespace

qreal DevicePicture::ratio(const QPainter* p) {
    return p->device() ? p->device()->devicePixelRatio() : 1.0;
}

std::optional<QRect> DevicePicture::stretchedPixels(const QPainter* p, const QRectF& target) {
    const QTransform device = p->deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0 || !pixelWorld(p))
        return std::nullopt;
    // Edges rather than sizes are rounded, so that pictures laid edge to edge stay so.
    const QRectF d = device.mapRect(target);
    const int x0 = qRound(d.left()), y0 = qRound(d.top());
    return QRect(x0, y0, qRound(d.right()) - x0, qRound(d.bottom()) - y0);
}

void DevicePicture::drawStretched(QPainter* p, const QRectF& target, const QImage& picture) {
    if (picture.isNull() || target.isEmpty()) return;
    const std::optional<QRect> onPixels = stretchedPixels(p, target);
    if (!onPixels) {
        p->setRenderHint(QPainter::SmoothPixmapTransform, true);
        p->drawImage(target, picture);
        return;
    }
    if (onPixels->isEmpty()) return;
    const QImage onDevice = scaled(picture, onPixels->size());
    blit(p, *pixelWorld(p), onPixels->topLeft(), onDevice, onDevice.rect());
}

void DevicePicture::forgetScaled(const QImage& picture) {
    if (picture.isNull()) return;
    const qint64 source = picture.cacheKey();
    QCache<ScaledKey, QImage>& cache = scaledCache();
    for (const ScaledKey& key : cache.keys()) {
        if (key.source == source) cache.remove(key);
    }
}

qsizetype DevicePicture::scaledCopies() { return scaledCache().count(); }

void DevicePicture::drawAtPixel(QPainter* p, const QPointF& topLeft, const QImage& picture,
                                const QRect& source) {
    const QRect part = source.isEmpty() ? picture.rect() : source;
    const qreal r = picture.devicePixelRatio();
    QTransform toPixels = p->deviceTransform();
    if (r != 1) toPixels = QTransform::fromScale(1 / r, 1 / r) * toPixels;
    const std::optional<QTransform> pixels = pixelWorld(p);
    if (toPixels.type() > QTransform::TxTranslate || !pixels) {
        p->drawImage(QRectF(topLeft, QSizeF(part.size()) / r), picture, QRectF(part));
        return;
    }
    const QPointF d = p->deviceTransform().map(topLeft);
    blit(p, *pixels, QPoint(qRound(d.x()), qRound(d.y())), picture, part);
}

void DevicePicture::draw(QPainter* p, const QPointF& topLeft, const QImage& picture) {
    if (picture.isNull()) return;
    const std::optional<QTransform> pixels = pixelWorld(p);
    if (!pixels) {
        p->drawImage(QRectF(topLeft, picture.deviceIndependentSize()), picture, QRectF(picture.rect()));
        return;
    }
    // From the picture's pixels to the device's.
    QTransform t = QTransform::fromTranslate(topLeft.x(), topLeft.y()) * p->deviceTransform();
    const qreal r = picture.devicePixelRatio();
    if (r != 1) t = QTransform::fromScale(1 / r, 1 / r) * t;
    if (t.type() <= QTransform::TxTranslate) {
        blitVisibleParts(p, *pixels, {qRound(t.dx()), qRound(t.dy())}, picture);
        return;
    }
    const qreal wholeX = std::floor(t.dx()), wholeY = std::floor(t.dy());
    const QTransform local(t.m11(), t.m12(), t.m21(), t.m22(), t.dx() - wholeX, t.dy() - wholeY);
    if (m_image.isNull() || m_source != picture.cacheKey() || local != m_key) {
        const QRect bounds = local.mapRect(QRectF(picture.rect())).toAlignedRect();
        m_image = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        QPainter ip(&m_image);
        ip.setRenderHint(QPainter::SmoothPixmapTransform, true);
        ip.setTransform(local * QTransform::fromTranslate(-bounds.x(), -bounds.y()));
        ip.drawImage(QRectF(picture.rect()), picture, QRectF(picture.rect()));
        m_offset = bounds.topLeft();
        m_key = local;
        m_source = picture.cacheKey();
    }
    blitVisibleParts(p, *pixels, QPoint(static_cast<int>(wholeX), static_cast<int>(wholeY)) + m_offset,
                     m_image);
}

void DevicePicture::blitVisibleParts(QPainter* p, const QTransform& pixels, QPoint at, const QImage& image) {
    if (m_partsOf != image.cacheKey()) {
        m_parts = visibleParts(image);
        m_partsOf = image.cacheKey();
    }
    const QTransform world = p->worldTransform();
    p->setWorldTransform(pixels);
    for (const QRect& part : m_parts)
        p->drawImage(QRectF(at + part.topLeft(), part.size()), image, QRectF(part));
    p->setWorldTransform(world);
}
