#include "platform/control.h"

#include "platform/backdrop.h"
#include "platform/device_picture.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QtMath>
#include <algorithm>

Control::Control(QGraphicsItem* parent) : QGraphicsObject(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, false);
}

Control::~Control() = default;

Control* Control::parentControl() const { return qobject_cast<Control*>(parentObject()); }

void Control::setPositionX(float x) {
    if (x == m_x) return;
    m_x = x;
    placeItem();
    rememberFractions();
}

void Control::setPositionY(float y) {
    if (y == m_y) return;
    m_y = y;
    placeItem();
    rememberFractions();
}

void Control::setPosition(float x, float y) {
    m_x = x;
    m_y = y;
    placeItem();
    rememberFractions();
}

void Control::placeItem() {
    if (scene() && !isVisible()) {
        m_placePending = true;
        return;
    }
    m_placePending = false;
    setPos(m_x, m_y);
    if (m_drawnBy) m_drawnBy->update();
    if (m_backdrop) m_backdrop->changed(this);
}

void Control::setOpacityValue(float o) {
    // Kept as the scene item would keep it.
    m_opacity = std::clamp(o, 0.0f, 1.0f);
    if (scene() && !isVisible()) {
        m_opacityPending = true;
        return;
    }
    m_opacityPending = false;
    setOpacity(m_opacity);
}

void Control::setWidth(float w) { setSize(w, m_h); }
void Control::setHeight(float h) { setSize(m_w, h); }

void Control::setSize(float w, float h) {
    if (w == m_w && h == m_h) return;
    prepareGeometryChange();
    m_w = w;
    m_h = h;
    // Only a turned control needs its centre as the origin; keeping it unset spares every
    // unturned one a second geometry change per resize.
    if (rotation() != 0) setTransformOriginPoint(m_w / 2.0, m_h / 2.0);
    for (QGraphicsItem* child : childItems()) {
        if (auto* c = dynamic_cast<Control*>(child)) c->parentResized();
    }
    rememberFractions();
    sizeChanged();
    repaint();
    emit resized(this);
}

void Control::setRotationAngle(float degrees) {
    setTransformOriginPoint(m_w / 2.0, m_h / 2.0);
    setRotation(degrees);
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
    const QPointF p = event->pos();
    emit mousePressed(this, event->button(), event->modifiers(), static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void Control::repaint() {
    if (m_drawnBy) {
        m_drawnBy->update();
    } else if (m_backdrop) {
        m_backdrop->changed(this);
    } else {
        update();
    }
}

void Control::changed() {
    ++m_content;
    repaint();
}

void Control::setDrawsDescendants(bool on) {
    m_drawsDescendants = on;
    m_composer.reset();
    m_composed = QImage();
    m_composedLooks.clear();
    for (QGraphicsItem* child : childItems()) {
        if (auto* c = dynamic_cast<Control*>(child)) c->setDrawnBy(on ? this : nullptr);
    }
    update();
}

void Control::setDrawnBy(Control* drawer) {
    m_drawnBy = drawer;
    // The drawer paints this control: the scene need neither paint it nor track what it covers.
    setFlag(QGraphicsItem::ItemHasNoContents, drawer != nullptr);
    for (QGraphicsItem* child : childItems()) {
        if (auto* c = dynamic_cast<Control*>(child)) c->setDrawnBy(drawer);
    }
}

void Control::setBackdrop(Backdrop* backdrop) {
    m_backdrop = backdrop;
    setFlag(QGraphicsItem::ItemHasNoContents, backdrop != nullptr || m_drawnBy != nullptr);
    for (QGraphicsItem* child : childItems()) {
        if (auto* c = dynamic_cast<Control*>(child)) c->setBackdrop(backdrop);
    }
}

QVariant Control::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemVisibleChange && value.toBool()) {
        // About to be shown: the scene item catches up with what changed while hidden.
        if (m_placePending) {
            m_placePending = false;
            setPos(m_x, m_y);
        }
        if (m_opacityPending) {
            m_opacityPending = false;
            setOpacity(m_opacity);
        }
    }
    if (change == ItemSceneHasChanged && m_placePending) {
        m_placePending = false;
        setPos(m_x, m_y);
    }
    if (change == ItemOpacityHasChanged) m_opacity = static_cast<float>(opacity());
    if (m_drawnBy && (change == ItemVisibleHasChanged || change == ItemOpacityHasChanged ||
                      change == ItemZValueHasChanged || change == ItemRotationHasChanged)) {
        m_drawnBy->update();
    }
    if (m_backdrop && (change == ItemVisibleHasChanged || change == ItemOpacityHasChanged ||
                       change == ItemZValueHasChanged || change == ItemRotationHasChanged)) {
        m_backdrop->changed(this);
    }
    return QGraphicsObject::itemChange(change, value);
}

