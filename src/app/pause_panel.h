#pragma once
#include "platform/shape_controls.h"

class LabelControl;

// The panel a rest lays over the flight area: dark and still, so that no letter shows through,
// with a word that says what is going on and how to go on. A press anywhere on it asks to go on.
class PausePanel : public RectangleControl {
    Q_OBJECT
public:
    explicit PausePanel(QGraphicsItem* parent = nullptr);

    // The key the line under the title names, as it is written on the keyboard.
    void setKeyName(const QString& key);

    LabelControl* title() const { return m_title; }
    LabelControl* howToGoOn() const { return m_howToGoOn; }

signals:
    void goOnRequested();

private:
    LabelControl* m_title;
    LabelControl* m_howToGoOn;
    LabelControl* m_timeHeld;
};
