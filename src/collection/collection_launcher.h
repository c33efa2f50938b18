#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class AnswerRecorder;
class CollectionWindow;
class HistoryStore;
class QAbstractButton;
class QLabel;

// The collection's button on the game: it opens the collection window (made at the first
// opening, not with the game), is usable exactly when the button it follows is, and glows after
// a game that ended with wrong answers until the player looks at them. A badge on it counts the
// proverbs due for review, and the window offers a review round when there are any.
class CollectionLauncher : public QObject {
    Q_OBJECT
public:
    using WindowFactory = std::function<CollectionWindow*()>;

    // `follows` is the game's button whose enabled state this one copies; `gameEnded` says
    // whether the game is over or cleared.
    CollectionLauncher(QAbstractButton* button, QAbstractButton* follows, HistoryStore& history,
                       const AnswerRecorder& recorder, std::function<bool()> gameEnded,
                       WindowFactory makeWindow, QObject* parent = nullptr);

    // How many proverbs are due, and how many of them a review round would pose now.
    struct ReviewOffer {
        int due = 0;
        int round = 0;
    };
    void setReviewOffer(std::function<ReviewOffer()> offer);

    bool isGlowing() const { return m_glowing; }
    void open();
    CollectionWindow* window() const { return m_window; }
    QLabel* badge() const { return m_badge; }
    // Reads the offer afresh and shows its count on the badge.
    void updateBadge();

signals:
    // 復習する in the window, which has closed.
    void reviewRequested();
    // れんしゅうする in the window, which has closed: the question numbers it listed.
    void practiceRequested(const QList<int>& questions);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followEnabled(bool enabled);
    void setGlowing(bool on);

    QPointer<QAbstractButton> m_button;
    HistoryStore& m_history;
    const AnswerRecorder& m_recorder;
    std::function<bool()> m_gameEnded;
    WindowFactory m_makeWindow;
    QPointer<CollectionWindow> m_window;
    bool m_glowing = false;
    std::function<ReviewOffer()> m_offer;
    ReviewOffer m_lastOffer;
    QLabel* m_badge = nullptr;
};
