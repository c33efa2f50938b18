#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

// Ends the program as closing its window does, from wherever it stands: a modal box or dialog
// that is open (the offer to continue, a message, the editor) is sent away as Escape would, then
// the window is closed, so that it saves, and the program quits. Boxes that come up on the way
// (a save that failed) go the same way: nobody may be there to answer them.
class SessionEnd : public QObject {
    Q_OBJECT
public:
    // `quit` ends the event loop; tests pass their own.
    SessionEnd(QWidget* window, std::function<void()> quit, QObject* parent = nullptr);

    // The window to close when the ending comes, once another has taken the first one's place.
    void setWindow(QWidget* window) { m_window = window; }

    // Starts the ending; later calls add nothing.
    void begin();
    bool begun() const { return m_begun; }

private:
    void step();
    void closeWindow();

    QPointer<QWidget> m_window;
    std::function<void()> m_quit;
    QTimer m_steps;
    bool m_begun = false;
    bool m_closed = false;
};
