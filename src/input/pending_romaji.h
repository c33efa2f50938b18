#pragma once
#include <QObject>
#include <QPointF>
#include <QString>

class AnimationClock;
class FloatAnimation;
class LabelControl;
class QGraphicsScene;

// The romaji typed and not yet a kana, in small pale letters beside the answer row. A key that
// takes nothing shakes it briefly, showing what was typed and fading, so the player sees the miss.
class PendingRomaji : public QObject {
    Q_OBJECT
public:
    // As large as the counters' text, so that a child can read what was typed.
    static constexpr float FontSize = 20;
    static constexpr float Width = 90;
    static constexpr float Height = 28;
    static constexpr float ShakeSeconds = 0.3f;
    static constexpr float SwingSeconds = 0.05f; // one way; the swing goes to and fro until the shake ends
    static constexpr float SwingPixels = 4;

    PendingRomaji(QGraphicsScene& scene, AnimationClock& clock, QObject* parent = nullptr);

    // Left end and vertical middle of the text.
    void setPlace(QPointF leftMiddle);
    // Shown at once, also during a shake, and what stays when the shake ends.
    void setText(const QString& text);
    // Shows `missed` shaking; then the text set last comes back.
    void shake(const QString& missed);
    bool isShaking() const;
    // No text and no shake.
    void clear();

    LabelControl* label() const { return m_label; }
    // The place the text rests at, whatever a shake does.
    float restingX() const { return m_x; }

private:
    void shakeEnded();

    LabelControl* m_label; // owned by the scene
    FloatAnimation* m_swing;
    // Times the shake: its one run ends it whatever the length of the animation clock's steps.
    FloatAnimation* m_fade;
    QString m_text;
    float m_x = 0;
};
