#include "platform/text_control.h"

#include "platform/device_picture.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

namespace {

// The letters some control shows, by text, colour and font.
QHash<QString, QImage>& sharedLetters() {
    static QHash<QString, QImage> letters;
    return letters;
}

} // namespace

TextControl::~TextControl() { dropPicture(); }

void TextControl::dropPicture() {
    if (m_cache.isNull()) return;
    m_cache = QImage();
    auto shared = sharedLetters().find(m_cacheKey);
    // The last control showing it: its scaled copies would otherwise stay cached long after
    // the letter changed, and a game poses a new letter on every firefly for every question.
    if (shared != sharedLetters().end() && shared->isDetached()) {
        DevicePicture::forgetScaled(*shared);
        sharedLetters().erase(shared);
    }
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
        m_cacheKey = m_text + QChar(0) + QString::number(m_color.rgba(), 16) + QChar(0) + f.key();
        if (const auto shared = sharedLetters().constFind(m_cacheKey); shared != sharedLetters().cend()) {
            m_cache = *shared;
        } else {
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
            ip.end();
            sharedLetters().insert(m_cacheKey, m_cache);
        }
    }
    DevicePicture::drawStretched(p, Control::boundingRect(), m_cache);
}
