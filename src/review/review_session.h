#pragma once
// The review round as it is played over the game: pushed on the play's stack with the due
// proverbs, its stop button, the pause after its last answer and its summary, and popped again.
// Its answers go to a round of their own in the history. It knows the stage's scene, not the window.
#include "history/answer_result.h"

#include <QList>
#include <QObject>
#include <memory>

class QGraphicsProxyWidget;
class QGraphicsScene;
class QPushButton;
class AnimationClock;
class AnimationDelay;
class AnswerRecorder;
class PlayController;
class QuestionCatalogue;
class ReviewRound;
class ReviewScheduler;
class ReviewSummary;

class ReviewSession : public QObject {
    Q_OBJECT
public:
    // `recorder` writes the round's answers; `gameRecorder` is the game's, silenced meanwhile.
    // The stop button and the summary go into `scene`; Escape is taken from the objects whose
    // events are handed to this one's filter.
    ReviewSession(PlayController& play, const QuestionCatalogue& catalogue, QGraphicsScene& scene,
                  AnimationClock& animations, std::unique_ptr<ReviewScheduler> scheduler,
                  AnswerRecorder& recorder, AnswerRecorder& gameRecorder, QObject* parent = nullptr);
    ~ReviewSession() override;

    // A round or its summary is on show.
    bool running() const;
    bool summaryShown() const;
    // How many proverbs a round started now would pose, from the history read afresh.
    int roundSize();
    // How many are due, as of the last reading.
    int dueCount() const;

    // Pushes a round of the due proverbs and poses the first; nothing when none is due.
    void start();
    // Escape or やめる: the question on show counts as skipped and the summary comes.
    void stop();
    // The summary is closed: the round is popped and the game comes back as it was.
    void backToGame();
    // The window is closing: the game as it was before the round, ready to be saved, with
    // nothing set moving.
    void putGameBackForClosing();

    ReviewRound* round() const;
    ReviewSummary* summary() const { return m_summary; }
    QPushButton* stopButton() const { return m_stop; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A round began over the game, and the game is back.
    void started();
    void finished();
    // 図鑑へ on the summary: the game is back, the collection is to open.
    void collectionRequested();

private:
    void beginRound(const QList<int32_t>& questions);
    void roundOver();
    void showSummary();
    void end(bool moving);

    PlayController& m_play;
    const QuestionCatalogue& m_catalogue;
    std::unique_ptr<ReviewScheduler> m_scheduler;
    AnswerRecorder& m_recorder;
    AnswerRecorder& m_gameRecorder;
    bool m_running = false;
    struct Settled {
        int32_t mondaiNo;
        AnswerResult result;
    };
    QList<Settled> m_settled;
    QPushButton* m_stop;
    QGraphicsProxyWidget* m_stopProxy;
    ReviewSummary* m_summary;
    QGraphicsProxyWidget* m_summaryProxy;
    AnimationDelay* m_summaryDelay;
    QList<QMetaObject::Connection> m_listening;
};
