#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class AnswerRecorder;
class CollectionWindow;
class HistoryStore;
class QAbstractButton;

// The collection's button on the game: it opens the collection window (made at the first
// opening, not with the game), is usable exactly when the button it follows is, and glows after
// a game that ended with wrong answers until the player looks at them.
class CollectionLauncher : public QObject {
    Q_OBJECT
public:
    using WindowFactory = std::function<CollectionWindow*()>;

    // `follows` is the game's button whose enabled state this one copies; `gameEnded` says
    // whether the game is over or cleared.
    CollectionLauncher(QAbstractButton* button, QAbstractButton* follows, HistoryStore& history,
                       const AnswerRecorder& recorder, std::function<bool()> gameEnded,
                       WindowFactory makeWindow, QObject* parent = nullptr);

    bool isGlowing() const { return m_glowing; }
    void open();
    CollectionWindow* window() const { return m_window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followEnabled();
    void setGlowing(bool on);

    QPointer<QAbstractButton> m_button;
    QPointer<QAbstractButton> m_follows;
    HistoryStore& m_history;
    const AnswerRecorder& m_recorder;
    std::function<bool()> m_gameEnded;
    WindowFactory m_makeWindow;
    QPointer<CollectionWindow> m_window;
    bool m_glowing = false;
};
