#pragma once
// The practice round as it is played over the game: pushed on the play's stack with the list the
// collection showed, its stop button, the pause after its last answer and its summary, and popped
// again. Its answers go to the history as practice. It knows the stage's scene, not the window.
#include "review/round_over_game.h"

#include <QList>

class QGraphicsScene;
class QPushButton;
class AnimationClock;
class AnswerRecorder;
class PlayController;
class PracticeRound;
class PracticeSummary;
class QuestionCatalogue;

class PracticeSession : public RoundOverGame {
    Q_OBJECT
public:
    // `recorder` writes the round's answers; `gameRecorder` is the game's, silenced meanwhile.
    // The stop button and the summary go into `scene`; Escape is taken from the objects whose
    // events are handed to this one's filter.
    PracticeSession(PlayController& play, const QuestionCatalogue& catalogue, QGraphicsScene& scene,
                    AnimationClock& animations, AnswerRecorder& recorder, AnswerRecorder& gameRecorder,
                    QObject* parent = nullptr);
    ~PracticeSession() override;

    // Pushes a round of `questions` and poses the first; nothing for an empty list, or while a
    // question of the game is being answered.
    void start(const QList<int32_t>& questions);

    PracticeRound* round() const;
    // Made at the first call if no practice has made them yet.
    PracticeSummary* summary();
    QPushButton* stopButton();

protected:
    QWidget* makeSummary() override;
    QAbstractButton* summaryBackButton() const override;
    void stopRound() override;
    void fillSummary() override;

private:
    const QuestionCatalogue& m_catalogue;
    PracticeSummary* m_summary = nullptr;
};
