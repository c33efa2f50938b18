#pragma once
// The review round played in the main window. It sets the game aside with everything the screen
// shows of it, lets a ReviewRound pose the due proverbs on the same fireflies, shows the summary
// and puts the game back as it was. Built into the window's library: it moves the window's parts.
#include "history/answer_result.h"

#include <QList>
#include <QObject>
#include <memory>

class QGraphicsProxyWidget;
class QPushButton;
class AnimationDelay;
class AnswerRecorder;
class ReviewRound;
class ReviewScheduler;
class ReviewSummary;
class TForm1;

class ReviewSession : public QObject {
    Q_OBJECT
public:
    // `recorder` writes the round's answers; `gameRecorder` is the game's, silenced meanwhile.
    ReviewSession(TForm1& form, std::unique_ptr<ReviewScheduler> scheduler, AnswerRecorder& recorder,
                  AnswerRecorder& gameRecorder, QObject* parent = nullptr);
    ~ReviewSession() override;

    // A round or its summary is on show.
    bool running() const;
    bool summaryShown() const;
    // How many proverbs a round started now would pose, from the history read afresh.
    int roundSize();
    // How many are due, as of the last reading.
    int dueCount() const;

    // Sets the game aside and poses the first due proverb; nothing when none is due.
    void start();
    // Escape or やめる: the question on show counts as skipped and the summary comes.
    void stop();
    // The summary is closed: the game comes back as it was before the round.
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
    // 図鑑へ on the summary: the game is back, the collection is to open.
    void collectionRequested();

private:
    struct Aside;

    void beginRound(const QList<int32_t>& questions);
    void roundOver();
    void showSummary();
    // The last question leaves the stage to the summary: its fireflies, its written form with
    // what rides on it, its picture. Putting the game back draws them again from what was set aside.
    void clearStage();
    // The question being answered, if any, counts as skipped and is answered no more.
    void skipQuestionOnShow();
    void restore(bool animate);
    void listenTo(AnswerRecorder& recorder);

    TForm1& m_form;
    std::unique_ptr<ReviewScheduler> m_scheduler;
    AnswerRecorder& m_recorder;
    AnswerRecorder& m_gameRecorder;
    std::unique_ptr<Aside> m_aside;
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
