// A rest in the middle of a question: the countdown holds and goes on from what was left, nothing
// can be taken meanwhile, a save keeps the time of the rest, and in the window the panel hides
// every letter, the keys and the button rest and go on, and a hidden window rests by itself.
#include "app/pause_panel.h"
#include "game_fixture.h"
#include "history/history_store.h"
#include "platform/face_button.h"
#include "platform/label_control.h"
#include "platform/stage_view.h"
#include "play_fixture.h"
#include "players/player_button.h"
#include "review/review_round.h"
#include "review/review_session.h"
#include "save/data_rec.h"
#include "save_helpers.h"
#include "view_shot.h"

#include <QCoreApplication>
#include <QDir>
#include <QGraphicsProxyWidget>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using SaveHelpers::readBytes;
using SaveHelpers::recordPath;

namespace {

// A question of ten letters posed on the play alone, its countdown started at `start`.
void poseTen(PlayFixture& p, uint32_t start = 1000) {
    p.fs.clock.now = start;
    p.poseReading(QStringLiteral("あいうえおかきくけこ"));
}

TDataRec savedRecord(const FakeServices& fs) {
    return DataRecCodec::decode(readBytes(recordPath(fs)));
}

} // namespace

TEST(PlayPause, TheCountdownHoldsThroughAMinuteOfRestAndGoesOnFromWhatWasLeft) {
    PlayFixture p;
    poseTen(p);
    const int32_t limit = static_cast<int32_t>(p.play.Round.KaitoLimitTime);
    ASSERT_GT(limit, 5000);
    p.fs.clock.now += 5000;
    p.play.Tick();
    p.play.pause();
    ASSERT_TRUE(p.play.paused());
    const int32_t left = limit - 5000;
    const QString shown = p.counter(Counter::Time);

    // Far longer than the question's whole time, ticking all the while.
    for (int k = 0; k < 2 * limit / 500; ++k) {
        p.fs.clock.now += 500;
        p.play.Tick();
    }
    EXPECT_TRUE(p.play.Round.Kaitochu) << "timed out during the rest";
    EXPECT_TRUE(p.settled.isEmpty());
    EXPECT_EQ(p.play.Round.TimeCount, left);
    EXPECT_EQ(p.play.Round.timeLeft(p.fs.clock.now), left);
    EXPECT_EQ(p.counter(Counter::Time), shown);

    p.play.goOn();
    EXPECT_FALSE(p.play.paused());
    p.fs.clock.now += static_cast<uint32_t>(left) - 1;
    p.play.Tick();
    EXPECT_TRUE(p.play.Round.Kaitochu);
    EXPECT_EQ(p.play.Round.TimeCount, 1);
    p.fs.clock.now += 1;
    p.play.Tick();
    EXPECT_FALSE(p.play.Round.Kaitochu);
    ASSERT_EQ(p.settled.size(), 1);
    EXPECT_EQ(p.settled.back().second, AnswerResult::TimedOut);
}

TEST(PlayPause, DuringARestNoLetterIsTakenNoHintOrUndoIsUsedAndNoQuestionIsPosed) {
    PlayFixture p;
    poseTen(p);
    p.play.PressFirefly(0, 300, 200);
    ASSERT_EQ(p.play.Round.rowLength(), 1);
    const int32_t n = p.play.Round.MondaiNo;
    const int hints = p.play.Game.UseHintCount;
    p.play.enableButton(StageButton::Shutudai, true); // as the title's end left it
    ASSERT_TRUE(p.screen.button(StageButton::Hint));
    ASSERT_TRUE(p.screen.button(StageButton::Undo));

    p.play.pause();
    EXPECT_TRUE(p.screen.pausePanel);
    EXPECT_FALSE(p.play.answering());
    for (StageButton b : {StageButton::Shutudai, StageButton::Hint, StageButton::Undo})
        EXPECT_FALSE(p.screen.button(b)) << int(b);
    EXPECT_TRUE(p.screen.button(StageButton::Pause)) << "the way to go on";

    p.play.PressFirefly(1, 300, 200);
    p.play.Hint();
    p.play.Undo();
    p.play.Shutudai();
    EXPECT_EQ(p.play.Round.KaitoranText, QStringLiteral("あ"));
    EXPECT_EQ(p.play.Game.UseHintCount, hints);
    EXPECT_EQ(p.play.Round.MondaiNo, n);
    EXPECT_TRUE(p.settled.isEmpty());
    EXPECT_TRUE(p.play.paused());

    p.play.goOn();
    EXPECT_FALSE(p.screen.pausePanel);
    for (StageButton b : {StageButton::Shutudai, StageButton::Hint, StageButton::Undo, StageButton::Pause})
        EXPECT_TRUE(p.screen.button(b)) << int(b);
    p.play.PressFirefly(1, 300, 200);
    EXPECT_EQ(p.play.Round.KaitoranText, QStringLiteral("あい"));
}

