#include "platform/text_control.h"

#include "platform/device_picture.h"

#include <QFontMetricsF>
#include <QPainter>

TextControl::~TextControl() { dropPicture(); }

void TextControl::dropPicture() {
    // Its scaled copies would otherwise stay cached long after the letter changed: a game poses
    // a new letter on every firefly for every question.
    DevicePicture::forgetScaled(m_cache);
    m_cache = QImage();
}

void TextControl::setText(const QString& t) {
    if (t == m_text) return;
    m_text = t;
    dropPicture();
    changed();
}

void TextControl::setColor(QColor c) {
    if (c == m_color) return;
    m_color = c;
    dropPicture();
    changed();
}

void TextControl::paintContent(QPainter* p) {
    if (m_text.isEmpty() || width() <= 0 || height() <= 0) return;
    if (m_cache.isNull()) {
        QFont f = p->font();
        f.setPixelSize(96);
        f.setBold(true);
        const QFontMetricsF fm(f);
        const qreal w = std::max<qreal>(1, fm.horizontalAdvance(m_text));
        const qreal h = fm.height();
        m_cache = QImage(qCeil(w), qCeil(h), QImage::Format_ARGB32_Premultiplied);
        m_cache.fill(Qt::transparent);
        QPainter ip(&m_cache);
        ip.setRenderHint(QPainter::TextAntialiasing, true);
        ip.setFont(f);
        ip.setPen(m_color);
        ip.drawText(QPointF(0, fm.ascent()), m_text);
    }
    DevicePicture::drawStretched(p, Control::boundingRect(), m_cache);
}
