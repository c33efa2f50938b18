// A shutdown, a logout or a kill ends the game as closing its window does.
#include "app/form1.h"
#include "fakes.h"
#include "platform/message_box_dialogs.h"
#include "platform/session_end.h"
#include "platform/termination_signals.h"
#include "save/data_rec.h"
#include "save_helpers.h"
#include "watchdog.h"

#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

using namespace SaveHelpers;

namespace {

// Runs the event loop until `done` holds; the bound only keeps a fault from hanging the run.
bool runUntil(const std::function<bool()>& done) {
    QDeadlineTimer bound(30000);
    while (!done() && !bound.hasExpired())
        QTest::qWait(5);
    return done();
}

// A window that may show a box of its own while it closes, as the game does when a save fails.
class ClosingWindow : public QWidget {
public:
    MessageBoxDialogs dialogs{QStringLiteral("ひらり文字玉2")};
    bool boxOnClose = false;
    int closes = 0;

    ClosingWindow() { dialogs.setOwner(this); }

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        if (boxOnClose) dialogs.message(QStringLiteral("保存できませんでした。"));
        event->accept();
    }
};

} // namespace

TEST(TerminationSignals, EachEndingSignalArrivesAsAQtSignalAndTheProgramLivesOn) {
    for (int number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(number);
        TerminationSignals watcher;
        ASSERT_TRUE(watcher.isWatching());
        QSignalSpy spy(&watcher, &TerminationSignals::received);
        ASSERT_EQ(std::raise(number), 0);
        ASSERT_TRUE(spy.wait(30000));
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.first().first().toInt(), number);
    }
}

TEST(TerminationSignals, TheHandlersFoundBeforeArePutBack) {
    struct sigaction ignore {
    }, before{}, after{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &before), 0);
    {
        TerminationSignals watcher;
        struct sigaction during {};
        sigaction(SIGHUP, nullptr, &during);
        EXPECT_NE(during.sa_handler, SIG_IGN);
    }
    sigaction(SIGHUP, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
    sigaction(SIGHUP, &before, nullptr);
}

TEST(SessionEnd, AnOpenBoxIsAnsweredAsEscapeAndThenTheWindowClosesAndTheProgramQuits) {
    const Watchdog watchdog("a box left open by the session's end");
    ClosingWindow window;
    window.show();
    int quits = 0;
    SessionEnd end(&window, [&] { ++quits; });
    QTimer::singleShot(0, &end, &SessionEnd::begin);
    // Yes is the default button: the box must still not answer Yes.
    EXPECT_FALSE(window.dialogs.confirm(QStringLiteral("前回の続きからゲームを始めますか？")));
    ASSERT_TRUE(runUntil([&] { return quits > 0; }));
    EXPECT_EQ(window.closes, 1);
    EXPECT_FALSE(window.isVisible());
}

TEST(SessionEnd, ADialogClosesWithoutAskingAndABoxThatComesUpWhileClosingGoesToo) {
    const Watchdog watchdog("a dialog or box left open by the session's end");
    ClosingWindow window;
    window.boxOnClose = true;
    window.show();
    QDialog editor(&window);
    int quits = 0;
    SessionEnd end(&window, [&] { ++quits; });
    QTimer::singleShot(0, &end, &SessionEnd::begin);
    // A second and third request, as when signals come back to back, change nothing.
    QTimer::singleShot(0, &end, &SessionEnd::begin);
    EXPECT_EQ(editor.exec(), QDialog::Rejected);
    end.begin();
    ASSERT_TRUE(runUntil([&] { return quits > 0; }));
    EXPECT_EQ(window.closes, 1);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The proverb collection is such a window: modal, but no dialog.
TEST(SessionEnd, AModalWindowThatIsNoDialogIsClosedFirst) {
    ClosingWindow window;
    window.show();
    ClosingWindow collection;
    collection.setWindowModality(Qt::ApplicationModal);
    collection.show();
    int quits = 0;
    SessionEnd end(&window, [&] { ++quits; });
    end.begin();
    ASSERT_TRUE(runUntil([&] { return quits > 0; }));
    EXPECT_EQ(collection.closes, 1);
    EXPECT_FALSE(collection.isVisible());
    EXPECT_EQ(window.closes, 1);
}

TEST(SessionEnd, TheSessionManagersRequestSavesTheGameInProgressAndPlayGoesOn) {
    FakeServices fs;
    useRealRandom(fs, 41);
    TForm1 form(fs.services, fs.playerFolder);
    form.SaveForSessionEnd(); // on the title: nothing to save
    EXPECT_FALSE(QFileInfo::exists(recordPath(fs)));

    endTitle(fs, form);
    pose(fs, form, 2);
    click(form, 0);
    // The record's place taken: the failure is not shown now, no box may come up.
    QDir().mkpath(recordPath(fs));
    form.SaveForSessionEnd();
    EXPECT_TRUE(fs.dialogs.messages.isEmpty());
    QDir().rmdir(recordPath(fs));

    form.SaveForSessionEnd();
    const TDataRec rec = DataRecCodec::decode(readBytes(recordPath(fs)));
    EXPECT_EQ(rec.MondaiNo, 2);
    EXPECT_TRUE(rec.Kaitochu);
    EXPECT_EQ(readBytes(iniPath(fs)), iniBytes(QStringLiteral("さ")));
    // The logout may still be cancelled: the game plays on.
    EXPECT_FALSE(form.Play->GameSaving);
    EXPECT_TRUE(form.Timer1->isActive());
    click(form, 1);
    EXPECT_EQ(form.Play->Round.KaitoranText, QStringLiteral("さる"));
}
