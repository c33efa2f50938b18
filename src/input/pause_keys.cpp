#include "input/pause_keys.h"

#include <QKeyEvent>
#include <QWidget>

PauseKeys::PauseKeys(QWidget& view, std::function<bool()> escapeRests, QObject* parent)
    : QObject(parent), m_view(view), m_escapeRests(std::move(escapeRests)) {
    view.installEventFilter(this);
    if (QWidget* window = view.window(); window != &view) window->installEventFilter(this);
}

bool PauseKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    // A key reaching the window while another one is active is a stray from a box just closed.
    if (watched != &m_view && !m_view.window()->isActiveWindow()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Held down, a key would rest and go on by turns: the panel would flash.
    const bool pause = key->key() == Qt::Key_Pause;
    const bool escape = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && m_escapeRests();
    if (!pause && !escape) return false;
    if (!key->isAutoRepeat()) emit toggleRequested();
    return true;
}