TEST(PlayPause, NothingRestsWhileNoQuestionIsBeingAnswered) {
    struct Case {
        const char* when;
        std::function<void(PlayFixture&)> setUp;
    };
    const Case cases[] = {
        {"on the title screen", [](PlayFixture& p) { p.play.StartTitle(); }},
        {"after a right answer",
         [](PlayFixture& p) {
             poseTen(p);
             p.answerRight();
         }},
        {"after a time-out",
         [](PlayFixture& p) {
             poseTen(p);
             p.timeOut();
         }},
        {"with the time up before the tick",
         [](PlayFixture& p) {
             poseTen(p);
             p.fs.clock.now += p.play.Round.KaitoLimitTime;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        PlayFixture p;
        c.setUp(p);
        const QStringList calls = p.screen.calls;
        p.play.pause();
        EXPECT_FALSE(p.play.paused());
        EXPECT_FALSE(p.screen.pausePanel);
        EXPECT_EQ(p.screen.calls, calls);
    }
}

TEST(PlayPause, ThePauseButtonIsEnabledExactlyWhileAQuestionIsBeingAnswered) {
    PlayFixture p;
    EXPECT_FALSE(p.screen.button(StageButton::Pause));
    poseTen(p);
    EXPECT_TRUE(p.screen.button(StageButton::Pause));
    p.answerWrong();
    EXPECT_FALSE(p.screen.button(StageButton::Pause)) << "judged";
    p.pose();
    EXPECT_TRUE(p.screen.button(StageButton::Pause));
    p.timeOut();
    EXPECT_FALSE(p.screen.button(StageButton::Pause)) << "timed out";
}

TEST(PlayPause, AClosingSaveDuringARestKeepsTheTimeOfTheRestAndTheResumedGameGoesOn) {
    PlayFixture p;
    poseTen(p);
    p.fs.clock.now += 3000;
    p.play.pause();
    const int32_t left = p.play.Round.TimeCount;
    ASSERT_EQ(left, static_cast<int32_t>(p.play.Round.KaitoLimitTime) - 3000);
    p.fs.clock.now += 20000; // the window stays open a while before it is closed
    p.play.CloseQuery();
    const TDataRec saved = savedRecord(p.fs);
    EXPECT_TRUE(saved.Kaitochu);
    EXPECT_EQ(saved.TimeCount, left);

    // The next run takes it up going on, the countdown running from that time.
    PlayFixture next;
    for (int n = 1; n <= BuiltinProverbCount; ++n)
        next.catalogue.Q[n] = p.catalogue.Q[n];
    next.fs.clock.now = 500;
    QDir().mkpath(next.fs.playerFolder.path());
    SaveHelpers::writeBytes(recordPath(next.fs), readBytes(recordPath(p.fs)));
    SaveHelpers::writeBytes(SaveHelpers::iniPath(next.fs), readBytes(SaveHelpers::iniPath(p.fs)));
    next.fs.dialogs.answer = true;
    next.play.ReadRecord();
    next.play.StartTitle();
    next.fs.clock.now += 7000;
    next.play.Tick();
    ASSERT_TRUE(next.play.Round.Kaitochu);
    EXPECT_FALSE(next.play.paused());
    EXPECT_FALSE(next.screen.pausePanel);
    EXPECT_TRUE(next.screen.button(StageButton::Pause));
    EXPECT_TRUE(next.play.answering());
    next.fs.clock.now += 1000;
    next.play.Tick();
    EXPECT_EQ(next.play.Round.TimeCount, left - 1000);
}

TEST(PlayPause, ASessionEndDuringARestSavesItsTimeAndTheRestGoesOn) {
    PlayFixture p;
    poseTen(p);
    p.fs.clock.now += 2500;
    p.play.pause();
    const int32_t left = p.play.Round.TimeCount;
    p.fs.clock.now += 40000;
    p.play.SaveForSessionEnd();
    EXPECT_EQ(savedRecord(p.fs).TimeCount, left);
    EXPECT_TRUE(p.play.paused());
    EXPECT_TRUE(p.screen.pausePanel);
    p.fs.clock.now += 40000;
    p.play.Tick();
    EXPECT_EQ(p.play.Round.TimeCount, left);
}

TEST(PlayPause, TheTimeAQuestionTookLeavesTheRestOut) {
    PlayFixture p;
    poseTen(p);
    p.fs.clock.now += 4000;
    p.play.pause();
    p.fs.clock.now += 30000;
    EXPECT_EQ(p.play.Round.timeUsed(p.fs.clock.now), 4000);
    p.play.goOn();
    p.fs.clock.now += 1000;
    EXPECT_EQ(p.play.Round.timeUsed(p.fs.clock.now), 5000);
}

TEST(PlayPause, AQuestionWithNoLimitRestsLongAfterItsStandardTimeAndItsTimeTakenLeavesTheRestOut) {
    PlayFixture p;
    p.play.Settings.pace = Pace::Untimed;
    poseTen(p);
    const int64_t standard = p.play.Round.KaitoLimitTime;
    p.fs.clock.now += static_cast<uint32_t>(standard) + 20000; // well past the unseen countdown
    p.play.Tick();
    p.play.pause();
    ASSERT_TRUE(p.play.paused());
    EXPECT_TRUE(p.screen.pausePanel);
    p.fs.clock.now += 60000;
    p.play.Tick();
    EXPECT_EQ(p.play.Round.timeUsed(p.fs.clock.now), standard + 20000);
    p.play.goOn();
    p.fs.clock.now += 1000;
    EXPECT_EQ(p.play.Round.timeUsed(p.fs.clock.now), standard + 21000);
    EXPECT_TRUE(p.play.answering());
}

// ---- in the window ----

namespace {

// The real window on fakes, past the title, with a question posed and some seconds gone.
struct PauseWindow {
    FakeServices fs;
    std::unique_ptr<TForm1> form;

    // With the proverbs `missed` two days ago due for review.
    explicit PauseWindow(QList<int> missed = {}) {
        fs.folders.copyBuiltData();
        QDir().mkpath(fs.folders.dataFolder());
        if (!missed.isEmpty()) {
            HistoryStore store(fs.folders.dataFolder() + u'/' + HistoryStore::fileName());
            qint64 at = fs.wallClock.now - 2 * 86'400'000;
            for (int n : missed)
                EXPECT_TRUE(
                    store.record({at++, 1, {n, {}, {}}, AnswerResult::Wrong, 0, 20.0, 1, AnswerSource::Game, 30.0}));
        }
        form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
        SaveHelpers::useRealRandom(fs, 11);
        SaveHelpers::endTitle(fs, *form);
        SaveHelpers::pose(fs, *form, 5);
        fs.clock.now += 2000;
        form->Timer1Timer();
    }
    TForm1& f() { return *form; }
    bool panelShown() const { return form->PanelPause->isVisible(); }
    int visibleFireflies() const {
        int n = 0;
        for (const Hotaru* h : form->Hotarus)
            n += h->RectHotaru->isVisible();
        return n;
    }
};

} // namespace

TEST(PauseInWindow, EscapeAndThePauseKeyRestAndGoOnInTheGame) {
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Pause}) {
        SCOPED_TRACE(key);
        PauseWindow w;
        TForm1& f = w.f();
        const int letters = w.visibleFireflies();
        ASSERT_GT(letters, 0);
        QTest::keyClick(f.View, key);
        EXPECT_TRUE(f.Play->paused());
        EXPECT_TRUE(w.panelShown());
        EXPECT_EQ(w.visibleFireflies(), 0);
        QTest::keyClick(f.View, key);
        EXPECT_FALSE(f.Play->paused());
        EXPECT_FALSE(w.panelShown());
        EXPECT_EQ(w.visibleFireflies(), letters);
    }
}

