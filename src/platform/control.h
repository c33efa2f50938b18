#pragma once
#include <QGraphicsObject>
#include <QImage>
#include <memory>
#include <vector>

class Backdrop;

// A scene item with the desktop library's control model: single-precision place and size,
// opacity that children inherit, rotation about the centre, an integer tag, optional
// hit-testing, and children that may keep their box as fractions of their parent's size.
class Control : public QGraphicsObject {
    Q_OBJECT
public:
    explicit Control(QGraphicsItem* parent = nullptr);
    ~Control() override;

    float positionX() const { return m_x; }
    float positionY() const { return m_y; }
    void setPositionX(float x);
    void setPositionY(float y);
    void setPosition(float x, float y);

    float width() const { return m_w; }
    float height() const { return m_h; }
    void setWidth(float w);
    void setHeight(float h);
    void setSize(float w, float h);
    void setBounds(float x, float y, float w, float h);

    float opacityValue() const { return m_opacity; }
    void setOpacityValue(float o);

    // Degrees clockwise about the centre.
    float rotationAngle() const { return static_cast<float>(rotation()); }
    void setRotationAngle(float degrees);

    int tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }

    // With hit-testing off, presses go to whatever lies below.
    void setHitTest(bool on);
    bool hitTest() const { return m_hitTest; }

    // Keeps this control's box as the same fractions of its parent control's box.
    void setProportional(bool on);

    // Above every sibling.
    void bringToFront();

    // Draws this control's descendants as part of itself, from one picture composed whenever
    // their look on screen changes. They keep their geometry, properties and hit-testing, but
    // the scene repaints one item per frame, not one per picture. They must stay within this
    // control's box. Call it once the descendants are built.
    void setDrawsDescendants(bool on);
    bool drawsDescendants() const { return m_drawsDescendants; }

    QRectF boundingRect() const override { return {0, 0, m_w, m_h}; }
    // Draws the content, and the descendants when this control draws them.
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) final;

signals:
    // After every change of size.
    void resized(Control* sender);
    // A press inside a hit-testing control; x and y in the control's own coordinates.
    void mousePressed(Control* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);

protected:
    // What the control itself shows, in its own coordinates.
    virtual void paintContent(QPainter*) {}
    // Whether paintContent shows nothing at all.
    virtual bool showsNothing() const { return false; }
    // The device pixels paintContent, under this painter, covers wholly and alone: composed
    // where nothing else was drawn, the content is copied in rather than blended. Empty when
    // it cannot tell.
    virtual QRect coveredPixels(const QPainter*) const { return {}; }
    // What the control shows has changed (not its place or size): repaint it.
    void changed();
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    // Called after every change of size, before resized().
    virtual void sizeChanged() {}
    Control* parentControl() const;

private:
    friend class Backdrop;

    // One drawn control as the composed picture shows it.
    struct Look {
        const Control* control;
        QRect box; // whole device pixels, in the drawing control's coordinates
        float opacity;
        quint64 content;
        bool operator==(const Look&) const = default;
    };

    void parentResized();
    void rememberFractions();
    void repaint();
    // Hands the place to the scene item, or, while the control is hidden, leaves that until it
    // is shown: a hidden sprite may fly on, and the scene need not follow it.
    void placeItem();
    void setDrawnBy(Control* drawer);
    // From now on this control and its descendants are drawn into the backdrop.
    void setBackdrop(Backdrop* backdrop);
    void paintChildren(QPainter* p);
    bool collectLooks(const QTransform& toDrawer, float opacity, qreal ratio, std::vector<Look>& looks) const;
    void paintComposed(QPainter* p);
    // Paints content and descendants onto the cleared `used` part of m_composed.
    void compose(QPainter& cp, const QRect& used);
    // Makes the `used` part of m_composed transparent, but for `kept` (within it).
    void clearAround(const QRect& used, const QRect& kept);

    float m_x = 0, m_y = 0, m_w = 0, m_h = 0;
    int m_tag = 0;
    bool m_hitTest = false;
    bool m_proportional = false;
    bool m_applyingLayout = false;
    QRectF m_fraction;
    float m_opacity = 1;
    bool m_placePending = false;   // the scene item lags behind m_x, m_y while hidden
    bool m_opacityPending = false; // and behind m_opacity
    quint64 m_content = 0;         // counts changes of what the control shows
    Control* m_drawnBy = nullptr; // the ancestor that draws this control, if any
    Backdrop* m_backdrop = nullptr; // the backdrop that draws it instead of the scene, if any
    bool m_drawsDescendants = false;
    std::vector<Look> m_composedLooks; // what m_composed shows
    QImage m_composed;                 // at the device pixel ratio it was painted for
    // Kept painting on m_composed: a breathing sprite is composed again every few frames, and
    // beginning a painter costs more than most of what it then draws.
    std::unique_ptr<QPainter> m_composer;
};