namespace {

// Children in stacking order: z, then the order they were added in.
QList<QGraphicsItem*> stacked(QList<QGraphicsItem*> children) {
    auto below = [](QGraphicsItem* a, QGraphicsItem* b) { return a->zValue() < b->zValue(); };
    // Usually already in order: sorting would copy the shared list every frame.
    if (!std::is_sorted(children.cbegin(), children.cend(), below))
        std::stable_sort(children.begin(), children.end(), below);
    return children;
}

QRect wholePixels(const QRectF& r) {
    const int x0 = qRound(r.left()), y0 = qRound(r.top());
    return QRect(x0, y0, qRound(r.right()) - x0, qRound(r.bottom()) - y0);
}

} // namespace

void Control::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
    if (m_drawsDescendants) {
        paintComposed(p);
    } else {
        paintContent(p);
    }
}

void Control::paintChildren(QPainter* p) {
    const QTransform world = p->worldTransform();
    const qreal opacity = p->opacity();
    for (QGraphicsItem* child : stacked(childItems())) {
        auto* c = dynamic_cast<Control*>(child);
        if (!c || !c->isVisible()) continue;
        p->setWorldTransform(c->itemTransform(this) * world);
        p->setOpacity(opacity * c->opacity());
        c->paintContent(p);
        c->paintChildren(p);
    }
    p->setWorldTransform(world);
    p->setOpacity(opacity);
}

bool Control::collectLooks(const QTransform& toDrawer, float opacity, qreal ratio, std::vector<Look>& looks) const {
    const QTransform toPixels = ratio == 1 ? toDrawer : toDrawer * QTransform::fromScale(ratio, ratio);
    looks.push_back({this, wholePixels(toPixels.mapRect(boundingRect())), opacity, m_content});
    for (QGraphicsItem* child : stacked(childItems())) {
        auto* c = dynamic_cast<Control*>(child);
        if (!c || !c->isVisible()) continue;
        const QTransform t = c->itemTransform(this) * toDrawer;
        // Only moved pieces can be composed at whole pixels.
        if (t.type() > QTransform::TxTranslate) return false;
        if (!c->collectLooks(t, opacity * static_cast<float>(c->opacity()), ratio, looks)) return false;
    }
    return true;
}

