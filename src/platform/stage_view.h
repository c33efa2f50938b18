#pragma once
#include "platform/backdrop.h"
#include "platform/background_task.h"

#include <QGraphicsView>
#include <QImage>
#include <QPixmap>
#include <functional>

// The view that shows the game's scene. The background picture is scaled once, when it is set,
// to the scene's size in device pixels, on another thread while the window goes on with its
// work, and each frame copies the part of it that was exposed; antialiasing stays off for speed.
// Only the scaled picture is kept: the source is asked again if the screen's density changes.
class StageView : public QGraphicsView {
    Q_OBJECT
public:
    // The background picture for a device pixel ratio; a null picture when there is none.
    using PictureSource = std::function<QImage(qreal ratio)>;

    explicit StageView(QGraphicsScene* scene, QWidget* parent = nullptr);
    // False, and the background unchanged, when the source gives no picture.
    bool setBackgroundSource(PictureSource source);
    // This very picture, whatever the density.
    void setBackgroundPicture(const QImage& picture);
    // False, and the background unchanged, when the file cannot be read. On a dense screen the
    // file's "@2x" form is taken when there is one.
    bool loadBackgroundPicture(const QString& path);
    // What the source gives for the density the background was last made for (made again:
    // the view keeps only the scaled copy).
    QImage backgroundPicture() const;
    // Controls that keep still under the moving ones are drawn over the background, once.
    Backdrop& backdrop() { return m_backdrop; }

signals:
    // Once, just after the first frame has been painted and shown.
    void firstFramePainted();

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    // Tab goes round the scene's buttons: after the last one, the first again.
    bool focusNextPrevChild(bool next) override;

private:
    // The scene's size in device pixels at this ratio.
    QSize deviceSize(qreal ratio) const;
    void startScaling(const QImage& picture, qreal ratio);

    PictureSource m_source;

    BackgroundTask<QImage> m_scaling; // the picture scaled to the scene, until the next paint takes it
    QPixmap m_scaled;                 // in device pixels, with the ratio it was made for
    qreal m_scaledRatio = 1;          // the ratio m_scaled, or the one being made, is for
    QPixmap m_bare;                   // black, under the backdrop while there is no picture
    Backdrop m_backdrop;
    bool m_painted = false;
};
