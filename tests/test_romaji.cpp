#include "input/romaji_converter.h"
#include "catalogue/builtin_proverbs.h"
#include "input/romaji_table.h"

#include <QRegularExpression>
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

TEST(RomajiTable, EveryLetterOfEveryBuiltInReadingCanBeTyped) {
    // Spells each reading from the table's own rows, two kana at a time where a row makes two
    // (きょ), and checks that the keys come back as the reading.
    for (const BuiltinProverb& p : BuiltinProverbs) {
        const QString reading = QString::fromUtf16(p.reading.data(), static_cast<qsizetype>(p.reading.size()));
        if (reading.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) continue; // the English sayings
        QString keys;
        for (qsizetype i = 0; i < reading.size();) {
            qsizetype used = 0;
            for (qsizetype len : {2, 1}) {
                for (const RomajiSpelling& r : romajiTable()) {
                    if (QStringView(reading).mid(i, len) ==
                        QStringView(r.kana.data(), static_cast<qsizetype>(r.kana.size()))) {
                        keys += QLatin1String(r.romaji.data(), static_cast<qsizetype>(r.romaji.size()));
                        used = len;
                        break;
                    }
                }
                if (used) break;
            }
            ASSERT_GT(used, 0) << "no spelling for " << reading.mid(i, 1).toStdString() << " in "
                               << reading.toStdString();
            i += used;
        }
        const auto [made, pending] = typeKeys(keys);
        EXPECT_EQ(made, reading) << keys.toStdString();
        EXPECT_EQ(pending, QString()) << keys.toStdString();
    }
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
