#pragma once
// The rules of a game as one value: its pace, its stages and what the counters do. The defaults
// are the game as it has always been played; a game or a round is handed the value it plays by.
#include "game/play_settings.h"
#include "platform/firefly_motion.h"

#include <QRectF>
#include <algorithm>
#include <cstdint>
#include <optional>

struct PlayRules {
    // Milliseconds each letter of a reading has at the standard pace: what scores count.
    uint32_t letterTime = 5000;
    // Taken off each letter once only the zone counts, and again for each right answer after.
    uint32_t letterTimeCut = 250;
    // The player's pace: how many times the standard time a letter is given, or none for no limit.
    std::optional<uint32_t> letterTimeFactor = 1;
    int32_t stageLength = 10; // right answers that clear a stage
    int32_t stageCount = 3;
    // Right answers from which the fireflies fly and breathe, or never.
    std::optional<int32_t> flightFrom = 10;
    int32_t zoneFrom = 20; // right answers from which only presses in the click zone count
    // The click zone on the stage; the window draws it from here.
    QRectF clickZone{152, 104, 457, 313};
    int32_t hintsPerStage = 10;
    int32_t hintLetters = 3;  // hints help with the first letters of the row only
    int32_t wrongLimit = 5;   // wrong answers that end a game
    int32_t blinkFrom = 3;    // wrong answers that set their counter blinking
    int32_t streakLength = 3; // right answers in a row without a hint
    int32_t streakBonus = 100;
    int32_t wrongPenalty = 10;
    int32_t firstHighScore = 2000;
    // Nothing on the stage moves by itself: no flight, breath or pulse, and a counter that warns
    // is marked instead of blinking. The player's choice.
    bool still = false;

    // What the rules make of the counters. The last stage's clear is the game's.
    constexpr int32_t clearAt() const { return stageLength * stageCount; }
    constexpr int32_t stageAt(int32_t seikai) const {
        return std::clamp(seikai / stageLength + 1, 1, stageCount);
    }
    constexpr bool fliesAt(int32_t seikai) const { return !still && flightFrom && seikai >= *flightFrom; }
    // The fireflies' motion for a play whose fireflies fly or not.
    constexpr FireflyMotion motionWhen(bool flying) const {
        if (still) return FireflyMotion::Still;
        return flying ? FireflyMotion::Flying : FireflyMotion::Pulsing;
    }
    constexpr bool onlyZoneAt(int32_t seikai) const { return seikai >= zoneFrom; }
    constexpr bool blinksAt(int32_t fuseikai) const { return fuseikai >= blinkFrom; }
    constexpr uint32_t standardTimePerLetterAt(int32_t seikai) const {
        if (!onlyZoneAt(seikai)) return letterTime;
        return static_cast<uint32_t>(static_cast<int32_t>(letterTime) -
                                     static_cast<int32_t>(letterTimeCut) * (seikai - (zoneFrom - 1)));
    }
    // The time a letter is given at the player's pace, or none for no limit.
    constexpr std::optional<uint32_t> timePerLetterAt(int32_t seikai) const {
        if (!letterTimeFactor) return std::nullopt;
        return standardTimePerLetterAt(seikai) * *letterTimeFactor;
    }

    static constexpr std::optional<uint32_t> letterTimeFactorOf(Pace pace) {
        switch (pace) {
        case Pace::Normal: return 1;
        case Pace::Slow: return 2;
        case Pace::Slower: return 4;
        case Pace::Untimed: return std::nullopt;
        }
        return 1;
    }
    // The same rules at another pace.
    constexpr PlayRules withPace(Pace pace) const {
        PlayRules r = *this;
        r.letterTimeFactor = letterTimeFactorOf(pace);
        return r;
    }
};

// The shortened pace still leaves time for the last question of the game.
static_assert(PlayRules{}.standardTimePerLetterAt(PlayRules{}.clearAt() - 1) > 0);
