#pragma once
#include "platform/background_task.h"

#include <QGraphicsView>
#include <QImage>
#include <QPixmap>

// The view that shows the game's scene. The background picture is scaled once, when it is set,
// on another thread while the window goes on with its work, and each frame copies the part of
// it that was exposed; antialiasing stays off for speed.
class StageView : public QGraphicsView {
    Q_OBJECT
public:
    explicit StageView(QGraphicsScene* scene, QWidget* parent = nullptr);
    void setBackgroundPicture(const QImage& picture);
    // False, and the background unchanged, when the file cannot be read.
    bool loadBackgroundPicture(const QString& path);
    const QImage& backgroundPicture() const { return m_picture; }

signals:
    // Once, just after the first frame has been painted and shown.
    void firstFramePainted();

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    QImage m_picture;
    BackgroundTask<QImage> m_scaling; // m_picture scaled to the scene, until the next paint takes it
    QPixmap m_scaled;
    bool m_painted = false;
};
