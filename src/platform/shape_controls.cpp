#include "platform/shape_controls.h"

#include <QPainter>

void RectangleControl::setStroke(QColor c, float thickness, Qt::PenStyle style) {
    prepareGeometryChange();
    m_stroke = c;
    m_thickness = thickness;
    m_style = style;
    changed();
}

QRectF RectangleControl::boundingRect() const {
    const qreal half = m_thickness / 2.0;
    return Control::boundingRect().adjusted(-half, -half, half, half);
}

bool RectangleControl::showsNothing() const {
    return m_fill.alpha() == 0 && (m_stroke.alpha() == 0 || m_thickness <= 0);
}

void RectangleControl::paintContent(QPainter* p) {
    const bool hasFill = m_fill.alpha() > 0;
    const bool hasStroke = m_stroke.alpha() > 0 && m_thickness > 0;
    if (!hasFill && !hasStroke) return;
    p->setBrush(hasFill ? QBrush(m_fill) : Qt::NoBrush);
    if (hasStroke) {
        QPen pen(m_stroke, m_thickness, m_style);
        pen.setCapStyle(Qt::FlatCap);
        p->setPen(pen);
    } else {
        p->setPen(Qt::NoPen);
    }
    const QRectF r = Control::boundingRect();
    if (m_radius > 0) {
        p->setRenderHint(QPainter::Antialiasing, true);
        p->drawRoundedRect(r, m_radius, m_radius);
    } else {
        p->drawRect(r);
    }
}
