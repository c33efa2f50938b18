#include "platform/label_control.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

void LabelControl::invalidate() {
    m_cache = QImage();
    changed();
}

void LabelControl::setText(const QString& t) {
    if (t == m_text) return;
    m_text = t;
    m_spaceBefore.clear(); // it was the old text's
    invalidate();
}

void LabelControl::setColor(QColor c) {
    m_color = c;
    invalidate();
}

void LabelControl::setFontSize(float s) {
    m_fontSize = s;
    invalidate();
}

void LabelControl::setAlignment(Qt::Alignment a) {
    m_align = a;
    invalidate();
}

void LabelControl::setWordWrap(bool on) {
    m_wrap = on;
    invalidate();
}

void LabelControl::setLetterSpacing(qreal pixels) {
    if (pixels == m_letterSpacing) return;
    m_letterSpacing = pixels;
    invalidate();
}

void LabelControl::setSpaceBefore(const QList<qreal>& pixels) {
    if (pixels == m_spaceBefore) return;
    m_spaceBefore = pixels;
    invalidate();
}

GlowEffect* LabelControl::glow() {
    if (!m_glow) {
        prepareGeometryChange();
        m_glow = std::make_unique<GlowEffect>([this] {
            prepareGeometryChange();
            invalidate();
        });
    }
    return m_glow.get();
}

QRectF LabelControl::boundingRect() const {
    const int m = m_glow ? m_glow->margin() : 0;
    return Control::boundingRect().adjusted(-m, -m, m, m);
}

void LabelControl::paintContent(QPainter* p) {
    if (m_text.isEmpty() || width() <= 0 || height() <= 0) return;
    const qreal ratio = DevicePicture::ratio(p);
    if (m_cache.devicePixelRatio() != ratio) m_cache = QImage();
    if (m_cache.isNull()) {
        const int m = m_glow ? m_glow->margin() : 0;
        QFont f = p->font();
        f.setPixelSize(std::max(1, qRound(m_fontSize)));
        if (m_letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, m_letterSpacing);
        const QFontMetricsF metrics(f);
        int flags = static_cast<int>(m_align);
        if (m_wrap) flags |= Qt::TextWordWrap;
        QString shown = m_text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); // messages carry CR LF line breaks
        // Only the part the text covers is drawn and glows: most of a wide label is empty, and
        // the glow's cost grows with the area.
        const QRectF box(0, 0, width(), height());
        const bool spaced = !m_spaceBefore.isEmpty() && !m_wrap && !shown.contains(u'\n');
        QRectF covered = metrics.boundingRect(box, flags, shown);
        qreal start = 0; // where a spaced text's first letter's space starts
        if (spaced) {
            qreal opened = 0;
            for (qreal s : m_spaceBefore)
                opened += s;
            const qreal whole = metrics.horizontalAdvance(shown) + opened;
            start = m_align & Qt::AlignRight     ? width() - whole
                    : m_align & Qt::AlignHCenter ? (width() - whole) / 2
                                                 : 0;
            covered = QRectF(start, covered.top(), whole, covered.height());
        }
        const QRect area = covered.toAlignedRect().adjusted(-1, -1, 1, 1) & box.toAlignedRect();
        if (area.isEmpty()) return;
        // Drawn in device pixels: sharp on a dense screen.
        QImage img(qCeil((area.width() + 2 * m) * ratio), qCeil((area.height() + 2 * m) * ratio),
                   QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(ratio);
        img.fill(Qt::transparent);
        {
            QPainter ip(&img);
            ip.setRenderHint(QPainter::TextAntialiasing, true);
            ip.setRenderHint(QPainter::Antialiasing, true);
            ip.setFont(f);
            ip.setPen(m_color);
            ip.setClipRect(QRect(m, m, area.width(), area.height()));
            ip.translate(m - area.x(), m - area.y());
            if (!spaced) {
                ip.drawText(box, flags, shown);
            } else {
                // Piece by piece, each piece of letters with no space between them drawn whole.
                const int vertical = flags & Qt::AlignVertical_Mask;
                qreal x = start;
                qsizetype from = 0;
                for (qsizetype i = 0; i <= shown.size(); ++i) {
                    const qreal space = i < m_spaceBefore.size() ? m_spaceBefore[i] : 0;
                    if (i < shown.size() && space == 0) continue;
                    if (i > from) {
                        const QString piece = shown.mid(from, i - from);
                        ip.drawText(QRectF(x, 0, metrics.horizontalAdvance(piece) + 1, height()),
                                    vertical | Qt::AlignLeft | Qt::TextDontClip, piece);
                        x += metrics.horizontalAdvance(piece);
                    }
                    x += space;
                    from = i;
                }
            }
        }
        m_cache = m_glow ? m_glow->apply(img) : img;
        m_cacheAt = QPointF(area.x() - m, area.y() - m);
    }
    m_onDevice.draw(p, m_cacheAt, m_cache);
}
