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

void DevicePicture::drawAtPixel(QPainter* p, const QPointF& topLeft, const QImage& picture) {
    const QTransform world = p->worldTransform();
    if (world.type() > QTransform::TxTranslate || p->deviceTransform() != world) {
        p->drawImage(topLeft, picture);
        return;
    }
    const QPointF d = world.map(topLeft);
    blit(p, world, {qRound(d.x()), qRound(d.y())}, picture);
}

void DevicePicture::draw(QPainter* p, const QPointF& topLeft, const QImage& picture) {
    if (picture.isNull()) return;
    const QTransform world = p->worldTransform();
    if (world.type() <= QTransform::TxTranslate || p->deviceTransform() != world) {
        drawAtPixel(p, topLeft, picture);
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
    blit(p, world, QPoint(static_cast<int>(wholeX), static_cast<int>(wholeY)) + m_offset, m_image);
}
