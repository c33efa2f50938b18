#include "platform/control.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>

Control::Control(QGraphicsItem* parent) : QGraphicsObject(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, false);
}

Control* Control::parentControl() const { return qobject_cast<Control*>(parentObject()); }

void Control::setPositionX(float x) {
    if (x == m_x) return;
    m_x = x;
    setPos(m_x, m_y);
    rememberFractions();
}

void Control::setPositionY(float y) {
    if (y == m_y) return;
    m_y = y;
    setPos(m_x, m_y);
    rememberFractions();
}

void Control::setPosition(float x, float y) {
    m_x = x;
    m_y = y;
    setPos(m_x, m_y);
    rememberFractions();
}

void Control::setWidth(float w) { setSize(w, m_h); }
void Control::setHeight(float h) { setSize(m_w, h); }

void Control::setSize(float w, float h) {
    if (w == m_w && h == m_h) return;
    prepareGeometryChange();
    m_w = w;
    m_h = h;
    setTransformOriginPoint(m_w / 2.0, m_h / 2.0);
    for (QGraphicsItem* child : childItems()) {
        if (auto* c = dynamic_cast<Control*>(child)) c->parentResized();
    }
    rememberFractions();
    sizeChanged();
    update();
    if (onResize) onResize(this);
}

void Control::setBounds(float x, float y, float w, float h) {
    setPosition(x, y);
    setSize(w, h);
}

void Control::rememberFractions() {
    if (!m_proportional || m_applyingLayout) return;
    Control* p = parentControl();
    if (!p || p->width() <= 0 || p->height() <= 0) return;
    m_fraction = QRectF(m_x / p->width(), m_y / p->height(), m_w / p->width(), m_h / p->height());
}

void Control::parentResized() {
    if (!m_proportional || m_fraction.isNull()) return;
    Control* p = parentControl();
    if (!p) return;
    // Computed from the fractions each time, so breathing never drifts.
    m_applyingLayout = true;
    setBounds(static_cast<float>(m_fraction.x() * p->width()), static_cast<float>(m_fraction.y() * p->height()),
              static_cast<float>(m_fraction.width() * p->width()),
              static_cast<float>(m_fraction.height() * p->height()));
    m_applyingLayout = false;
}

void Control::setHitTest(bool on) {
    m_hitTest = on;
    setAcceptedMouseButtons(on ? Qt::AllButtons : Qt::NoButton);
}

void Control::setProportional(bool on) {
    m_proportional = on;
    rememberFractions();
}

void Control::bringToFront() {
    qreal top = zValue();
    const QList<QGraphicsItem*> siblings =
        parentItem() ? parentItem()->childItems() : (scene() ? scene()->items() : QList<QGraphicsItem*>{});
    for (QGraphicsItem* s : siblings) {
        if (s != this && s->parentItem() == parentItem()) top = std::max(top, s->zValue());
    }
    setZValue(top + 1);
}

void Control::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (!m_hitTest) {
        event->ignore();
        return;
    }
    event->accept();
    if (onMouseDown) {
        const QPointF p = event->pos();
        onMouseDown(this, event->button(), event->modifiers(), static_cast<float>(p.x()),
                    static_cast<float>(p.y()));
    }
}
