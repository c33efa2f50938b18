#pragma once
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <functional>

class Control;
class LabelControl;

// A smaller line under the written form of the judged proverb that says what the saying means.
// It rides on the written form's label, so it is shown, moved and hidden with it; its text is
// looked up each time the written form appears. Questions without a meaning show no caption.
class MeaningCaption : public QObject {
    Q_OBJECT
public:
    static constexpr float Height = 26;
    static constexpr float FontSize = 15;

    // `questionOnShow` gives the number of the question whose written form is being shown.
    MeaningCaption(LabelControl* writtenForm, std::function<int()> questionOnShow, QObject* parent = nullptr);

    // While `message` is shown where the caption stands, the message makes way: it stands just
    // below the caption, so that a proverb's meaning stays with it, and goes back to its own place
    // once the caption or the message goes.
    void keepClear(Control* message);

    LabelControl* label() const { return m_label; }
    // Where the caption lies in the scene.
    QRectF captionBox() const;

private:
    void writtenFormShownOrHidden();
    void arrange();

    QPointer<LabelControl> m_writtenForm;
    LabelControl* m_label; // a child item of the written form
    std::function<int()> m_questionOnShow;
    QPointer<Control> m_message;
    float m_messageHome = 0; // where the message stands of itself
    float m_movedTo = 0;     // where this caption put it
    bool m_messageMoved = false;
    bool m_moving = false; // the message is being moved here
};