TEST(PauseInWindow, AKeyHeldDownRestsOnceAndDoesNotFlashThePanel) {
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Pause}) {
        SCOPED_TRACE(key);
        PauseWindow w;
        TForm1& f = w.f();
        QTest::keyPress(f.View, key);
        ASSERT_TRUE(f.Play->paused());
        for (int k = 0; k < 5; ++k) {
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QCoreApplication::sendEvent(f.View, &repeat);
            EXPECT_TRUE(f.Play->paused()) << k;
        }
        QTest::keyRelease(f.View, key);
        EXPECT_TRUE(w.panelShown());
    }
}

TEST(PauseInWindow, EscapeBetweenQuestionsIsLeftAlone) {
    PauseWindow w;
    TForm1& f = w.f();
    f.Play->SkipQuestionOnShow();
    QTest::keyClick(f.View, Qt::Key_Escape);
    EXPECT_FALSE(f.Play->paused());
    EXPECT_FALSE(w.panelShown());
}

TEST(PauseInWindow, LettersTypedDuringARestTakeNoFirefly) {
    PauseWindow w;
    TForm1& f = w.f();
    QTest::keyClick(f.View, Qt::Key_Escape);
    ASSERT_TRUE(f.Play->paused());
    const QString reading = f.Play->Round.ShutudaiBun;
    // Every letter of the alphabet, the hint key, Backspace and Enter.
    QTest::keyClicks(f.View, QStringLiteral("abcdefghijklmnopqrstuvwxyz?"));
    QTest::keyClick(f.View, Qt::Key_Backspace);
    QTest::keyClick(f.View, Qt::Key_Return);
    EXPECT_TRUE(f.Play->Round.KaitoranText.isEmpty());
    EXPECT_EQ(f.Play->Round.ShutudaiBun, reading);
    EXPECT_TRUE(f.Play->Round.Kaitochu);
    EXPECT_TRUE(f.Play->paused());
    EXPECT_EQ(f.Play->Game.UseHintCount, 0);
}

