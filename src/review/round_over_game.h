#pragma once
// What every round played over the game does alike: it is pushed on the play's stack with its
// own recorder taking the answers, shows its stop button in the collection button's place, takes
// Escape, waits a moment after its last answer, shows its summary over the stage, and is popped
// again, the game's recorder listening once more. A round of its own kind says what it plays and
// what its summary holds.
#include <QList>
#include <QObject>
#include <QString>

class QAbstractButton;
class QGraphicsProxyWidget;
class QGraphicsScene;
class QPushButton;
class QWidget;
class AnimationClock;
class AnimationDelay;
class AnswerRecorder;
class PlayController;

class RoundOverGame : public QObject {
    Q_OBJECT
public:
    ~RoundOverGame() override;

    // A round or its summary is on show.
    bool running() const { return m_running; }
    bool summaryShown() const;
    // Escape or やめる: the question on show counts as skipped and the summary comes.
    void stop();
    // The summary is closed: the round is popped and the game comes back as it was.
    void backToGame();
    // The window is closing: the game as it was before the round, ready to be saved, with
    // nothing set moving.
    void putGameBackForClosing();

signals:
    // A round began over the game, and the game is back.
    void started();
    void finished();

protected:
    struct StopTexts {
        QString toolTip;
        QString name;
        QString description;
    };
    // `recorder` writes the round's answers; `gameRecorder` is the game's, silenced meanwhile.
    // The stop button and the summary go into `scene`; Escape is taken from the objects whose
    // events are handed to this one's filter.
    RoundOverGame(PlayController& play, QGraphicsScene& scene, AnimationClock& animations, AnswerRecorder& recorder,
                  AnswerRecorder& gameRecorder, StopTexts stopTexts, QObject* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The stop button and the summary, made once (by the first call).
    void makeWidgets();
    QPushButton* stopWidget() const { return m_stop; }
    // The round's summary panel, made once, and its button back to the game.
    virtual QWidget* makeSummary() = 0;
    virtual QAbstractButton* summaryBackButton() const = 0;
    // The round on top of the play's stack stops after the question on show.
    virtual void stopRound() = 0;
    // The summary is filled in for the round that ended.
    virtual void fillSummary() = 0;
    // The round is gone and the game is back.
    virtual void roundEnded() {}

    // The answers go to the round's recorder from now on, and back to the game's at the end.
    void routeAnswersToRound();
    // Keeps a connection that lives only while the round runs.
    void whileRunning(const QMetaObject::Connection& c) { m_listening << c; }
    // The round has been pushed (or replaced): its stop button shows and the first question comes.
    void beginPlaying();
    // The round was pushed: it runs until it is popped.
    void setRunning() { m_running = true; }
    void hideSummary();

    PlayController& m_play;
    AnswerRecorder& m_recorder;

private:
    void roundOver();
    void showSummary();
    void end(bool moving);

    QGraphicsScene& m_scene;
    AnswerRecorder& m_gameRecorder;
    StopTexts m_stopTexts;
    bool m_running = false;
    QPushButton* m_stop = nullptr;
    QGraphicsProxyWidget* m_stopProxy = nullptr;
    QWidget* m_summary = nullptr;
    QGraphicsProxyWidget* m_summaryProxy = nullptr;
    AnimationDelay* m_summaryDelay;
    QList<QMetaObject::Connection> m_listening;
};
