#pragma once
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

// Centres a top-level window, frame and all, on its screen. The frame's size is known only
// once the window manager has framed the window, so the window is centred as if it had none
// when it is first shown, and once more when the frame appears, unless it was moved meanwhile.
// A window opened from another one is centred over it instead, and made to fit its screen.
class WindowCentring : public QObject {
    Q_OBJECT
public:
    // Call before the window is shown.
    static void centre(QWidget* window);
    // Over the middle of `owner`'s frame, no larger than the owner's screen leaves room for and
    // kept on it. Call before the window is shown, or from its show event once it has its size.
    static void centreOver(QWidget* window, const QWidget* owner);

    // Where the frame's top-left corner goes for the frame to sit in the middle of `available`:
    // `inner` is the window's own size and `frame` what the frame adds around it.
    static QPoint framePosition(const QRect& available, const QSize& inner, const QMargins& frame);
    // Where a window of `size` goes for its middle to be that of `owner`, then moved inside
    // `available`, if there is one, as far as it fits; one too large keeps its top-left corner
    // on screen.
    static QPoint overPosition(const QRect& owner, const QSize& size, const std::optional<QRect>& available);
    // The window's own rectangle, its frame not included, for a window that asks for `wanted`
    // and can be no smaller than `least`: cut down to what `available` holds with the frame
    // around it, the frame's middle on `owner`'s and moved inside `available` as far as it fits.
    static QRect placeOver(const QRect& available, const QRect& owner, const QSize& wanted,
                           const QSize& least, const QMargins& frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowCentring(QWidget* window);
    QWidget* m_window;
    QPoint m_placed; // the frame position given when there was no frame yet
};
