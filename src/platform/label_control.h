#pragma once
#include "platform/control.h"
#include "platform/device_picture.h"
#include "platform/glow_effect.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <memory>

// A line or block of text at a given size, colour and alignment, optionally wrapped, with an
// optional glow. Drawn into a cached picture whenever something about it changes.
class LabelControl : public Control {
    Q_OBJECT
public:
    explicit LabelControl(QGraphicsItem* parent = nullptr) : Control(parent) {}

    QString text() const { return m_text; }
    void setText(const QString& t);
    QColor color() const { return m_color; }
    void setColor(QColor c);
    float fontSize() const { return m_fontSize; }
    void setFontSize(float s);
    Qt::Alignment alignment() const { return m_align; }
    void setAlignment(Qt::Alignment a);
    bool wordWrap() const { return m_wrap; }
    void setWordWrap(bool on);
    // Added to each letter's advance (less than zero sets the text tighter).
    qreal letterSpacing() const { return m_letterSpacing; }
    void setLetterSpacing(qreal pixels);
    // Space opened before each letter of a one-line text, the last entry after it: where small
    // readings over a word need more room than its letters. A new text starts without.
    const QList<qreal>& spaceBefore() const { return m_spaceBefore; }
    void setSpaceBefore(const QList<qreal>& pixels);

    GlowEffect* glow(); // created on first use

    QRectF boundingRect() const override;

protected:
    void paintContent(QPainter* p) override;
    void sizeChanged() override { invalidate(); }

private:
    void invalidate();

    QString m_text;
    QColor m_color = Qt::black;
    float m_fontSize = 12;
    Qt::Alignment m_align = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_wrap = false;
    qreal m_letterSpacing = 0;
    QList<qreal> m_spaceBefore;
    std::unique_ptr<GlowEffect> m_glow;
    QImage m_cache;    // the text and its glow, over the part of the box the text covers, at the
                       // device pixel ratio it was last painted at
    QPointF m_cacheAt; // where m_cache lies in the box
    DevicePicture m_onDevice;
};
