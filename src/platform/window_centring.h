#pragma once
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Centres a top-level window, frame and all, on its screen. The frame's size is known only
// once the window manager has framed the window, so the window is centred as if it had none
// when it is first shown, and once more when the frame appears, unless it was moved meanwhile.
class WindowCentring : public QObject {
    Q_OBJECT
public:
    // Call before the window is shown.
    static void centre(QWidget* window);

    // Where the frame's top-left corner goes for the frame to sit in the middle of `available`:
    // `inner` is the window's own size and `frame` what the frame adds around it.
    static QPoint framePosition(const QRect& available, const QSize& inner, const QMargins& frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowCentring(QWidget* window);
    QWidget* m_window;
    QPoint m_placed; // the frame position given when there was no frame yet
};
