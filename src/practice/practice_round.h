#pragma once
// A practice round: the proverbs of the collection's list, each posed once in a shuffled order on
// the same fireflies. Nothing can be lost: no score, no high score, no stage, no game over. It
// keeps its own progress and touches nothing of the game it interrupts.
#include "game/play_mode.h"
#include "history/answer_result.h"

#include <QList>

class QuestionRound;

class PracticeRound : public PlayMode {
public:
    struct Answer {
        int32_t mondaiNo = 0;
        AnswerResult result = AnswerResult::Skipped;
    };

    // `questions` are the question numbers to practise, in any order; `rules` are those the game
    // plays by, whose first stage's pace the round takes; `game` is the game the round
    // interrupts, whose score labels it leaves showing.
    PracticeRound(QuestionRound& round, QList<int32_t> questions, const PlayRules& rules,
                  const PlayMode& game);

    // A hint for every three proverbs, and never fewer than a short review has.
    static int hintsFor(int questions) { return std::max(3, (questions + 2) / 3); }

    PlayOutcome beforePosing(bool skipping) override;
    bool startsNewGame() const override { return false; }
    // One of those not posed yet, drawn at random; none (0) once every one has been.
    int32_t nextQuestion(RandomSource& random) override;
    void countdownStarted() override {}
    PlayOutcome afterPosing(RandomSource&) override;

    const PlayRules& rules() const override { return m_rules; }
    std::optional<uint32_t> timePerLetter() const override { return m_rules.timePerLetterAt(0); }
    void setPace(Pace pace) override { m_rules = m_rules.withPace(pace); }
    bool firefliesFly() const override { return false; }
    bool onlyZoneCounts() const override { return false; }
    bool hintsRemain() const override { return !ended() && m_hints < m_hintsGiven; }
    PlayOutcome hintUsed() override;

    PlayOutcome judged(bool right) override;
    void judgingDone() override {}
    PlayOutcome missed() override;

    QString counterText(Counter counter) const override;
    bool ended() const override;
    int32_t stage() const override { return 1; }
    // Its list was taken from the collection as it stood: nothing is edited or looked up meanwhile.
    bool sideWindowsUsable() const override { return false; }

    // Escape or やめる: the round ends; the question on show counts as skipped if it is still
    // being answered.
    void stop();
    bool stopped() const { return m_stopped; }
    int questionCount() const { return static_cast<int>(m_questions.size()); }
    int posed() const { return m_posed; }
    int rightCount() const { return m_right; }
    int hintsLeft() const { return m_hintsGiven - m_hints; }
    const QList<Answer>& answers() const { return m_answers; }

private:
    void settle(AnswerResult result, PlayOutcome& out);
    void showProgress(PlayOutcome& out) const;

    PlayRules m_rules;
    QuestionRound& m_round;
    QList<int32_t> m_questions; // those posed first, in the order they were
    const PlayMode& m_game;
    int m_hintsGiven;
    int m_posed = 0;
    int m_right = 0;
    int m_wrong = 0;
    int m_hints = 0;
    bool m_stopped = false;
    QList<Answer> m_answers;
};
