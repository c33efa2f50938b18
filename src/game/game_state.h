#pragma once
// The counters of one game and the rules read off them. It knows no widget: the window shows what
// a play mode makes of it.
#include "catalogue/builtin_proverbs.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

class RandomSource;

// A counter's value as its label shows it: zero-padded to the width, dashes when it does not fit.
QString ZeroPad(int32_t Value, int32_t Width);

struct GameState {
    static constexpr int32_t StageLength = 10;     // right answers that clear a stage
    static constexpr int32_t FlightFrom = 10;      // from here on the fireflies fly (stage 2)
    static constexpr int32_t ZoneFrom = 20;        // from here only the click zone counts (stage 3)
    static constexpr int32_t ClearAt = 30;         // right answers that clear the game
    static constexpr int32_t WrongLimit = 5;       // wrong answers that end it
    static constexpr int32_t BlinkFrom = 3;        // wrong answers that set their counter blinking
    static constexpr int32_t HintsPerStage = 10;
    static constexpr int32_t HintLetters = 3;      // hints help with the first letters only
    static constexpr int32_t StreakLength = 3;     // right answers in a row without a hint
    static constexpr int32_t StreakBonus = 100;
    static constexpr int32_t WrongPenalty = 10;
    static constexpr int32_t FirstHighScore = 2000;
    static constexpr uint32_t LetterTime = 5000;   // milliseconds per letter
    static constexpr uint32_t LetterTimeCut = 250; // less per letter for each answer in stage 3
    static constexpr int32_t StageCount = 3;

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

    // 1 to 3: ten right answers clear a stage.
    int32_t stage() const;
    bool firefliesFly() const { return SeikaiCount >= FlightFrom; }
    bool onlyZoneCounts() const { return SeikaiCount >= ZoneFrom; }
    bool fuseikaiBlinks() const { return FuseikaiCount >= BlinkFrom; }
    // Stage 3 takes a quarter second off each letter for every right answer from the 20th.
    uint32_t timePerLetter() const;
    int32_t hintsLeft() const { return HintsPerStage - UseHintCount; }
    bool hintsRemain() const { return UseHintCount < HintsPerStage; }
    bool ended() const { return GameOver || GameClear; }
    // Between questions after a stage clear: the next question opens the new stage.
    bool stageClearedBeforeNext() const;

    // Draws question numbers (1 .. built-in + tuikaCount) until one not yet asked in this cycle
    // comes up, marks it asked and returns it; with every question asked the cycle starts over.
    int32_t drawQuestion(RandomSource& random, int32_t tuikaCount);
    void restartCycleWhenAllAsked(int32_t tuikaCount);
};
