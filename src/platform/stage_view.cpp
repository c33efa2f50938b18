#include "platform/stage_view.h"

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

void StageView::setBackgroundPicture(const QImage& picture) {
    m_picture = picture;
    const QSize size = scene() ? scene()->sceneRect().size().toSize() : viewport()->size();
    m_scaling.start(
        [picture, size] { return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); });
    m_scaled = QPixmap();
    viewport()->update();
}

bool StageView::loadBackgroundPicture(const QString& path) {
    QImage img;
    if (!img.load(path)) return false;
    setBackgroundPicture(img);
    return true;
}

void StageView::drawBackground(QPainter* painter, const QRectF& rect) {
    if (!m_painted) {
        m_painted = true;
        QMetaObject::invokeMethod(this, &StageView::firstFramePainted, Qt::QueuedConnection);
    }
    if (m_scaling.isPending()) m_scaled = QPixmap::fromImage(m_scaling.take());
    if (m_scaled.isNull()) {
        QGraphicsView::drawBackground(painter, rect);
        return;
    }
    painter->drawPixmap(QPointF(0, 0), m_scaled);
}
