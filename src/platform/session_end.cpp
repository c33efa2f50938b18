#include "platform/session_end.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

SessionEnd::SessionEnd(QWidget* window, std::function<void()> quit, QObject* parent)
    : QObject(parent), m_window(window), m_quit(std::move(quit)) {
    // Timers run inside the nested event loop of a modal box too: each step sees what is open.
    m_steps.setInterval(20);
    connect(&m_steps, &QTimer::timeout, this, &SessionEnd::step);
}

void SessionEnd::begin() {
    if (m_begun) return;
    m_begun = true;
    m_steps.start();
    step();
}

void SessionEnd::step() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // Rejected, a box answers as its Escape button does and its caller goes on; a dialog
        // closes without asking whether to keep its edits. The window waits for the next step,
        // when the caller has left the box's event loop.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    if (m_closed) return;
    m_closed = true;
    // Queued: a timer does not fire again while its own handler runs, and a box that comes up
    // while the window closes must still be seen by the next step.
    QMetaObject::invokeMethod(this, &SessionEnd::closeWindow, Qt::QueuedConnection);
}

void SessionEnd::closeWindow() {
    if (m_window) m_window->close();
    m_quit();
}