void Control::compose(QPainter& cp, const QRect& used) {
    const QTransform world = cp.worldTransform();
    std::vector<Control*> children;
    for (QGraphicsItem* child : stacked(childItems())) {
        auto* c = dynamic_cast<Control*>(child);
        if (c && c->isVisible()) children.push_back(c);
    }
    // Children laid side by side, each the first thing drawn where it lies, that together fill
    // one rectangle (a firefly's body and light) are copied in rather than blended over cleared
    // pixels: the same pixels for less work. Only what they leave is cleared.
    std::vector<bool> copied(children.size(), false);
    QRect tiled;
    if (showsNothing()) {
        std::vector<QRect> drawn;
        qint64 tiledArea = 0;
        for (size_t i = 0; i < children.size(); ++i) {
            Control* c = children[i];
            cp.setWorldTransform(c->itemTransform(this) * world);
            const QRect own = c->opacity() == 1 ? c->coveredPixels(&cp) : QRect();
            if (!own.isEmpty() && std::none_of(drawn.cbegin(), drawn.cend(),
                                               [&own](const QRect& d) { return d.intersects(own); })) {
                copied[i] = true;
                tiled |= own;
                tiledArea += qint64(own.width()) * own.height();
            }
            drawn.push_back(
                cp.deviceTransform().mapRect(c->boundingRect() | c->childrenBoundingRect()).toAlignedRect());
        }
        if (tiledArea != qint64(tiled.width()) * tiled.height()) {
            std::fill(copied.begin(), copied.end(), false);
            tiled = QRect();
        }
    }
    clearAround(used, tiled & used);
    cp.setWorldTransform(world);
    paintContent(&cp);
    for (size_t i = 0; i < children.size(); ++i) {
        Control* c = children[i];
        cp.setWorldTransform(c->itemTransform(this) * world);
        cp.setOpacity(c->opacity());
        if (copied[i]) cp.setCompositionMode(QPainter::CompositionMode_Source);
        c->paintContent(&cp);
        cp.setCompositionMode(QPainter::CompositionMode_SourceOver);
        c->paintChildren(&cp);
    }
    cp.setWorldTransform(world);
    cp.setOpacity(1);
}

void Control::clearAround(const QRect& used, const QRect& kept) {
    const qsizetype stride = m_composed.bytesPerLine() / qsizetype(sizeof(QRgb));
    QRgb* const pixels = reinterpret_cast<QRgb*>(m_composed.bits());
    auto clear = [&](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::fill_n(pixels + y * stride + r.left(), r.width(), QRgb(0));
    };
    if (kept.isEmpty()) {
        clear(used);
        return;
    }
    clear(QRect(used.left(), used.top(), used.width(), kept.top() - used.top()));
    clear(QRect(used.left(), kept.bottom() + 1, used.width(), used.bottom() - kept.bottom()));
    clear(QRect(used.left(), kept.top(), kept.left() - used.left(), kept.height()));
    clear(QRect(kept.right() + 1, kept.top(), used.right() - kept.right(), kept.height()));
}

void Control::paintComposed(QPainter* p) {
    const QTransform world = p->worldTransform();
    // Composed at the device's density, so that on a dense screen the pieces keep their detail.
    const qreal ratio = DevicePicture::ratio(p);
    QTransform toPixels = p->deviceTransform();
    if (ratio != 1) toPixels = QTransform::fromScale(1 / ratio, 1 / ratio) * toPixels;
    std::vector<Look> looks;
    looks.reserve(m_composedLooks.size());
    if (world.type() > QTransform::TxTranslate || toPixels.type() > QTransform::TxTranslate ||
        !collectLooks(QTransform(), 1.0f, ratio, looks)) {
        paintContent(p);
        paintChildren(p);
        return;
    }
    const QRect area = boundingRect().toAlignedRect();
    if (area.isEmpty()) return;
    const QRect used(0, 0, qCeil(area.width() * ratio), qCeil(area.height() * ratio));
    if (looks != m_composedLooks || m_composed.isNull() || m_composed.devicePixelRatio() != ratio) {
        // One buffer as large as the largest size seen, reused: a breathing sprite changes its
        // whole-pixel size every few frames.
        if (!m_composed.rect().contains(used) || m_composed.devicePixelRatio() != ratio) {
            m_composer.reset();
            m_composed =
                QImage(used.size().expandedTo(m_composed.size()), QImage::Format_ARGB32_Premultiplied);
            m_composed.setDevicePixelRatio(ratio);
            m_composer = std::make_unique<QPainter>(&m_composed);
        }
        const QRectF usedUnits(0, 0, used.width() / ratio, used.height() / ratio);
        QPainter& cp = *m_composer;
        // Each composition starts from the state of a new painter.
        cp.save();
        cp.setClipRect(usedUnits);
        cp.setWorldTransform(QTransform::fromTranslate(-area.x(), -area.y()));
        compose(cp, used);
        cp.restore();
        m_composedLooks = std::move(looks);
    }
    DevicePicture::drawAtPixel(p, area.topLeft(), m_composed, used);
}
