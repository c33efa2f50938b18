#pragma once
// The counters of one game and the rules read off them. It knows no widget: the window shows what
// a play mode makes of it.
#include "catalogue/builtin_proverbs.h"
#include "game/play_rules.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class RandomSource;

// A counter's value as its label shows it: zero-padded to the width, dashes when it does not fit.
QString ZeroPad(int32_t Value, int32_t Width);

struct GameState {
    PlayRules Rules; // what this game is played by

    int32_t SeikaiCount = 0;
    int32_t RenzokuSeikaiCount = 0;
    int32_t FuseikaiCount = 0;
    int32_t Score = 0;
    int32_t HighScore = 0;
    int32_t UseHintCount = 0;
    bool IsUseHint = false; // a hint was taken for the question being answered
    bool Bonus = false;     // the question being answered is a bonus question
    bool GameOver = false;
    bool GameClear = false;

    // The cycle of asked questions, which runs on across games: built-in by number (entry 0 is
    // none), then the player's questions in their order.
    std::array<bool, BuiltinProverbCount + 1> ShutudaiSumi{};
    int32_t ShutudaiCount = 0;
    QList<bool> TuikaShutudaiSumi;
    int32_t TuikaShutudaiCount = 0;

    // 1 to the last stage: each stage's length of right answers clears it.
    int32_t stage() const { return Rules.stageAt(SeikaiCount); }
    bool firefliesFly() const { return Rules.fliesAt(SeikaiCount); }
    bool onlyZoneCounts() const { return Rules.onlyZoneAt(SeikaiCount); }
    bool fuseikaiBlinks() const { return Rules.blinksAt(FuseikaiCount); }
    // None when the game has no time limit.
    std::optional<uint32_t> timePerLetter() const { return Rules.timePerLetterAt(SeikaiCount); }
    uint32_t standardTimePerLetter() const { return Rules.standardTimePerLetterAt(SeikaiCount); }
    int32_t hintsLeft() const { return Rules.hintsPerStage - UseHintCount; }
    bool hintsRemain() const { return UseHintCount < Rules.hintsPerStage; }
    bool ended() const { return GameOver || GameClear; }
    // Between questions after a stage clear: the next question opens the new stage.
    bool stageClearedBeforeNext() const;

    // Draws question numbers (1 .. built-in + tuikaCount) until one not yet asked in this cycle
    // comes up, marks it asked and returns it; with every question asked the cycle starts over.
    int32_t drawQuestion(RandomSource& random, int32_t tuikaCount);
    void restartCycleWhenAllAsked(int32_t tuikaCount);
};
