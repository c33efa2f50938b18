/*
 * Holds the table of built-in sayings to its own rules and then checks that a newly built main
 * window carries the same rows in its catalogue. Rows 1 to 166 have a hiragana reading and a
 * speech string; rows 167 to 170 have a reading equal to the written form and no speech. Saying n
 * stands at index n - 1 of the table but at index n of the window's lists, so the two must not be
 * mixed up. Speech is compared with the reading only after both have been folded to a common
 * spelling.
 */
#include "app/form1.h"
#include "catalogue/builtin_proverbs.h"
#include "fakes.h"
#include "platform/cp932.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {
// The length is passed along because a view need not end in a zero.
QString str(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// What the speech notation may change against the reading: marks are dropped, and a few kana
// are written as spoken.
QString folded(QString text) {
    for (const QChar mark : {u'\'', u'/', u'、', u'。'})
        text.remove(mark);
    // Replaces every occurrence, whether or not it is spoken that way, so both sides have to be
    // folded: a reading with こう and a speech string with こお both end as こお. The price is that は
    // and わ can no longer be told apart, which the rows pinned further down make up for.
    const std::pair<char16_t, char16_t> asSpoken[] = {
        {u'は', u'わ'}, {u'う', u'お'}, {u'づ', u'ず'}, {u'へ', u'え'}};
    for (const auto& [spelled, spoken] : asSpoken)
        text.replace(QChar(spelled), QChar(spoken));
    return text;
}

// From small ぁ to small ゖ. The long vowel mark and the repetition marks lie outside.
bool isHiragana(QChar c) {
    return c.unicode() >= 0x3041 && c.unicode() <= 0x3096;
}
// The whole katakana block, which includes the long vowel mark ー and the middle dot.
bool isKatakana(QChar c) {
    return c.unicode() >= 0x30A0 && c.unicode() <= 0x30FF;
}
// The main block of unified ideographs. The repetition mark 々 is not in it, so the test of the
// meanings allows it separately.
bool isKanji(QChar c) {
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF;
}
} // namespace

// The other tests reach a row through its number minus one, so a gap or a swap would make them
// look at the wrong saying.
TEST(BuiltinProverbs, RowsAreNumberedOneToOneHundredSeventyInOrder) {
    for (int i = 0; i < BuiltinProverbCount; ++i)
        EXPECT_EQ(BuiltinProverbs[i].number, i + 1);
}

TEST(BuiltinProverbs, ReadingsFitTheFirefliesAndTheJapaneseOnesAreHiragana) {
    for (const BuiltinProverb& p : BuiltinProverbs) {
        const QString reading = str(p.reading);
        EXPECT_GE(reading.size(), 5) << p.number;
        EXPECT_LE(reading.size(), 24) << p.number;
        EXPECT_FALSE(str(p.written).isEmpty()) << p.number;
        // The last Japanese row is 166; after it the reading is simply the written form, spaces
        // and punctuation included.
        if (p.number <= 166) {
            for (const QChar c : reading)
                EXPECT_TRUE(isHiragana(c)) << p.number << ' ' << reading.toStdString();
        } else {
            EXPECT_EQ(p.written, p.reading) << p.number;
        }
    }
}

TEST(BuiltinProverbs, ShortestAndLongestReadingsAreTheKnownOnes) {
    struct Case {
        int number;
        qsizetype letters;
    };
    const Case cases[] = {{4, 5}, {95, 5}, {169, 24}, {167, 16}};
    for (const Case& c : cases)
        EXPECT_EQ(str(BuiltinProverbs[c.number - 1].reading).size(), c.letters) << c.number;

    // The named rows alone do not show that they are the extremes, so the whole table is measured
    // as well. The start value of 99 lies above any permitted length.
    qsizetype shortest = 99, longest = 0;
    for (const BuiltinProverb& p : BuiltinProverbs) {
        shortest = std::min(shortest, str(p.reading).size());
        longest = std::max(longest, str(p.reading).size());
    }
    EXPECT_EQ(shortest, 5);
    EXPECT_EQ(longest, 24);
}

TEST(BuiltinProverbs, EveryJapaneseQuestionHasASpeechStringThatSaysItsReading) {
    for (const BuiltinProverb& p : BuiltinProverbs) {
        const QString speech = str(p.speech);
        if (p.number > 166) {
            EXPECT_TRUE(speech.isEmpty()) << p.number;
            continue;
        }
        // Ends the test, while the comparison below lets it go on and report every row that
        // differs.
        ASSERT_FALSE(speech.isEmpty()) << p.number;
        EXPECT_EQ(folded(speech), folded(str(p.reading))) << p.number << ' ' << speech.toStdString();
    }
}

TEST(BuiltinProverbs, SpeechStringsKeepToTheNotation) {
    for (const BuiltinProverb& p : BuiltinProverbs) {
        const QString speech = str(p.speech);
        if (speech.isEmpty()) continue;
        const std::string where = std::to_string(p.number) + ' ' + speech.toStdString();
        for (const QChar c : speech) {
            EXPECT_FALSE(isKanji(c) || isKatakana(c) || c.isSpace()) << where;
            EXPECT_TRUE(isHiragana(c) || QStringLiteral("'/、。").contains(c)) << where;
        }
        // The full stop parts the two sentences of one saying only.
        EXPECT_EQ(speech.contains(u'。'), p.number == 43) << where;
        // split keeps empty pieces, so a separator at the start or end, or two in a row, shows up
        // as an empty phrase.
        const QStringList phrases = speech.split(QRegularExpression(QStringLiteral("[/、。]")));
        for (const QString& phrase : phrases) {
            EXPECT_FALSE(phrase.isEmpty()) << where;
            // Row 1, おに'に/かな'ぼう, splits into two phrases with one mark each. A phrase may also
            // have none, as in row 6.
            EXPECT_LE(phrase.count(u'\''), 1) << where;
            EXPECT_FALSE(phrase.startsWith(u'\'')) << where; // a mark follows its mora
        }
    }
}

