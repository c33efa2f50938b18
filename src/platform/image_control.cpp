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

std::function<QImage()> ImageControl::glowingPictureMaker() const {
    const int m = m_glow->margin();
    return [picture = m_picture, r = pictureRect().translated(m, m),
            size = QSize(qCeil(width()), qCeil(height())), m, look = m_glow->look()] {
        QImage src(size.width() + 2 * m, size.height() + 2 * m, QImage::Format_ARGB32_Premultiplied);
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
    m_pending.start(glowingPictureMaker());
}

QRectF ImageControl::pictureRect() const {
    const QRectF box = Control::boundingRect();
    if (m_mode == WrapMode::Stretch || m_picture.isNull()) return box;
    QSizeF s = QSizeF(m_picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.x() + (box.width() - s.width()) / 2, box.y() + (box.height() - s.height()) / 2,
                  s.width(), s.height());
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
    if (m_pending.isPending()) m_cache = m_pending.take();
    if (m_cache.isNull()) m_cache = glowingPictureMaker()();
    m_onDevice.draw(p, QPointF(-m, -m), m_cache);
}
