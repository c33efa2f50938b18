#include "app/form1.h"
#include "fakes.h"
#include "platform/label_control.h"
#include "platform/stage_view.h"
#include "view_shot.h"

#include <functional>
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

// The texts are the play's; here each counter reaches its own label on the window.
TEST(CounterLabels, EachCounterIsShownOnItsOwnLabel) {
    FakeServices fs;
    TForm1 form(fs.services, fs.playerFolder);
    form.Play->Game.SeikaiCount = 7;
    form.Play->Game.RenzokuSeikaiCount = 3;
    form.Play->Game.FuseikaiCount = 2;
    form.Play->Game.UseHintCount = 10;
    form.Play->Game.HighScore = 2150;
    form.Play->Round.TimeCount = 34999;
    form.Play->Game.Score = 12345;
    form.Play->ShowSeikaiCount();
    form.Play->ShowRenzokuSeikaiCount();
    form.Play->ShowFuseikaiCount();
    form.Play->ShowHintCount();
    form.Play->ShowTimeCount();
    form.Play->ShowScore();
    form.Play->ShowHighScore();
    EXPECT_EQ(form.LblSeikaiCount->text(), QStringLiteral("正解:07"));
    EXPECT_EQ(form.LblRenzokuSeikaiCount->text(), QStringLiteral("連続正解:03"));
    EXPECT_EQ(form.LblFuseikaiCount->text(), QStringLiteral("不正解:02"));
    EXPECT_EQ(form.LblHintCount->text(), QStringLiteral("HINT:0000"));
    EXPECT_EQ(form.LblTimeCount->text(), QStringLiteral("0034"));
    EXPECT_EQ(form.LblScore->text(), QStringLiteral("SCORE:----"));
    EXPECT_EQ(form.LblHighScore->text(), QStringLiteral("HIGHSCORE:2150"));
}

namespace {

QImage stageOf(TForm1& form, qreal ratio) {
    return viewShot(*form.View, TForm1::ClientWidth, TForm1::ClientHeight, ratio);
}

} // namespace

// The counters, the zone and the background are composed once under the fireflies: after each
// change the stage must show what a window that never showed the old state shows.
TEST(CounterLabels, TheStageShowsEveryChangeUnderTheFirefliesAsAFreshWindowDoes) {
    struct Change {
        const char* what;
        std::function<void(TForm1&)> apply;
    };
    const Change changes[] = {
        {"a counter", [](TForm1& f) { f.LblScore->setText(QStringLiteral("SCORE:0110")); }},
        {"the time", [](TForm1& f) { f.LblTimeCount->setText(QStringLiteral("0004")); }},
        {"the click zone shown",
         [](TForm1& f) {
             PlayOutcome out;
             out.clickZone = true;
             out.counters = {{Counter::Seikai, QStringLiteral("正解:20")}};
             f.Play->Present(out);
         }},
        {"the wrong answers blinking", [](TForm1& f) { f.LblFuseikaiCount->setOpacityValue(0.3f); }},
        {"a stage's background",
         [](TForm1& f) {
             PlayOutcome out;
             out.background = QStringLiteral("Haikei2.jpg");
             f.Play->Present(out);
         }},
        {"the click zone hidden",
         [](TForm1& f) {
             PlayOutcome out;
             out.clickZone = false;
             f.Play->Present(out);
         }},
    };
    for (const qreal ratio : {1.0, 2.0}) {
        FakeServices shownFs;
        shownFs.folders.copyBuiltData();
        TForm1 shown(shownFs.services, shownFs.playerFolder);
        QImage before = stageOf(shown, ratio);
        for (size_t i = 0; i < std::size(changes); ++i) {
            changes[i].apply(shown);
            FakeServices freshFs;
            freshFs.folders.copyBuiltData();
            TForm1 fresh(freshFs.services, freshFs.playerFolder);
            for (size_t j = 0; j <= i; ++j)
                changes[j].apply(fresh);
            const QImage expected = stageOf(fresh, ratio);
            EXPECT_NE(expected, before) << changes[i].what << " shows";
            EXPECT_EQ(stageOf(shown, ratio), expected) << changes[i].what << " at ratio " << ratio;
            before = expected;
        }
    }
}
