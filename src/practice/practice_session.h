#pragma once
// The practice round as it is played over the game: pushed on the play's stack with the list the
// collection showed, its stop button, the pause after its last answer and its summary, and popped
// again. Its answers go to the history as practice. It knows the stage's scene, not the window.
#include <QList>
#include <QObject>

class QGraphicsProxyWidget;
class QGraphicsScene;
class QPushButton;
class AnimationClock;
class AnimationDelay;
class AnswerRecorder;
class PlayController;
class PracticeRound;
class PracticeSummary;
class QuestionCatalogue;

class PracticeSession : public QObject {
    Q_OBJECT
public:
    // `recorder` writes the round's answers; `gameRecorder` is the game's, silenced meanwhile.
    // The stop button and the summary go into `scene`; Escape is taken from the objects whose
    // events are handed to this one's filter.
    PracticeSession(PlayController& play, const QuestionCatalogue& catalogue, QGraphicsScene& scene,
                    AnimationClock& animations, AnswerRecorder& recorder, AnswerRecorder& gameRecorder,
                    QObject* parent = nullptr);
    ~PracticeSession() override;

    // A round or its summary is on show.
    bool running() const { return m_running; }
    bool summaryShown() const;

    // Pushes a round of `questions` and poses the first; nothing for an empty list, or while a
    // question of the game is being answered.
    void start(const QList<int32_t>& questions);
    // Escape or やめる: the question on show counts as skipped and the summary comes.
    void stop();
    // The summary is closed: the round is popped and the game comes back as it was.
    void backToGame();
    // The window is closing: the game as it was before the round, ready to be saved.
    void putGameBackForClosing();

    PracticeRound* round() const;
    // Made at the first call if no practice has made them yet.
    PracticeSummary* summary();
    QPushButton* stopButton();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void started();
    void finished();

private:
    void makeWidgets();
    void roundOver();
    void showSummary();
    void end(bool moving);

    PlayController& m_play;
    const QuestionCatalogue& m_catalogue;
    QGraphicsScene& m_scene;
    AnswerRecorder& m_recorder;
    AnswerRecorder& m_gameRecorder;
    bool m_running = false;
    QPushButton* m_stop = nullptr;
    QGraphicsProxyWidget* m_stopProxy = nullptr;
    PracticeSummary* m_summary = nullptr;
    QGraphicsProxyWidget* m_summaryProxy = nullptr;
    AnimationDelay* m_summaryDelay;
    QList<QMetaObject::Connection> m_listening;
};
