#include "input/romaji_converter.h"
#include "input/romaji_table.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// Feeds the keys one by one; the kana made, and what is left pending.
std::pair<QString, QString> typeKeys(const QString& keys) {
    RomajiConverter c;
    QString made;
    for (QChar k : keys)
        made += c.feed(k);
    return {made, c.pending()};
}

TEST(RomajiConverter, TakesTheUsualSpellingsKeyByKey) {
    struct Row {
        const char* keys;
        const char16_t* made;
        const char* pending;
    };
    const Row rows[] = {
        // Hepburn and kunrei alike
        {"shisi", u"しし", ""},
        {"chiti", u"ちち", ""},
        {"tsutu", u"つつ", ""},
        {"fuhu", u"ふふ", ""},
        {"jizi", u"じじ", ""},
        {"jazyajya", u"じゃじゃじゃ", ""},
        {"shasya", u"しゃしゃ", ""},
        {"chatyacya", u"ちゃちゃちゃ", ""},
        {"kyogyonyu", u"きょぎょにゅ", ""},
        {"wo", u"を", ""},
        {"ka-do", u"かーど", ""},
        {"OniNiKanabou", u"おににかなぼう", ""},
        // ん: doubled, with an apostrophe, before a consonant; "n" before a vowel or y is not ん
        {"konnnichiha", u"こんにちは", ""},
        {"kan'i", u"かんい", ""},
        {"kani", u"かに", ""},
        {"kanyu", u"かにゅ", ""},
        {"sanpo", u"さんぽ", ""},
        {"kinmu", u"きんむ", ""},
        {"man-", u"まんー", ""},
        {"hon", u"ほ", "n"}, // a last ん waits for its second n
        // っ: a doubled consonant, and "tch"
        {"kitte", u"きって", ""},
        {"zasshi", u"ざっし", ""},
        {"matcha", u"まっちゃ", ""},
        {"kk", u"っ", "k"},
        // small letters with x or l
        {"xalixulexo", u"ぁぃぅぇぉ", ""},
        {"xyalyuxyo", u"ゃゅょ", ""},
        {"xtsultuxtu", u"っっっ", ""},
        // wrong sequences are dropped
        {"kqa", u"あ", ""},
        {"qa", u"あ", ""},
        {"shy", u"", "y"},
        {"ka1ki", u"かき", ""},
        {"k;", u"", ""},
        {"tsx", u"", "x"},
    };
    for (const Row& r : rows) {
        const auto [made, pending] = typeKeys(QString::fromLatin1(r.keys));
        EXPECT_EQ(made, QString::fromUtf16(r.made)) << r.keys;
        EXPECT_EQ(pending, QString::fromLatin1(r.pending)) << r.keys;
    }
}

TEST(RomajiConverter, BackspaceDropsOnlyWhatIsPending) {
    RomajiConverter c;
    EXPECT_FALSE(c.dropPending());
    EXPECT_EQ(c.feed(u'k'), QString());
    EXPECT_EQ(c.feed(u'y'), QString());
    EXPECT_EQ(c.pending(), QStringLiteral("ky"));
    EXPECT_TRUE(c.dropPending());
    EXPECT_EQ(c.pending(), QString());
    EXPECT_EQ(c.feed(u'a'), QStringLiteral("あ"));
}

TEST(RomajiTable, EverySpellingIsLowerCaseAndUnique) {
    std::set<std::string> seen;
    for (const RomajiSpelling& r : romajiTable()) {
        EXPECT_TRUE(seen.insert(std::string(r.romaji)).second) << r.romaji;
        for (char ch : r.romaji)
            EXPECT_FALSE(ch >= 'A' && ch <= 'Z') << r.romaji;
        EXPECT_FALSE(r.kana.empty()) << r.romaji;
    }
}

} // namespace
