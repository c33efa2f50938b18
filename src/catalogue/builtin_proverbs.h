#pragma once
// The built-in questions. Their numbers are stored in saved games, so a row never moves.
#include <array>
#include <string_view>
#include <vector>

struct BuiltinProverb {
    int number;
    std::u16string_view reading; // what the player spells on the fireflies
    std::u16string_view written; // shown once the answer is judged
    // Phonetic text for the speech engine: は as a particle is written わ, some long o-sounds お,
    // "'" follows the accented mora, "/" parts phrases, "、" pauses between the halves of a saying.
    // Empty for the English sayings, which are not spoken.
    std::u16string_view speech;
    // What the saying teaches, in one short sentence a child can read; shown after the answer.
    std::u16string_view meaning;
    // The written form with the reading of each run of kanji in braces after it:
    // 鬼{おに}に金棒{かなぼう}. Kana, punctuation and Latin letters stand as written.
    std::u16string_view furigana;
    // The saying used in one sentence a child might say.
    std::u16string_view example;
};

inline constexpr int BuiltinProverbCount = 170;

extern const std::array<BuiltinProverb, BuiltinProverbCount> BuiltinProverbs;

// The meaning of question `number`; empty for any number outside the built-in table (the
// player's own questions have none).
std::u16string_view BuiltinMeaning(int number);

// Two built-in sayings that mean nearly the same, or the opposite.
struct BuiltinRelation {
    enum class Kind { Similar, Opposite };
    int first;  // the smaller number
    int second;
    Kind kind;
};
extern const std::array<BuiltinRelation, 23> BuiltinRelations;

// The sayings related to `number`, in the table's order.
std::vector<BuiltinRelation> RelatedTo(int number);
