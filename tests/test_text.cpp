#include "text/kana.h"

#include <gtest/gtest.h>

TEST(Kana, KatakanaAndItsIterationMarksFoldToHiraganaAndNothingElseChanges) {
    struct Case {
        const char16_t* text;
        const char16_t* folded;
    };
    const Case cases[] = {
        {u"ァアイヴ", u"ぁあいゔ"},         // the start of the block and a voiced letter
        {u"ヵヶ", u"ゕゖ"},                 // the last two that have a twin
        {u"ヽヾ", u"ゝゞ"},                 // iteration marks
        {u"ーヷヸヹヺ・", u"ーヷヸヹヺ・"}, // no hiragana of their own
        {u"ぁゖゝゞ", u"ぁゖゝゞ"},         // already hiragana
        {u"Ab1 猫、。", u"Ab1 猫、。"},     // Latin, digits, kanji and marks
        {u"ｱ", u"ｱ"},                       // half-width katakana is another block
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Kana::toHiragana(text), QString::fromUtf16(c.folded));
        for (qsizetype i = 0; i < text.size(); ++i)
            EXPECT_EQ(Kana::toHiragana(text[i]), QString::fromUtf16(c.folded)[i]);
    }
    // Every letter from ァ to ヶ has its twin, not just the ones above.
    for (char16_t u = u'ァ'; u <= u'ヶ'; ++u)
        EXPECT_EQ(Kana::toHiragana(QChar(u)).unicode(), u - 0x60) << int(u);
}
