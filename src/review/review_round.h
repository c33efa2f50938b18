#pragma once
// A review round: up to ten proverbs the player is about to forget, posed on the same fireflies.
// It keeps its own progress and touches nothing of the game: no score, counter, stage, bonus,
// streak or cycle of asked questions.
#include "game/play_mode.h"
#include "history/answer_result.h"

#include <QList>

class QuestionRound;

class ReviewRound : public PlayMode {
public:
    static constexpr int MostQuestions = 10;
    static constexpr int HintsPerRound = 3;

    struct Answer {
        int32_t mondaiNo = 0;
        AnswerResult result = AnswerResult::Skipped;
    };

    // `questions` are the question numbers to pose, in order (at most MostQuestions are taken);
    // `game` is the game the round interrupts, whose score labels it leaves showing.
    ReviewRound(QuestionRound& round, QList<int32_t> questions, const PlayMode& game);

    PlayOutcome beforePosing(bool skipping) override;
    bool startsNewGame() const override { return false; }
    // The next question to pose, or none (0) once every one has been.
    int32_t nextQuestion(RandomSource& random) override;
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
    bool hintsRemain() const override { return !ended() && m_hints < HintsPerRound; }
    PlayOutcome hintUsed() override;

    PlayOutcome judged(bool right) override;
    void judgingDone() override {}
    PlayOutcome missed() override;

    QString counterText(Counter counter) const override;
    bool ended() const override;
    int32_t stage() const override { return 1; }
    // The round is short and its questions are fixed: nothing is edited or looked up meanwhile.
    bool sideWindowsUsable() const override { return false; }

    // Escape or やめる: the round ends after the question on show, which counts as skipped if it
    // is still being answered.
    void stop();
    int questionCount() const { return static_cast<int>(m_questions.size()); }
    int posed() const { return m_posed; }
    int rightCount() const { return m_right; }
    const QList<Answer>& answers() const { return m_answers; }

private:
    void settle(AnswerResult result, PlayOutcome& out);
    void showProgress(PlayOutcome& out) const;

    // The standard game's at the player's pace, whatever the game it interrupts plays by; still
    // as the game is.
    PlayRules m_rules;
    QuestionRound& m_round;
    QList<int32_t> m_questions;
    const PlayMode& m_game;
    int m_posed = 0;
    int m_right = 0;
    int m_wrong = 0;
    int m_hints = 0;
    bool m_stopped = false;
    QList<Answer> m_answers;
};
