#pragma once
// The player's choices of how the game plays for them. The defaults are the game as it has always
// been played; the play takes them into its rules from the next question.
#include <cstdint>

// Time each letter is given: the standard time, twice or four times it, or no limit at all.
enum class Pace { Normal, Slow, Slower, Untimed };

struct PlaySettings {
    Pace pace = Pace::Normal;
    bool stillFireflies = false; // nothing on the stage moves, breathes or blinks by itself
    int32_t speechVolume = 100;  // 0..100
    int32_t effectsVolume = 100; // 0..100
    bool operator==(const PlaySettings&) const = default;
};
