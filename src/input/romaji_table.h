#pragma once
// Romaji spellings and the kana they make, Hepburn and kunrei alike.
#include <span>
#include <string_view>

struct RomajiSpelling {
    std::string_view romaji; // lower case
    std::u16string_view kana;
};

std::span<const RomajiSpelling> romajiTable();
