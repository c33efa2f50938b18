#pragma once
// The game of three stages: thirty right answers clear it, five wrong ones end it, with streaks,
// hints and bonus questions, its score and high score.
#include "game/game_state.h"
#include "game/play_mode.h"

#include <functional>

class QuestionRound;

class NormalGame : public PlayMode {
public:
    // tuikaCount gives the number of the player's questions loaded now.
    NormalGame(GameState& game, QuestionRound& round, std::function<int32_t()> tuikaCount);

    PlayOutcome beforePosing(bool skipping) override;
    bool startsNewGame() const override { return m_game.ended(); }
    int32_t nextQuestion(RandomSource& random) override;
    void countdownStarted() override;
    PlayOutcome afterPosing(RandomSource& random) override;

    const PlayRules& rules() const override { return m_game.Rules; }
    std::optional<uint32_t> timePerLetter() const override { return m_game.timePerLetter(); }
    uint32_t standardTimePerLetter() const override { return m_game.standardTimePerLetter(); }
    void setPace(Pace pace) override { m_game.Rules = m_game.Rules.withPace(pace); }
    bool firefliesFly() const override { return m_game.firefliesFly(); }
    bool onlyZoneCounts() const override { return m_game.onlyZoneCounts(); }
    bool hintsRemain() const override { return m_game.hintsRemain(); }
    PlayOutcome hintUsed() override;

    PlayOutcome judged(bool right) override;
    void judgingDone() override;
    PlayOutcome missed() override;

    QString counterText(Counter counter) const override;
    bool ended() const override { return m_game.ended(); }
    int32_t stage() const override { return m_game.stage(); }

private:
    void show(PlayOutcome& out, Counter counter) const { out.counters.emplace_back(counter, counterText(counter)); }
    void showFullHints(PlayOutcome& out) const;

    GameState& m_game;
    QuestionRound& m_round;
    std::function<int32_t()> m_tuikaCount;
};
