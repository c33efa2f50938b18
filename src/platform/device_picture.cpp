#include "platform/device_picture.h"

#include <QCache>
#include <QPainter>
#include <cmath>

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
    const QImage result = *made;
    scaledCache().insert(key, made, std::max<qsizetype>(1, made->sizeInBytes() / 1024));
    return result;
}

// Draws a device-space picture at a whole-pixel place, whatever the painter's transform.
void blit(QPainter* p, const QTransform& world, QPoint at, const QImage& image) {
    p->setWorldTransform(QTransform());
    p->drawImage(at, image);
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

void DevicePicture::drawStretched(QPainter* p, const QRectF& target, const QImage& picture) {
    if (picture.isNull() || target.isEmpty()) return;
    const QTransform world = p->worldTransform();
    if (world.type() > QTransform::TxScale || world.m11() <= 0 || world.m22() <= 0 ||
        p->deviceTransform() != world) {
        p->setRenderHint(QPainter::SmoothPixmapTransform, true);
        p->drawImage(target, picture);
        return;
    }
    // Edges rather than sizes are rounded, so that pictures laid edge to edge stay so.
    const QRectF d = world.mapRect(target);
    const int x0 = qRound(d.left()), y0 = qRound(d.top());
    const QSize size(qRound(d.right()) - x0, qRound(d.bottom()) - y0);
    if (size.isEmpty()) return;
    blit(p, world, {x0, y0}, scaled(picture, size));
}

void DevicePicture::drawAtPixel(QPainter* p, const QPointF& topLeft, const QImage& picture,
                                const QRect& source) {
    const QRect part = source.isEmpty() ? picture.rect() : source;
    const QTransform world = p->worldTransform();
    if (world.type() > QTransform::TxTranslate || p->deviceTransform() != world) {
        p->drawImage(topLeft, picture, part);
        return;
    }
    const QPointF d = world.map(topLeft);
    p->setWorldTransform(QTransform());
    p->drawImage(QPoint(qRound(d.x()), qRound(d.y())), picture, part);
    p->setWorldTransform(world);
}

void DevicePicture::draw(QPainter* p, const QPointF& topLeft, const QImage& picture) {
    if (picture.isNull()) return;
    const QTransform world = p->worldTransform();
    if (p->deviceTransform() != world) {
        p->drawImage(topLeft, picture);
        return;
    }
    if (world.type() <= QTransform::TxTranslate) {
        const QPointF d = world.map(topLeft);
        blitVisibleParts(p, world, {qRound(d.x()), qRound(d.y())}, picture);
        return;
    }
    const QTransform t = QTransform::fromTranslate(topLeft.x(), topLeft.y()) * world;
    const qreal wholeX = std::floor(t.dx()), wholeY = std::floor(t.dy());
    const QTransform local(t.m11(), t.m12(), t.m21(), t.m22(), t.dx() - wholeX, t.dy() - wholeY);
    if (m_image.isNull() || m_source != picture.cacheKey() || local != m_key) {
        const QRect bounds = local.mapRect(QRectF(picture.rect())).toAlignedRect();
        m_image = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        QPainter ip(&m_image);
        ip.setRenderHint(QPainter::SmoothPixmapTransform, true);
        ip.setTransform(local * QTransform::fromTranslate(-bounds.x(), -bounds.y()));
        ip.drawImage(0, 0, picture);
        m_offset = bounds.topLeft();
        m_key = local;
        m_source = picture.cacheKey();
    }
    blitVisibleParts(p, world, QPoint(static_cast<int>(wholeX), static_cast<int>(wholeY)) + m_offset,
                     m_image);
}

void DevicePicture::blitVisibleParts(QPainter* p, const QTransform& world, QPoint at, const QImage& image) {
    if (m_partsOf != image.cacheKey()) {
        m_parts = visibleParts(image);
        m_partsOf = image.cacheKey();
    }
    p->setWorldTransform(QTransform());
    for (const QRect& part : m_parts)
        p->drawImage(at + part.topLeft(), image, part);
    p->setWorldTransform(world);
}
