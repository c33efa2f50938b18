#include "platform/image_control.h"

#include "platform/device_picture.h"

#include <QPainter>

void ImageControl::setPicture(const QImage& picture) {
    m_picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    invalidate();
}

bool ImageControl::loadPicture(const QString& path) {
    QImage img;
    if (!img.load(path)) return false;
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
    m_cache = QImage();
    changed();
}

QRectF ImageControl::pictureRect() const {
    const QRectF box = Control::boundingRect();
    if (m_mode == WrapMode::Stretch || m_picture.isNull()) return box;
    QSizeF s = QSizeF(m_picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.x() + (box.width() - s.width()) / 2, box.y() + (box.height() - s.height()) / 2, s.width(),
                  s.height());
}

QRectF ImageControl::boundingRect() const {
    const int m = m_glow ? m_glow->margin() : 0;
    return Control::boundingRect().adjusted(-m, -m, m, m);
}

void ImageControl::paintContent(QPainter* p) {
    if (m_picture.isNull()) return;
    if (!m_glow || !m_glow->isEnabled()) {
        DevicePicture::drawStretched(p, pictureRect(), m_picture);
        return;
    }
    const int m = m_glow->margin();
    if (m_cache.isNull()) {
        const QRectF r = pictureRect();
        QImage src(qCeil(width()) + 2 * m, qCeil(height()) + 2 * m, QImage::Format_ARGB32_Premultiplied);
        src.fill(Qt::transparent);
        {
            QPainter ip(&src);
            ip.setRenderHint(QPainter::SmoothPixmapTransform, true);
            ip.drawImage(r.translated(m, m), m_picture);
        }
        m_cache = m_glow->apply(src);
    }
    m_onDevice.draw(p, QPointF(-m, -m), m_cache);
}
