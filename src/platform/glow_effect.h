#pragma once
#include <QColor>
#include <QImage>
#include <functional>

// A soft glow around whatever its control draws. Controls that carry one render it into their
// cached picture, so a glow costs nothing per frame.
class GlowEffect {
public:
    explicit GlowEffect(std::function<void()> changed) : m_changed(std::move(changed)) {}

    QColor glowColor() const { return m_color; }
    void setGlowColor(QColor c);
    float softness() const { return m_softness; }
    void setSoftness(float s);
    float opacity() const { return m_opacity; }
    void setOpacity(float o);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);

    // Pixels the glow reaches beyond the drawing.
    int margin() const;
    // `source` must already carry margin() transparent pixels on every side.
    QImage apply(const QImage& source) const;

private:
    QColor m_color{0xFF, 0xD7, 0x00};
    float m_softness = 0.4f;
    float m_opacity = 0.9f;
    bool m_enabled = true;
    std::function<void()> m_changed;
};
