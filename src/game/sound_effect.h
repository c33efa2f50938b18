#pragma once
// The game's sound effects and the files in Data/ that hold them.
#include <array>
#include <string_view>

enum class SoundEffect { Click, Seikai, RenzokuSeikai, StageClear, GameClear, Fuseikai, GameOver, Bonus };

struct SoundEffectFile {
    SoundEffect effect;
    std::string_view name;
};

// Every effect once, in the order of the enum.
inline constexpr std::array<SoundEffectFile, 8> SoundEffectFiles{{
    {SoundEffect::Click, "click.wav"},
    {SoundEffect::Seikai, "seikai.wav"},
    {SoundEffect::RenzokuSeikai, "renzokuseikai.wav"},
    {SoundEffect::StageClear, "stageclear.wav"},
    {SoundEffect::GameClear, "gameclear.wav"},
    {SoundEffect::Fuseikai, "fuseikai.wav"},
    {SoundEffect::GameOver, "gameover.wav"},
    {SoundEffect::Bonus, "bonus.wav"},
}};

constexpr std::string_view soundEffectFile(SoundEffect e) {
    return SoundEffectFiles[static_cast<size_t>(e)].name;
}

static_assert([] {
    for (size_t i = 0; i < SoundEffectFiles.size(); ++i)
        if (static_cast<size_t>(SoundEffectFiles[i].effect) != i) return false;
    return true;
}());
