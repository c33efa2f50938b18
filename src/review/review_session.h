#pragma once
// The review round as it is played over the game: pushed on the play's stack with the due
// proverbs, its stop button, the pause after its last answer and its summary, and popped again.
// Its answers go to a round of their own in the history. It knows the stage's scene, not the window.
#include "history/answer_result.h"
#include "review/round_over_game.h"

#include <QList>
#include <memory>

class QGraphicsScene;
class QPushButton;
class AnimationClock;
class AnswerRecorder;
class PlayController;
class QuestionCatalogue;
class ReviewRound;
class ReviewScheduler;
class ReviewSummary;

class ReviewSession : public RoundOverGame {
    Q_OBJECT
public:
    // `recorder` writes the round's answers; `gameRecorder` is the game's, silenced meanwhile.
    // The stop button and the summary go into `scene`; Escape is taken from the objects whose
    // events are handed to this one's filter.
    ReviewSession(PlayController& play, const QuestionCatalogue& catalogue, QGraphicsScene& scene,
                  AnimationClock& animations, std::unique_ptr<ReviewScheduler> scheduler,
                  AnswerRecorder& recorder, AnswerRecorder& gameRecorder, QObject* parent = nullptr);
    ~ReviewSession() override;

    // How many proverbs a round started now would pose, from the history read afresh.
    int roundSize();
    // How many are due, as of the last reading.
    int dueCount() const;

    // Pushes a round of the due proverbs and poses the first; nothing when none is due.
    void start();

    ReviewRound* round() const;
    ReviewSummary* summary() const { return m_summary; }
    QPushButton* stopButton() const { return stopWidget(); }

signals:
    // 図鑑へ on the summary: the game is back, the collection is to open.
    void collectionRequested();

protected:
    QWidget* makeSummary() override;
    QAbstractButton* summaryBackButton() const override;
    void stopRound() override;
    void fillSummary() override;
    void roundEnded() override { m_settled.clear(); }

private:
    void beginRound(const QList<int32_t>& questions);

    const QuestionCatalogue& m_catalogue;
    std::unique_ptr<ReviewScheduler> m_scheduler;
    struct Settled {
        int32_t mondaiNo;
        AnswerResult result;
    };
    QList<Settled> m_settled;
    ReviewSummary* m_summary = nullptr;
};
