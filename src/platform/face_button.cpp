#include "platform/face_button.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

FaceButton::FaceButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void FaceButton::setFace(const QImage& face) {
    m_face = face;
    m_disabledFace = face.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_ARGB32);
    // Keep the face's own transparency in the grey copy.
    if (face.hasAlphaChannel()) m_disabledFace.setAlphaChannel(face.convertToFormat(QImage::Format_Alpha8));
    update();
}

void FaceButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRect r = rect();
    if (!isEnabled()) {
        p.setOpacity(0.55);
        p.drawImage(r, m_disabledFace);
        return;
    }
    p.drawImage(isDown() ? r.adjusted(2, 2, -1, -1) : r, m_face);
    if (isDown()) p.fillRect(r, QColor(0, 0, 0, 50));
    else if (underMouse()) p.fillRect(r, QColor(255, 255, 255, 28));
    if (hasFocus()) {
        // A gold ring inside the edge, plain at any scale: the key's target is never a guess.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(0xFF, 0xD7, 0x00), 3));
        p.drawRoundedRect(QRectF(r).adjusted(2.5, 2.5, -2.5, -2.5), 6, 6);
    }
}
