#pragma once
// A round of a given list of proverbs posed on the same fireflies beside the game, one by one:
// the review and practice. It keeps its own progress (right, wrong, hints, each answer) and
// touches nothing of the game: no score, counter, stage, bonus, streak or cycle of asked
// questions. Which question comes next is the kind of round's own.
#include "game/play_mode.h"
#include "history/answer_result.h"

#include <QList>
#include <QString>

class QuestionRound;

class QuestionListRound : public PlayMode {
public:
    struct Answer {
        int32_t mondaiNo = 0;
        AnswerResult result = AnswerResult::Skipped;
    };

    PlayOutcome beforePosing(bool skipping) override;
    bool startsNewGame() const override { return false; }
    void countdownStarted() override {}
    // The progress names the question just posed; once the round has ended nothing is left
    // being answered.
    PlayOutcome afterPosing(RandomSource&) override;

    const PlayRules& rules() const override { return m_rules; }
    // The first stage's pace.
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
    // The round's questions are fixed: nothing is edited or looked up meanwhile.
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

protected:
    // `rules` are played at their first stage's pace; `game` is the game the round interrupts,
    // whose score labels it leaves showing; `label` names the round in its progress counter.
    QuestionListRound(QuestionRound& round, QList<int32_t> questions, const PlayRules& rules, const PlayMode& game,
                      int hints, QString label);

    PlayRules m_rules;
    QuestionRound& m_round;
    QList<int32_t> m_questions; // those posed first, in the order they were
    int m_posed = 0;

private:
    void settle(AnswerResult result, PlayOutcome& out);
    void showProgress(PlayOutcome& out) const;

    const PlayMode& m_game;
    int m_hintsGiven;
    QString m_label;
    int m_right = 0;
    int m_wrong = 0;
    int m_hints = 0;
    bool m_stopped = false;
    QList<Answer> m_answers;
};
