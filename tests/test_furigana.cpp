// Furigana, usage examples and related sayings of the built-in table, and furigana made for a
// player's question from a tokenizer's words.
#include "catalogue/builtin_proverbs.h"
#include "text/furigana.h"
#include "text/u16_text.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {
QString q(std::u16string_view s) {
    return toQString(s);
}
} // namespace

TEST(FuriganaTable, EveryWrittenFormJoinsBackToItsReadingAndWrittenForm) {
    for (const BuiltinProverb& p : BuiltinProverbs) {
        SCOPED_TRACE(p.number);
        const QList<Furigana::Run> runs = Furigana::parse(q(p.furigana));
        EXPECT_EQ(Furigana::written(runs), q(p.written));
        EXPECT_TRUE(Furigana::readsAs(runs, q(p.reading)))
            << Furigana::reading(runs).toStdString() << " is not " << q(p.reading).toStdString();
        for (const Furigana::Run& r : runs) {
            if (r.reading.isEmpty()) continue;
            for (QChar c : r.text)
                EXPECT_TRUE(Furigana::isKanji(c)) << "a reading over " << r.text.toStdString();
            for (QChar c : r.reading)
                EXPECT_TRUE(c >= u'ぁ' && c <= u'ゟ') << "the reading of " << r.text.toStdString();
        }
    }
}

TEST(Furigana, ParsesRunsAndWritesThemBack) {
    const QList<Furigana::Run> runs = Furigana::parse(QStringLiteral("猿{さる}も木{き}から落{お}ちる"));
    const QList<Furigana::Run> want = {{QStringLiteral("猿"), QStringLiteral("さる")},
                                       {QStringLiteral("も"), {}},
                                       {QStringLiteral("木"), QStringLiteral("き")},
                                       {QStringLiteral("から"), {}},
                                       {QStringLiteral("落"), QStringLiteral("お")},
                                       {QStringLiteral("ちる"), {}}};
    EXPECT_EQ(runs, want);
    EXPECT_EQ(Furigana::annotate(runs), QStringLiteral("猿{さる}も木{き}から落{お}ちる"));
    EXPECT_EQ(Furigana::parse(QStringLiteral("The die is cast.")),
              (QList<Furigana::Run>{{QStringLiteral("The die is cast."), {}}}));
}

TEST(Furigana, APlayersQuestionGetsReadingsOnlyWhereTheyReadAsTyped) {
    using W = QList<Furigana::Run>;
    struct Case {
        const char* name;
        W words;
        QString reading;
        QString want; // annotated, empty for none
    };
    const Case cases[] = {
        {"kanji and kana words", W{{"七転", "ナナコロ"}, {"び", "ビ"}, {"八起き", "ヤオキ"}},
         QStringLiteral("ななころびやおき"), QStringLiteral("七転{ななころ}び八起{やお}き")},
        {"kana before and after the kanji", W{{"お茶", "オチャ"}, {"を", "ヲ"}, {"飲む", "ノム"}},
         QStringLiteral("おちゃをのむ"), QStringLiteral("お茶{ちゃ}を飲{の}む")},
        {"the player's reading differs from the dictionary's", W{{"紺屋", "コンヤ"}, {"の", "ノ"}, {"白袴", "シロバカマ"}},
         QStringLiteral("こうやのしろばかま"), QString()},
        {"a word the dictionary cannot read", W{{"𠮷野", ""}}, QStringLiteral("よしの"), QString()},
        {"punctuation and katakana in the writing", W{{"ネコ", "ネコ"}, {"、", "、"}, {"山", "ヤマ"}},
         QStringLiteral("ねこやま"), QStringLiteral("ネコ、山{やま}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Furigana::annotate(Furigana::fromWords(c.words, c.reading)), c.want);
    }
}

TEST(UsageExample, EveryBuiltinProverbHasOneShortSentenceOfItsOwnUsingTheSaying) {
    QSet<QString> seen;
    for (const BuiltinProverb& p : BuiltinProverbs) {
        SCOPED_TRACE(p.number);
        const QString example = q(p.example);
        ASSERT_FALSE(example.isEmpty());
        EXPECT_LE(example.size(), 45);
        const QChar last = example.back();
        EXPECT_TRUE(last == u'。' || last == u'！' || last == u'？');
        EXPECT_EQ(example.count(u'。') + example.count(u'！') + example.count(u'？'), 1)
            << "one sentence";
        // The saying itself, its ending perhaps bent to the sentence.
        EXPECT_TRUE(example.contains(q(p.written).left(3))) << example.toStdString();
        EXPECT_FALSE(seen.contains(example)) << "said twice";
        seen.insert(example);
    }
}

TEST(Related, PairsAreKnownSayingsNeverOneWithItselfAndListedOnce) {
    QSet<QPair<int, int>> pairs;
    for (const BuiltinRelation& r : BuiltinRelations) {
        SCOPED_TRACE(testing::Message() << r.first << "-" << r.second);
        EXPECT_GE(r.first, 1);
        EXPECT_LE(r.second, BuiltinProverbCount);
        EXPECT_LT(r.first, r.second) << "never itself; the smaller number first";
        EXPECT_FALSE(pairs.contains({r.first, r.second}));
        pairs.insert({r.first, r.second});
    }
    // Both ends find the pair, with its kind.
    const auto related = [](int n) {
        QList<QPair<int, BuiltinRelation::Kind>> out;
        for (const BuiltinRelation& r : RelatedTo(n))
            out.append({r.first == n ? r.second : r.first, r.kind});
        return out;
    };
    EXPECT_TRUE(related(2).contains(qMakePair(27, BuiltinRelation::Kind::Similar)));  // 猿も木から落ちる
    EXPECT_TRUE(related(27).contains(qMakePair(2, BuiltinRelation::Kind::Similar)));  // 河童の川流れ
    EXPECT_TRUE(related(97).contains(qMakePair(18, BuiltinRelation::Kind::Opposite))); // 鳶が鷹を生む
    EXPECT_TRUE(related(1).isEmpty());
}
