#include "platform/window_centring.h"

#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QPoint WindowCentring::framePosition(const QRect& available, const QSize& inner, const QMargins& frame) {
    const int width = inner.width() + frame.left() + frame.right();
    const int height = inner.height() + frame.top() + frame.bottom();
    return {available.x() + (available.width() - width) / 2,
            available.y() + (available.height() - height) / 2};
}

QPoint WindowCentring::overPosition(const QRect& owner, const QSize& size,
                                    const std::optional<QRect>& available) {
    QRect r(QPoint(), size);
    r.moveCenter(owner.center());
    if (available) {
        const QRect& a = *available;
        r.moveLeft(std::clamp(r.left(), a.left(), std::max(a.left(), a.left() + a.width() - r.width())));
        r.moveTop(std::clamp(r.top(), a.top(), std::max(a.top(), a.top() + a.height() - r.height())));
    }
    return r.topLeft();
}

QRect WindowCentring::placeOver(const QRect& available, const QRect& owner, const QSize& wanted,
                                const QSize& least, const QMargins& frame) {
    const QSize room = available.size().shrunkBy(frame);
    const QSize size = wanted.boundedTo(room).expandedTo(least);
    const QPoint corner = overPosition(owner, size.grownBy(frame), available);
    return {corner + QPoint(frame.left(), frame.top()), size};
}

void WindowCentring::centreOver(QWidget* window, const QWidget* owner) {
    const QScreen* screen = owner->screen();
    if (!screen) return;
    // A layout sets its window's least size only when it is first run, which is at the latest
    // when the window is shown: too late to place it by its size.
    window->ensurePolished();
    if (QLayout* layout = window->layout()) layout->activate();
    // The window has no frame yet; the owner's is the best guess of the one it will get.
    const QRect inner = owner->geometry(), outer = owner->frameGeometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const QRect placed =
        placeOver(screen->availableGeometry(), outer, window->size(), window->minimumSize(), frame);
    window->resize(placed.size());
    // move() places the frame.
    window->move(placed.topLeft() - QPoint(frame.left(), frame.top()));
}

WindowCentring::WindowCentring(QWidget* window) : QObject(window), m_window(window) {}

void WindowCentring::centre(QWidget* window) {
    QScreen* screen = window->screen();
    if (!screen) return;
    auto* centring = new WindowCentring(window);
    // Before the window exists, move() places its frame, whatever size the frame turns out to be.
    centring->m_placed = framePosition(screen->availableGeometry(), window->size(), QMargins());
    window->move(centring->m_placed);
    window->installEventFilter(centring);
}

bool WindowCentring::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Move) {
        const QRect frame = m_window->frameGeometry();
        const QRect inner = m_window->geometry();
        if (frame != inner) {
            m_window->removeEventFilter(this);
            // A window the player already dragged elsewhere stays where it is.
            if (frame.topLeft() == m_placed && m_window->screen()) {
                const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                                       frame.right() - inner.right(), frame.bottom() - inner.bottom());
                m_window->move(framePosition(m_window->screen()->availableGeometry(), inner.size(), margins));
            }
            deleteLater();
        }
    }
    return QObject::eventFilter(watched, event);
}