TEST(PauseInWindow, AClickOnThePanelOrThePauseButtonGoesOn) {
    PauseWindow w;
    TForm1& f = w.f();
    ASSERT_TRUE(f.BtnPause->isEnabled());
    f.BtnPause->click();
    ASSERT_TRUE(f.Play->paused());
    EXPECT_TRUE(f.BtnPause->isEnabled());
    EXPECT_FALSE(f.BtnShutudai->isEnabled());
    f.BtnPause->click();
    EXPECT_FALSE(f.Play->paused());
    EXPECT_TRUE(f.BtnShutudai->isEnabled());

    f.BtnPause->click();
    ASSERT_TRUE(f.Play->paused());
    // Anywhere on the flight area, where a firefly was.
    f.show();
    QTest::mouseClick(f.View->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 250));
    EXPECT_FALSE(f.Play->paused());
}

TEST(PauseInWindow, TheWindowRestsWhenMinimisedOrHiddenAndShowsThePanelComingBack) {
    PauseWindow w;
    TForm1& f = w.f();
    f.show();
    f.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(f.Play->paused()) << "minimised";
    const int32_t left = f.Play->Round.TimeCount;
    w.fs.clock.now += 120000;
    f.Timer1Timer();
    EXPECT_EQ(f.Play->Round.TimeCount, left);
    f.setWindowState(Qt::WindowNoState);
    f.show();
    EXPECT_TRUE(w.panelShown()) << "back, the child finds their place first";
    QTest::keyClick(f.View, Qt::Key_Escape);
    EXPECT_FALSE(f.Play->paused());

    f.hide();
    EXPECT_TRUE(f.Play->paused()) << "hidden";
    w.fs.clock.now += 120000;
    f.Timer1Timer();
    EXPECT_EQ(f.Play->Round.TimeCount, left);
    f.show();
    f.Play->goOn();
    w.fs.clock.now += 1000;
    f.Timer1Timer();
    EXPECT_EQ(f.Play->Round.TimeCount, left - 1000);
}

TEST(PauseInWindow, ClosingDuringARestSavesTheTimeItHad) {
    PauseWindow w;
    TForm1& f = w.f();
    QTest::keyClick(f.View, Qt::Key_Escape);
    const int32_t left = f.Play->Round.TimeCount;
    ASSERT_GT(left, 0);
    w.fs.clock.now += 30000;
    f.show();
    f.close();
    const TDataRec saved = savedRecord(w.fs);
    EXPECT_TRUE(saved.Kaitochu);
    EXPECT_EQ(saved.TimeCount, left);
}

