#pragma once
#include <QColor>
#include <QImage>
#include <functional>

// A soft glow around whatever its control draws. Controls that carry one render it into their
// cached picture, so a glow costs nothing per frame.
class GlowEffect {
public:
    // What the glow looks like: a plain value, so that it can be rendered on another thread.
    struct Look {
        QColor color{0xFF, 0xD7, 0x00};
        float softness = 0.4f;
        float opacity = 0.9f;
        bool enabled = true;
        // A hard ring tight around the drawing, under it and over the glow: the letters keep a
        // dark edge whatever lies behind them. None when its width is zero.
        QColor outline{0x00, 0x00, 0x00};
        float outlineWidth = 0;

        // Pixels the glow reaches beyond the drawing.
        int margin() const;
        // `source` must already carry margin() transparent units on every side. The glow is
        // made at the source's device pixel ratio, and the result keeps it.
        QImage apply(const QImage& source) const;
    };

    // The halo the game's labels wear: soft and nearly opaque, gold unless a label asks for
    // another colour.
    static Look labelLook(QColor color = QColor(0xFF, 0xD7, 0x00)) { return {color, 0.4f, 0.9f, true}; }
    // The same halo with a dark ring inside it: for numbers that must be read at a glance over
    // any picture, the glow's gold being too bright behind light letters.
    static Look legibleLook(QColor color = QColor(0xFF, 0xD7, 0x00)) {
        Look l = labelLook(color);
        l.outlineWidth = 2.5f;
        return l;
    }

    explicit GlowEffect(std::function<void()> changed) : m_changed(std::move(changed)) {}

    QColor glowColor() const { return m_look.color; }
    void setGlowColor(QColor c);
    float softness() const { return m_look.softness; }
    void setSoftness(float s);
    float opacity() const { return m_look.opacity; }
    void setOpacity(float o);
    bool isEnabled() const { return m_look.enabled; }
    void setEnabled(bool on);
    const Look& look() const { return m_look; }
    void setLook(const Look& look);

    int margin() const { return m_look.margin(); }
    QImage apply(const QImage& source) const { return m_look.apply(source); }

private:
    Look m_look;
    std::function<void()> m_changed;
};
