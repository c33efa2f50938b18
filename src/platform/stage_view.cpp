#include "platform/stage_view.h"

#include "platform/device_picture.h"
#include "platform/picture_scale.h"

#include <QGraphicsScene>
#include <QPainter>

StageView::StageView(QGraphicsScene* scene, QWidget* parent) : QGraphicsView(scene, parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHint(QPainter::Antialiasing, false);
    // No background cache: the background is already one picture scaled to the viewport, and a
    // cache would only copy it once more on the way to the screen.
    setCacheMode(QGraphicsView::CacheNone);
    // Dozens of small items move every frame. Gathering their rectangles into a region costs
    // more than painting the one rectangle around them all.
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    // The background picture covers the whole viewport: nothing needs clearing before it.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The painter's state is saved around each item: the embedded buttons leave theirs behind, and a
    // pressed button then lost its face.
    setOptimizationFlags(QGraphicsView::DontAdjustForAntialiasing);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundBrush(Qt::black);
}

QSize StageView::deviceSize(qreal ratio) const {
    const QSizeF units = scene() ? scene()->sceneRect().size() : QSizeF(viewport()->size());
    return (units * ratio).toSize();
}

bool StageView::setBackgroundSource(PictureSource source) {
    const qreal ratio = devicePixelRatio();
    const QImage picture = source ? source(ratio) : QImage();
    if (picture.isNull()) return false;
    m_source = std::move(source);
    startScaling(picture, ratio);
    return true;
}

void StageView::setBackgroundPicture(const QImage& picture) {
    setBackgroundSource([picture](qreal) { return picture; });
}

bool StageView::loadBackgroundPicture(const QString& path) {
    return setBackgroundSource([path](qreal ratio) { return PictureScale::file(path, ratio); });
}

QImage StageView::backgroundPicture() const {
    return m_source ? m_source(m_scaledRatio) : QImage();
}

void StageView::startScaling(const QImage& picture, qreal ratio) {
    // The source picture lives only as long as the scaling.
    m_scaledRatio = ratio;
    m_scaling.start([picture, ratio, size = deviceSize(ratio)] {
        QImage img = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        img.setDevicePixelRatio(ratio);
        return img;
    });
    m_scaled = QPixmap();
    viewport()->update();
}

void StageView::drawBackground(QPainter* painter, const QRectF& rect) {
    if (!m_painted) {
        m_painted = true;
        QMetaObject::invokeMethod(this, &StageView::firstFramePainted, Qt::QueuedConnection);
    }
    if (m_scaling.isPending()) m_scaled = QPixmap::fromImage(m_scaling.take());
    const qreal ratio = DevicePicture::ratio(painter);
    if (ratio != m_scaledRatio && m_source) {
        // Shown on a screen of another density than it was scaled for: made again, once, from
        // the picture for that density.
        m_scaledRatio = ratio;
        if (const QImage picture = m_source(ratio); !picture.isNull()) {
            QImage img = picture.scaled(deviceSize(ratio), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            img.setDevicePixelRatio(ratio);
            m_scaled = QPixmap::fromImage(std::move(img));
        }
    }
    if (!m_backdrop.isEmpty()) {
        // With no picture yet, the backdrop's controls stand on the view's black, as the scene
        // would draw them.
        if (m_scaled.isNull() && (m_bare.devicePixelRatio() != ratio || m_bare.size() != deviceSize(ratio))) {
            m_bare = QPixmap(deviceSize(ratio));
            m_bare.setDevicePixelRatio(ratio);
            m_bare.fill(Qt::black);
        }
        const QPixmap& under = m_scaled.isNull() ? m_bare : m_scaled;
        DevicePicture::drawAtPixel(painter, QPointF(0, 0), m_backdrop.picture(under, *painter));
        return;
    }
    if (m_scaled.isNull()) {
        QGraphicsView::drawBackground(painter, rect);
        return;
    }
    if (ratio == 1) {
        painter->drawPixmap(QPointF(0, 0), m_scaled);
        return;
    }
    DevicePicture::drawAtPixel(painter, QPointF(0, 0), m_scaled.toImage(), {});
}

bool StageView::focusNextPrevChild(bool next) {
    if (QGraphicsView::focusNextPrevChild(next)) return true;
    // The scene stops at the end of its chain; without a focus item it starts from the front.
    if (!scene() || !scene()->focusItem()) return false;
    scene()->setFocusItem(nullptr);
    return QGraphicsView::focusNextPrevChild(next);
}
