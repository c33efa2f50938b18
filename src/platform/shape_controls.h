#pragma once
#include "platform/control.h"

#include <QColor>

// A rectangle with an optional fill and outline.
class RectangleControl : public Control {
    Q_OBJECT
public:
    explicit RectangleControl(QGraphicsItem* parent = nullptr) : Control(parent) {}
    void setFill(QColor c) { m_fill = c; changed(); }
    QColor fill() const { return m_fill; }
    void setStroke(QColor c, float thickness, Qt::PenStyle style = Qt::SolidLine);
    QColor strokeColor() const { return m_stroke; }
    float strokeThickness() const { return m_thickness; }
    Qt::PenStyle strokeStyle() const { return m_style; }
    void setCornerRadius(float r) { m_radius = r; changed(); }

    QRectF boundingRect() const override;

protected:
    void paintContent(QPainter* p) override;
    bool showsNothing() const override;

private:
    QColor m_fill = Qt::transparent;
    QColor m_stroke = Qt::transparent;
    float m_thickness = 0;
    Qt::PenStyle m_style = Qt::SolidLine;
    float m_radius = 0;
};

// A rectangle with rounded corners.
class RoundRectControl : public RectangleControl {
    Q_OBJECT
public:
    explicit RoundRectControl(QGraphicsItem* parent = nullptr) : RectangleControl(parent) { setCornerRadius(8); }
};
