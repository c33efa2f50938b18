#pragma once
#include "platform/background_task.h"
#include "platform/control.h"
#include "platform/device_picture.h"
#include "platform/glow_effect.h"

#include <QImage>
#include <memory>

// Shows a picture stretched over its box or fitted into it with its proportions kept.
class ImageControl : public Control {
    Q_OBJECT
public:
    enum class WrapMode { Stretch, Fit };

    explicit ImageControl(QGraphicsItem* parent = nullptr) : Control(parent) {}

    void setPicture(const QImage& picture);
    // False, and the picture unchanged, when the file cannot be read. On a screen of twice the
    // density, the file's "@2x" form is taken when there is one.
    bool loadPicture(const QString& path, qreal deviceRatio = 1);
    const QImage& picture() const { return m_picture; }
    void setWrapMode(WrapMode m);
    WrapMode wrapMode() const { return m_mode; }

    GlowEffect* glow(); // created on first use
    // Starts rendering the glowing picture on another thread, for the next paint to find ready:
    // a large picture's glow takes several frames' time to render.
    void prepareAhead();

    QRectF boundingRect() const override;

protected:
    void paintContent(QPainter* p) override;
    QRect coveredPixels(const QPainter* p) const override;
    void sizeChanged() override { dropCache(); }

private:
    QRectF pictureRect() const;
    void invalidate();
    void dropCache();
    // Everything the glowing picture is made from, copied, so that any thread can make it; made
    // at the given device pixel ratio.
    std::function<QImage()> glowingPictureMaker(qreal ratio) const;
    // The device pixel ratio of the view that will show it, before it is painted.
    qreal expectedRatio() const;

    QImage m_picture;
    WrapMode m_mode = WrapMode::Stretch;
    std::unique_ptr<GlowEffect> m_glow;
    QImage m_cache;                   // picture with its glow, at the box size and the device's ratio
    BackgroundTask<QImage> m_pending; // m_cache being made on another thread
    DevicePicture m_onDevice;
};
