#pragma once
#include <QCheckBox>

// A check box whose box is always plain to see: a dark frame on white, a bold tick when ticked,
// a gold ring when it has the keyboard's focus. On a light ground the style's own box can all but
// vanish when empty.
class TickBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TickBox(const QString& text, QWidget* parent = nullptr) : QCheckBox(text, parent) {}

    // The box, within the widget.
    QRect boxRect() const;
    // Room for the box and the whole text beside it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    static constexpr int Side = 18; // the box's, where the widget is tall enough
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};
