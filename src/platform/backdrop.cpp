#include "platform/backdrop.h"

#include "platform/control.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <algorithm>

namespace {

// Where a control and everything under it shows, in scene units; empty while hidden. A unit
// more all round, for antialiased edges and the rounding of a dense screen.
QRectF shownArea(const Control* c) {
    if (!c->isVisible()) return {};
    return c->mapRectToScene(c->boundingRect() | c->childrenBoundingRect()).adjusted(-1, -1, 1, 1);
}

// As the scene paints an item and its descendants: children stacked behind first, each with its
// opacity and transform, in a painter state of its own. Only controls: other items (embedded
// widgets) are still the scene's to paint.
void paintTree(QPainter& p, Control* c, const QStyleOptionGraphicsItem& option) {
    if (!c->isVisible()) return;
    const qreal opacity = c->effectiveOpacity();
    if (opacity <= 0) return;
    const QList<QGraphicsItem*> children = c->childItems();
    auto behind = [c](QGraphicsItem* child) {
        return child->zValue() < 0 || (child->flags() & QGraphicsItem::ItemStacksBehindParent);
    };
    for (QGraphicsItem* child : children) {
        if (auto* control = dynamic_cast<Control*>(child); control && behind(child))
            paintTree(p, control, option);
    }
    p.save();
    p.setWorldTransform(c->sceneTransform());
    p.setOpacity(opacity);
    c->paint(&p, &option, nullptr);
    p.restore();
    for (QGraphicsItem* child : children) {
        if (auto* control = dynamic_cast<Control*>(child); control && !behind(child))
            paintTree(p, control, option);
    }
}

} // namespace

void Backdrop::add(Control* control) {
    m_roots.push_back({control, {}});
    control->setBackdrop(this);
    m_stale |= shownArea(control);
    if (QGraphicsScene* s = control->scene()) s->update(shownArea(control));
}

void Backdrop::changed(Control* control) {
    QGraphicsItem* top = control->topLevelItem();
    auto root =
        std::find_if(m_roots.begin(), m_roots.end(), [top](const Root& r) { return r.control == top; });
    if (root == m_roots.end()) return;
    // Where it was and where it is now: a control that moved, shrank or went leaves its old place.
    const QRectF area = root->drawn | shownArea(root->control);
    if (area.isEmpty()) return;
    m_stale |= area;
    if (QGraphicsScene* s = control->scene()) s->update(area);
}

const QImage& Backdrop::picture(const QPixmap& background, const QPainter& like) {
    const qreal ratio = background.devicePixelRatio();
    if (m_picture.size() != background.size() || m_picture.devicePixelRatio() != ratio ||
        m_background != background.cacheKey()) {
        // A new stage picture, or another density: everything again.
        m_picture = QImage(background.size(), QImage::Format_RGB32);
        m_picture.setDevicePixelRatio(ratio);
        m_background = background.cacheKey();
        m_stale = QRectF(QPointF(0, 0), background.deviceIndependentSize());
    }
    if (!m_stale.isEmpty()) {
        const QRect area =
            m_stale.toAlignedRect() & QRect(QPoint(0, 0), background.deviceIndependentSize().toSize());
        m_stale = QRectF();
        if (!area.isEmpty()) compose(area, background, like);
    }
    return m_picture;
}

void Backdrop::compose(const QRect& area, const QPixmap& background, const QPainter& like) {
    ++m_compositions;
    QPainter p(&m_picture);
    p.setClipRect(area);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(area, Qt::black);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawPixmap(QPointF(0, 0), background);
    p.setFont(like.font());
    p.setRenderHints(like.renderHints());
    // In the order the scene stacks them: by z, then in the order they were given.
    std::vector<Root*> order;
    order.reserve(m_roots.size());
    for (Root& r : m_roots) {
        if (!r.control) continue;
        r.drawn = shownArea(r.control);
        order.push_back(&r);
    }
    std::stable_sort(order.begin(), order.end(), [](const Root* a, const Root* b) {
        return a->control->zValue() < b->control->zValue();
    });
    const QStyleOptionGraphicsItem option;
    for (const Root* r : order) {
        if (r->drawn.intersects(area)) paintTree(p, r->control, option);
    }
}
