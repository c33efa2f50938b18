/*
 * Calls the main window's timer handler by hand on a fake clock, so that limits can be tested to
 * the millisecond without waiting. A test sets the clock and the round, runs one tick and reads
 * the controls; a hook in the fake speech looks at the window, or moves the clock, in the middle
 * of that tick. The last test leaves the calling to the real timer and the event loop.
 */
#include "game_fixture.h"
#include "platform/face_button.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/shape_controls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

TEST(TitlePeriod, EndsAtSevenSecondsWithTheButtonsAndTheStartMessage) {
    FakeServices fs;
    // Set before the window is built, because the title period is counted from then: 11 999 is one
    // millisecond too early and 12 000 ends it.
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
}

TEST(Countdown, TimeOutSpeaksTheProverbBeforeItIsShownOrCounted) {
    GameFixture g;
    TForm1& f = *g.form;
    g.pose(1, QStringLiteral("おににかなぼう"), QStringLiteral("鬼に金棒"), QStringLiteral("おに"));
    f.Play->Round.KaitoStartTime = 1000;
    f.Play->Round.KaitoLimitTime = 35000;
    // Starts as true so that the test also fails if nothing is spoken and the hook never runs.
    bool shownWhenSpoken = true;
    g.fs.speech.onSpeak = [&] {
        shownWhenSpoken = f.LblSeikaiBun->isVisible() || f.Play->Game.FuseikaiCount != 0;
    };
    g.fs.clock.now = 1000 + 35000;
    f.Timer1Timer();
    EXPECT_FALSE(shownWhenSpoken);
    EXPECT_EQ(g.fs.speech.spoken.size(), 1u);
    EXPECT_EQ(f.LblTimeCount->text(), QStringLiteral("0000"));
    EXPECT_TRUE(f.LblSeikaiBun->isVisible());
    EXPECT_TRUE(f.BtnTuikaMondai->isEnabled());
}

TEST(BonusPicture, ItsSecondIsMeasuredOnTheClockAfterTheSpeechOfTheTick) {
    // A bonus question posed at 10 000 times out at the tick of 10 900; speaking the proverb
    // holds the thread for `speaking` ms.
    struct Case {
        uint32_t speaking;
        bool hidden;
    };
    // The tick comes 900 ms after the bonus was posed. Speaking for 99 ms makes 999 and the
    // picture stays; 100 ms makes 1000 and it goes.
    for (const Case& c : {Case{0, false}, Case{99, false}, Case{100, true}, Case{2500, true}}) {
        SCOPED_TRACE(c.speaking);
        GameFixture g;
        TForm1& f = *g.form;
        g.pose(1, QStringLiteral("おににかなぼう"), QStringLiteral("鬼に金棒"), QStringLiteral("おに"));
        f.Play->Game.Bonus = true;
        f.Play->BonusTime = 10000;
        // Puts the start 35 000 before the bonus, so 35 900 have passed at the tick and the answer
        // time is over.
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
    // Measures real time, since the fake clock stands still while the loop runs; it gives up after
    // five seconds if the timer never fires.
    QElapsedTimer waited;
    waited.start();
    while (!form.BtnShutudai->isEnabled() && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(form.BtnShutudai->isEnabled());
}
