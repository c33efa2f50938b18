#include "game_fixture.h"
#include "platform/face_button.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/shape_controls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <random>

namespace {

// Poses the next question through the question button, every question reading `yomi`.
void poseByButton(GameFixture& g, const QString& yomi) {
    g.fs.random.fallback = [engine = std::mt19937(3)](int n) mutable {
        return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(engine);
    };
    for (int n = 1; n <= BuiltinProverbCount; ++n)
        g.form->Catalogue.Q[n] = yomi;
    g.form->BtnShutudaiClick();
}

} // namespace

TEST(TitlePeriod, EndsAtSevenSecondsWithTheButtonsAndTheStartMessage) {
    FakeServices fs;
    fs.clock.now = 5000;
    TForm1 form(fs.services, fs.playerFolder);
    fs.clock.now = 5000 + 6999;
    form.Timer1Timer();
    EXPECT_FALSE(form.BtnShutudai->isEnabled());
    EXPECT_FALSE(form.BtnTuikaMondai->isEnabled());
    EXPECT_FALSE(form.LblMsg->isVisible());
    fs.clock.now = 5000 + 7000;
    form.Timer1Timer();
    EXPECT_TRUE(form.BtnShutudai->isEnabled());
    EXPECT_TRUE(form.BtnTuikaMondai->isEnabled());
    EXPECT_FALSE(form.BtnHint->isEnabled());
    EXPECT_TRUE(form.LblMsg->isVisible());
    EXPECT_EQ(form.LblMsg->text(), QStringLiteral("[出題]ボタンを押せば始まります。"));
    EXPECT_FLOAT_EQ(form.LblMsg->positionY(), 372);
    EXPECT_TRUE(form.Play->Title);
}

