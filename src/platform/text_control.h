#pragma once
#include "platform/control.h"

#include <QColor>
#include <QImage>

// Text whose glyphs are stretched to fill the box, so the font size plays no part. The text is
// drawn once into a picture when it changes; each frame only scales that picture. Controls
// showing the same text in the same colour share the picture, and so its scaled copies: a
// question's letters repeat, and every size a letter breathes through is scaled once.
class TextControl : public Control {
    Q_OBJECT
public:
    explicit TextControl(QGraphicsItem* parent = nullptr) : Control(parent) {}
    ~TextControl() override;

    QString text() const { return m_text; }
    void setText(const QString& t);
    QColor color() const { return m_color; }
    void setColor(QColor c);

protected:
    void paintContent(QPainter* p) override;

private:
    void dropPicture();

    QString m_text;
    QColor m_color = Qt::black;
    QImage m_cache;
    QString m_cacheKey; // what m_cache is shared under
};
