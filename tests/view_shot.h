#pragma once
#include <QGraphicsView>
#include <QImage>
#include <QPainter>

// What a view shows of its top-left `width` × `height`, drawn at a device pixel ratio as a screen
// of that density would show it.
inline QImage viewShot(QGraphicsView& view, int width, int height, qreal ratio = 1) {
    QImage shot(QSize(width, height) * ratio, QImage::Format_RGB32);
    shot.setDevicePixelRatio(ratio);
    shot.fill(Qt::black);
    QPainter p(&shot);
    view.render(&p, QRectF(0, 0, width, height), QRect(0, 0, width, height));
    return shot;
}