// Pins what the folded comparison cannot see: where the marks stand, and which kana are written as
// spoken. In row 29, かね'は would pass there but fails here.
TEST(BuiltinProverbs, TellingRowsAreSpokenExactlyAsGiven) {
    struct Case {
        int number;
        const char16_t* speech;
    };
    const Case cases[] = {
        {1, u"おに'に/かな'ぼう"},
        {5, u"う'そも/ほうべ'ん"},
        {6, u"たなからぼたもち"},
        {15, u"たび'わみちずれ、よ'わなさけ"},
        {18, u"かえ'るの/こ'わ/かえ'る"},
        {29, u"かね'わ/て'んかのまわりもの"},
        {43, u"かべにみみ'あり。しょうじにめ'あり"},
        {44, u"か'めのこおより/としのこ'お"},
        {82, u"くちはっ'ちょお/てはっ'ちょお"},
        {85, u"どおびょう/あい/あわ'れむ"},
        {103, u"あんずるより、うむがや'すし"},
        {155, u"あ'おわ/あ'いより/い'でて、あ'いより/あ'おし"},
        {164, u"こおやの/しろば'かま"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuiltinProverbs[c.number - 1].speech, c.speech) << c.number;
}

TEST(Catalogue, StartUpFillsTheBuiltInQuestionsOnTheMainWindow) {
    FakeServices fs;
    TForm1 form(fs.services, fs.playerFolder);

    EXPECT_EQ(form.Catalogue.Q[1], QStringLiteral("おににかなぼう"));
    EXPECT_EQ(form.Catalogue.Seikai[164], QStringLiteral("紺屋の白袴"));
    EXPECT_EQ(form.Catalogue.Q[170], QStringLiteral("Boys,be ambitious!"));
    EXPECT_EQ(form.Catalogue.MondaiYomi(120), QStringLiteral("おおおとこそうみにちえがまわりかね"));
    EXPECT_EQ(form.Catalogue.MondaiSeikai(120), QStringLiteral("大男総身に知恵が回りかね"));

    // The size is asserted first because the lines below index up to 170.
    ASSERT_EQ(form.Catalogue.SpeakMoji.size(), QuestionCatalogue::BuiltinSlots);
    EXPECT_EQ(form.Catalogue.SpeakMoji[6], Cp932::encode(QStringLiteral("たなからぼたもち")));
    // Slot 0 belongs to no question, and the last four sayings have no speech string.
    for (const int silent : {0, 167, 168, 169, 170})
        EXPECT_TRUE(form.Catalogue.SpeakMoji[silent].isEmpty()) << silent;
}

TEST(BuiltinProverbs, EveryRowHasOneShortPlainJapaneseSentenceOfMeaningAndNoTwoAreAlike) {
    QSet<QString> seen;
    for (const BuiltinProverb& p : BuiltinProverbs) {
        const QString meaning = str(p.meaning);
        EXPECT_GE(meaning.size(), 10) << p.number;
        EXPECT_LE(meaning.size(), 50) << p.number; // UTF-16 units, as the label counts them
        EXPECT_TRUE(meaning.endsWith(u'。')) << p.number;
        // Together with the check of the ending, this leaves exactly one sentence: the only full
        // stop is the last character.
        EXPECT_EQ(meaning.count(u'。'), 1) << p.number;
        // Kana, kanji and Japanese punctuation only: no Latin letters (half or full width),
        // digits or stray ASCII.
        for (const QChar c : meaning) {
            const bool plain = isHiragana(c) || isKatakana(c) || isKanji(c) || c == u'、' || c == u'。' ||
                               c == u'「' || c == u'」' || c == u'々';
            EXPECT_TRUE(plain) << p.number << " U+" << std::hex << int(c.unicode());
        }
        EXPECT_FALSE(seen.contains(meaning)) << p.number;
        seen.insert(meaning);
    }
}

// Tries both edges: 0 and 171 lie just outside the table, 1 and 170 just inside, and numbers
// outside must give an empty view.
TEST(BuiltinProverbs, MeaningsAreFoundByQuestionNumberAndOnlyForTheBuiltInOnes) {
    struct Case {
        int number;
        bool found;
    };
    const Case cases[] = {{-1, false}, {0, false},   {1, true},    {85, true},
                          {170, true}, {171, false}, {9999, false}};
    for (const Case& c : cases) {
        const std::u16string_view meaning = BuiltinMeaning(c.number);
        EXPECT_EQ(!meaning.empty(), c.found) << c.number;
        if (c.found) {
            EXPECT_EQ(meaning, BuiltinProverbs[static_cast<size_t>(c.number - 1)].meaning) << c.number;
        }
    }
}

// Goes through all rows, where the start-up test only takes samples. The window keeps speech as
// CP932 bytes, so it is decoded before it is compared; for rows 167 to 170 both sides are empty.
TEST(Catalogue, EverySpeechStringSurvivesTheTripToShiftJis) {
    FakeServices fs;
    TForm1 form(fs.services, fs.playerFolder);
    for (const BuiltinProverb& p : BuiltinProverbs) {
        EXPECT_EQ(form.Catalogue.Q[p.number], str(p.reading)) << p.number;
        EXPECT_EQ(form.Catalogue.Seikai[p.number], str(p.written)) << p.number;
        // An unencodable character would come back as '?'.
        EXPECT_EQ(Cp932::decode(form.Catalogue.SpeakMoji[p.number]), str(p.speech)) << p.number;
    }
}