TEST(PauseInWindow, ThePanelHidesEveryLetterAndLeavesTheCountersInSight) {
    PauseWindow w;
    TForm1& f = w.f();
    // Two letters in the row as well as the flying ones.
    SaveHelpers::click(f, FireflyFor(f, 0));
    SaveHelpers::click(f, FireflyFor(f, 1));
    ASSERT_EQ(f.Play->Round.rowLength(), 2);
    QTest::keyClick(f.View, Qt::Key_Escape);
    const QImage shot = viewShot(*f.View, TForm1::ClientWidth, TForm1::ClientHeight);
    // Left for a person to look at.
    QDir().mkpath(QStringLiteral(HIRARI_BUILD_DIR "/shots"));
    shot.save(QStringLiteral(HIRARI_BUILD_DIR "/shots/pause-1.png"));

    const QRgb night = f.PanelPause->fill().rgb();
    // Every pixel of the stage above the bar is the panel's, but for its own words and the
    // counters drawn over it.
    QList<QRectF> drawnOver;
    for (const LabelControl* l : {f.PanelPause->title(), f.PanelPause->howToGoOn()})
        drawnOver << QRectF(0, l->positionY() - 20, TForm1::ClientWidth, l->height() + 80);
    for (const Control* c : {static_cast<Control*>(f.RectCount), static_cast<Control*>(f.Rectangle1),
                             static_cast<Control*>(f.LblTimeCount)})
        drawnOver << QRectF(c->positionX() - 8, c->positionY(), c->width() + 16, c->height() + 8);
    // Who plays stays in sight too: a sibling may take over during a rest.
    drawnOver << f.BtnPlayer->graphicsProxyWidget()->sceneBoundingRect();
    int others = 0;
    for (int y = 0; y < 525; ++y)
        for (int x = 0; x < TForm1::ClientWidth; ++x) {
            const bool over = std::any_of(drawnOver.begin(), drawnOver.end(),
                                          [&](const QRectF& r) { return r.contains(x, y); });
            if (!over && shot.pixel(x, y) != night) ++others;
        }
    EXPECT_EQ(others, 0);
    // The counters' letters stand out bright on the dark panel.
    for (const LabelControl* l : {f.LblSeikaiCount, f.LblFuseikaiCount, f.LblScore, f.LblTimeCount}) {
        SCOPED_TRACE(l->text().toStdString());
        const QRect box = l->mapRectToScene(l->boundingRect()).toRect() & shot.rect();
        int bright = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                bright += qGray(shot.pixel(x, y)) > 150 || qRed(shot.pixel(x, y)) > 200;
        EXPECT_GT(bright, 60);
    }
}

TEST(PauseInWindow, InAReviewRoundThePauseKeyRestsOnTheSameQuestionAndEscapeStillEndsTheRound) {
    PauseWindow w;
    TForm1& f = w.f();
    f.Play->SkipQuestionOnShow();
    // A round of two of the built-in proverbs, pushed over the game as the session does.
    auto round = std::make_unique<ReviewRound>(f.Play->Round, QList<int32_t>{3, 4}, f.Play->game());
    f.Play->push(std::move(round));
    f.Play->enableButton(StageButton::Shutudai, true);
    f.Play->Shutudai();
    ASSERT_TRUE(f.Play->Round.Kaitochu);
    const int32_t n = f.Play->Round.MondaiNo;

    QTest::keyClick(f.View, Qt::Key_Escape);
    EXPECT_FALSE(f.Play->paused()) << "Escape is the round's";
    QTest::keyClick(f.View, Qt::Key_Pause);
    ASSERT_TRUE(f.Play->paused());
    EXPECT_TRUE(f.PanelPause->howToGoOn()->text().contains(QStringLiteral("Pause")));
    QTest::keyClick(f.View, Qt::Key_Pause);
    EXPECT_FALSE(f.Play->paused());
    EXPECT_EQ(f.Play->Round.MondaiNo, n);
    EXPECT_TRUE(f.Play->answering());
    f.Play->pop(PlayController::Redraw::Moving);
}

TEST(PauseInWindow, EscapeEndsAReviewRoundEvenDuringARest) {
    PauseWindow w({3, 4});
    TForm1& f = w.f();
    f.Play->SkipQuestionOnShow();
    f.Review->start();
    ASSERT_TRUE(f.Review->running());
    QTest::keyClick(f.View, Qt::Key_Pause);
    ASSERT_TRUE(f.Play->paused());
    QTest::keyClick(f.View, Qt::Key_Escape);
    EXPECT_TRUE(f.Review->summaryShown());
    EXPECT_FALSE(f.Play->paused());
    EXPECT_FALSE(w.panelShown());
}
