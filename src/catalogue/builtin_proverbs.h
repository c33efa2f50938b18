#pragma once
// The built-in questions. Their numbers are stored in saved games, so a row never moves.
#include <array>
#include <string_view>

struct BuiltinProverb {
    int number;
    std::u16string_view reading; // what the player spells on the fireflies
    std::u16string_view written; // shown once the answer is judged
    // Phonetic text for the speech engine: は as a particle is written わ, some long o-sounds お,
    // "'" follows the accented mora, "/" parts phrases, "、" pauses between the halves of a saying.
    // Empty for the English sayings, which are not spoken.
    std::u16string_view speech;
};

inline constexpr int BuiltinProverbCount = 170;

extern const std::array<BuiltinProverb, BuiltinProverbCount> BuiltinProverbs;
