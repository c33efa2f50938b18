#include "app/form1.h"
#include "fakes.h"
#include "platform/label_control.h"

#include <gtest/gtest.h>

TEST(ZeroPad, PadsCutsAndSignsAsTheCounterLabelsExpect) {
    struct Case {
        int32_t value, width;
        const char* text;
    };
    const Case cases[] = {
        {0, 2, "00"},     {7, 2, "07"},       {10, 2, "10"},     {99, 2, "99"},        {100, 2, "--"},
        {12345, 4, "----"}, {2150, 4, "2150"}, {-3, 2, "-3"},     {-12345, 2, "-12345"}, {5, 0, ""},
        {0, 0, ""},       {5, -1, ""},        {34, 4, "0034"},   {0, 4, "0000"},       {9, 1, "9"},
        {10, 1, "-"},     {2147483647, 10, "2147483647"}, {2147483647, 9, "---------"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZeroPad(c.value, c.width), QString::fromUtf8(c.text)) << c.value << " width " << c.width;
    }
}

TEST(CounterLabels, ShowTheirPrefixAndPaddedValue) {
    FakeServices fs;
    TForm1 form(fs.services);
    form.Game.SeikaiCount = 7;
    form.Game.UseHintCount = 10;
    form.Round.TimeCount = 34999;
    form.Game.Score = 12345;
    form.ShowSeikaiCount();
    form.ShowHintCount();
    form.ShowTimeCount();
    form.ShowScore();
    EXPECT_EQ(form.LblSeikaiCount->text(), QStringLiteral("正解:07"));
    EXPECT_EQ(form.LblHintCount->text(), QStringLiteral("HINT:0000"));
    EXPECT_EQ(form.LblTimeCount->text(), QStringLiteral("0034"));
    EXPECT_EQ(form.LblScore->text(), QStringLiteral("SCORE:----"));
}