TEST(Countdown, ShowsWholeSecondsLeftEvenAcrossTheClockWrap) {
    struct Case {
        uint32_t start, limit, now;
        const char* shown;
        int32_t left;
    };
    const Case cases[] = {
        {1000, 50000, 1500, "0049", 49500},            // a 10-letter question, first tick
        {0xFFFFFF00u, 50000, 0x100, "0049", 49488},    // the clock wrapped meanwhile
        {0x7FFFFFF0u, 10000, 0x80000010u, "0009", 9968}, // start time read as a negative int32
    };
    for (const Case& c : cases) {
        GameFixture g;
        g.pose(1, QStringLiteral("あいうえおかきくけこ"), QStringLiteral("x"));
        g.form->Play->Round.KaitoStartTime = static_cast<int32_t>(c.start);
        g.form->Play->Round.KaitoLimitTime = c.limit;
        g.fs.clock.now = c.now;
        g.form->Timer1Timer();
        EXPECT_EQ(g.form->Play->Round.TimeCount, c.left);
        EXPECT_EQ(g.form->LblTimeCount->text(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(g.form->Play->Round.Kaitochu);
    }
}

TEST(Countdown, TimeOutSpeaksFirstThenCountsAWrongAnswer) {
    GameFixture g;
    TForm1& f = *g.form;
    g.pose(1, QStringLiteral("おににかなぼう"), QStringLiteral("鬼に金棒"), QStringLiteral("おに"));
    f.Play->Round.KaitoStartTime = 1000;
    f.Play->Round.KaitoLimitTime = 35000;
    f.Play->Round.KaitoranText = QStringLiteral("おに");
    bool shownWhenSpoken = true;
    g.fs.speech.onSpeak = [&] { shownWhenSpoken = f.LblSeikaiBun->isVisible() || f.Play->Game.FuseikaiCount != 0; };
    g.fs.clock.now = 1000 + 35000;
    f.Timer1Timer();
    EXPECT_FALSE(shownWhenSpoken);
    EXPECT_EQ(g.fs.speech.spoken.size(), 1u);
    EXPECT_EQ(f.Play->Round.TimeCount, 0);
    EXPECT_FALSE(f.Play->Round.Kaitochu);
    EXPECT_EQ(f.Play->Game.FuseikaiCount, 1);
    EXPECT_EQ(f.LblTimeCount->text(), QStringLiteral("0000"));
    EXPECT_TRUE(f.LblSeikaiBun->isVisible());
    EXPECT_TRUE(f.BtnTuikaMondai->isEnabled());
    EXPECT_EQ(f.Play->Round.KaitoranText, QStringLiteral("おに")); // the row stays
    // Later ticks leave the label alone.
    g.fs.clock.now += 5000;
    f.Timer1Timer();
    EXPECT_EQ(f.Play->Game.FuseikaiCount, 1);
}

TEST(Countdown, ASkipChargesTheTimeSpentAndTimesOutAtTheNextTickWhenItExceedsTheNewLimit) {
    struct Case {
        const char* name;
        const char* next; // reading of the question posed by the skip, 5 s a letter
        uint32_t tickAt;
        const char* shown;
        bool timesOut;
    };
    // A 50 s question is posed at 1000 and skipped at 20 500.
    const Case cases[] = {
        {"10 s, 20.4 s spent", "いぬ", 21400, "0000", true},
        {"25 s, 20.4 s spent", "いぬもある", 21400, "0004", false},
        {"20 s, all of it spent", "いぬもあ", 21000, "0000", true},
        {"20 s, one millisecond left", "いぬもあ", 20999, "0000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture g;
        TForm1& f = *g.form;
        g.fs.clock.now = 1000;
        poseByButton(g, QStringLiteral("あいうえおかきくけこ"));
        EXPECT_EQ(f.Play->Round.KaitoLimitTime, 50000u);
        g.fs.clock.now = 20500;
        f.Timer1Timer();
        EXPECT_EQ(f.LblTimeCount->text(), QStringLiteral("0030"));
        poseByButton(g, QString::fromUtf8(c.next));
        EXPECT_EQ(f.Play->Round.KaitoStartTime, 1000);
        EXPECT_TRUE(f.Play->Round.Kaitochu);
        g.fs.sounds.played.clear();
        g.fs.clock.now = c.tickAt;
        f.Timer1Timer();
        EXPECT_EQ(f.LblTimeCount->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(f.Play->Round.Kaitochu, !c.timesOut);
        EXPECT_EQ(f.Play->Game.FuseikaiCount, c.timesOut ? 1 : 0);
        EXPECT_EQ(g.fs.sounds.played, c.timesOut ? QStringList{"fuseikai.wav"} : QStringList{});

        // After a time-out the fireflies take no clicks.
        f.HotaruMouseDown(f.Hotarus[0].RectHotaru, Qt::LeftButton, Qt::NoModifier, 1, 1);
        EXPECT_EQ(f.Play->Round.KaitoranText.isEmpty(), c.timesOut);
        EXPECT_EQ(g.fs.sounds.played.contains(QStringLiteral("click.wav")), !c.timesOut);
    }
}

TEST(BonusPicture, IsHiddenAtTheFirstTickAtLeastOneSecondLater) {
    GameFixture g;
    TForm1& f = *g.form;
    f.Play->Round.Kaitochu = false;
    f.ImgTitle->setVisible(true);
    f.Play->BonusTime = 10000;
    g.fs.clock.now = 10999;
    f.Timer1Timer();
    EXPECT_TRUE(f.ImgTitle->isVisible());
    g.fs.clock.now = 11000;
    f.Timer1Timer();
    EXPECT_FALSE(f.ImgTitle->isVisible());
    EXPECT_EQ(f.Play->BonusTime, 0u);
}

TEST(BonusPicture, ItsSecondIsMeasuredOnTheClockAfterTheSpeechOfTheTick) {
    // A bonus question posed at 10 000 times out at the tick of 10 900; speaking the proverb
    // holds the thread for `speaking` ms.
    struct Case {
        uint32_t speaking;
        bool hidden;
    };
    for (const Case& c : {Case{0, false}, Case{99, false}, Case{100, true}, Case{2500, true}}) {
        SCOPED_TRACE(c.speaking);
        GameFixture g;
        TForm1& f = *g.form;
        g.pose(1, QStringLiteral("おににかなぼう"), QStringLiteral("鬼に金棒"), QStringLiteral("おに"));
        f.Play->Game.Bonus = true;
        f.Play->BonusTime = 10000;
        f.Play->Round.KaitoStartTime = 10000 - 35000;
        f.Play->Round.KaitoLimitTime = 35000;
        g.fs.speech.onSpeak = [&] { g.fs.clock.now += c.speaking; };
        g.fs.clock.now = 10900;
        f.Timer1Timer();
        ASSERT_EQ(g.fs.speech.spoken.size(), 1u);
        EXPECT_EQ(f.Play->BonusTime, c.hidden ? 0u : 10000u);
        EXPECT_EQ(f.ImgTitle->isVisible(), !c.hidden);
    }
}

TEST(TitlePeriod, Timer1DrivesTheTickFromTheEventLoop) {
    FakeServices fs;
    TForm1 form(fs.services, fs.playerFolder);
    fs.clock.now += 7000;
    QElapsedTimer waited;
    waited.start();
    while (!form.BtnShutudai->isEnabled() && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(form.BtnShutudai->isEnabled());
}
