#include "platform/image_control.h"

#include "platform/device_picture.h"
#include "platform/picture_scale.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>

void ImageControl::setPicture(const QImage& picture) {
    m_picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    invalidate();
}

bool ImageControl::loadPicture(const QString& path, qreal deviceRatio) {
    const QImage img = PictureScale::file(path, deviceRatio);
    if (img.isNull()) return false;
    setPicture(img);
    return true;
}

void ImageControl::setWrapMode(WrapMode m) {
    m_mode = m;
    invalidate();
}

GlowEffect* ImageControl::glow() {
    if (!m_glow) {
        prepareGeometryChange();
        m_glow = std::make_unique<GlowEffect>([this] {
            prepareGeometryChange();
            invalidate();
        });
    }
    return m_glow.get();
}

void ImageControl::invalidate() {
    dropCache();
    changed();
}

void ImageControl::dropCache() {
    // Made from what has just changed: thrown away, and so is a failure to make it.
    if (m_pending.isPending()) {
        try {
            m_pending.take();
        } catch (...) {
        }
    }
    m_cache = QImage();
}

std::function<QImage()> ImageControl::glowingPictureMaker(qreal ratio) const {
    const int m = m_glow->margin();
    return [picture = m_picture, r = pictureRect().translated(m, m),
            size = QSize(qCeil(width()), qCeil(height())), m, look = m_glow->look(), ratio] {
        QImage src(qCeil((size.width() + 2 * m) * ratio), qCeil((size.height() + 2 * m) * ratio),
                   QImage::Format_ARGB32_Premultiplied);
        src.setDevicePixelRatio(ratio);
        src.fill(Qt::transparent);
        {
            QPainter ip(&src);
            ip.setRenderHint(QPainter::SmoothPixmapTransform, true);
            ip.drawImage(r, picture);
        }
        return look.apply(src);
    };
}

void ImageControl::prepareAhead() {
    if (!m_glow || !m_glow->isEnabled() || m_picture.isNull() || !m_cache.isNull() || m_pending.isPending())
        return;
    m_pending.start(glowingPictureMaker(expectedRatio()));
}

qreal ImageControl::expectedRatio() const {
    const QList<QGraphicsView*> views = scene() ? scene()->views() : QList<QGraphicsView*>{};
    return views.isEmpty() ? 1.0 : views.first()->devicePixelRatio();
}

QRectF ImageControl::pictureRect() const {
    const QRectF box = Control::boundingRect();
    if (m_mode == WrapMode::Stretch || m_picture.isNull()) return box;
    QSizeF s = m_picture.deviceIndependentSize().scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.x() + (box.width() - s.width()) / 2, box.y() + (box.height() - s.height()) / 2,
                  s.width(), s.height());
}

QRectF ImageControl::boundingRect() const {
    const int m = m_glow ? m_glow->margin() : 0;
    return Control::boundingRect().adjusted(-m, -m, m, m);
}

QRect ImageControl::coveredPixels(const QPainter* p) const {
    if (m_mode != WrapMode::Stretch || m_picture.isNull() || (m_glow && m_glow->isEnabled())) return {};
    return DevicePicture::stretchedPixels(p, pictureRect()).value_or(QRect());
}

void ImageControl::paintContent(QPainter* p) {
    if (m_picture.isNull()) return;
    if (!m_glow || !m_glow->isEnabled()) {
        DevicePicture::drawStretched(p, pictureRect(), m_picture);
        return;
    }
    const int m = m_glow->margin();
    const qreal ratio = DevicePicture::ratio(p);
    if (m_pending.isPending()) m_cache = m_pending.take();
    if (m_cache.devicePixelRatio() != ratio) m_cache = QImage(); // made ahead for another screen
    if (m_cache.isNull()) m_cache = glowingPictureMaker(ratio)();
    m_onDevice.draw(p, QPointF(-m, -m), m_cache);
}
