// Saving as the window does it: closing by either route, the fireflies' sprites and their flights,
// the high score the next window shows. What a save writes is tested on the controller
// (test_play_saving.cpp).
#include "app/form1.h"
#include "fakes.h"
#include "platform/float_animation.h"
#include "platform/label_control.h"
#include "platform/shape_controls.h"
#include "save/data_rec.h"
#include "save_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace SaveHelpers;

namespace {

// Plays question `n` to its end with the letters in order.
void answerRight(TForm1& form) {
    for (int i = 0; i < form.Play->Round.ShutudaiMojiCount; ++i)
        click(form, i);
}

} // namespace

TEST(Saving, ClosingOnTheTitleAfterGameOverOrAfterGameClearWritesNothing) {
    struct Case {
        const char* name;
        std::function<void(FakeServices&, TForm1&)> reach;
    };
    const Case cases[] = {
        {"title", [](FakeServices&, TForm1&) {}},
        {"game over",
         [](FakeServices& fs, TForm1& form) {
             pose(fs, form, 1);
             form.Play->Game.FuseikaiCount = 4;
             fs.clock.now += 40000; // the time runs out: the fifth wrong answer
             form.Timer1Timer();
             ASSERT_TRUE(form.Play->Game.GameOver);
         }},
        {"game clear",
         [](FakeServices& fs, TForm1& form) {
             pose(fs, form, 1);
             form.Play->Game.SeikaiCount = 29;
             answerRight(form);
             ASSERT_TRUE(form.Play->Game.GameClear);
             // The clear itself saved; only what closing writes is of interest here.
             ASSERT_TRUE(QFile::remove(recordPath(fs)));
             ASSERT_TRUE(QFile::remove(iniPath(fs)));
         }},
    };
    for (const Case& c : cases) {
        for (bool byWindow : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byWindow ? " / close()" : " / FormCloseQuery"));
            FakeServices fs;
            useRealRandom(fs, 13);
            TForm1 form(fs.services, fs.playerFolder);
            c.reach(fs, form);
            if (byWindow) {
                EXPECT_TRUE(form.close());
            } else {
                bool canClose = false;
                form.FormCloseQuery(canClose);
                EXPECT_TRUE(canClose);
            }
            EXPECT_FALSE(QFileInfo::exists(recordPath(fs)));
            EXPECT_FALSE(QFileInfo::exists(iniPath(fs)));
            EXPECT_TRUE(form.Timer1->isActive());
            EXPECT_TRUE(fs.dialogs.messages.isEmpty());
        }
    }
}

TEST(Saving, ClosingMidQuestionStopsEveryFlightAtItsLegsEndWithoutStartingANewLeg) {
    for (bool byWindow : {false, true}) {
        SCOPED_TRACE(byWindow ? "close()" : "FormCloseQuery");
        FakeServices fs;
        useRealRandom(fs, 14);
        TForm1 form(fs.services, fs.playerFolder);
        form.Play->Game.SeikaiCount = 12; // stage 2: the letters fly
        pose(fs, form, 11);
        const int n = form.Play->Round.ShutudaiMojiCount;
        ASSERT_EQ(n, 11);
        fs.animations.advance(2.5); // every firefly is in the middle of its first leg
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(form.Hotarus[i].FloatAniX->isRunning() && form.Hotarus[i].FloatAniY->isRunning())
                << i;
        const size_t drawsBefore = fs.random.asked.size();

        if (byWindow) {
            EXPECT_TRUE(form.close());
        } else {
            bool canClose = false;
            form.FormCloseQuery(canClose);
            EXPECT_TRUE(canClose);
        }

        EXPECT_FALSE(form.Timer1->isActive());
        EXPECT_EQ(fs.random.asked.size(), drawsBefore); // no leg was chosen
        const TDataRec rec = DataRecCodec::decode(readBytes(recordPath(fs)));
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            EXPECT_FALSE(form.Hotarus[i].FloatAniX->isRunning());
            EXPECT_FALSE(form.Hotarus[i].FloatAniY->isRunning());
            // Each firefly stands at the end of the leg it was on, and is saved there.
            EXPECT_EQ(form.Hotarus[i].RectHotaru->positionX(), form.Hotarus[i].FloatAniX->stopValue());
            EXPECT_EQ(form.Hotarus[i].RectHotaru->positionY(), form.Hotarus[i].FloatAniY->stopValue());
            EXPECT_EQ(rec.HotaruX[i], form.Hotarus[i].RectHotaru->positionX());
            EXPECT_EQ(rec.HotaruY[i], form.Hotarus[i].RectHotaru->positionY());
        }
    }
}

// The window's own flight area and answer row decide what is kept inside; its sprites stay put.
TEST(Saving, FreeFirefliesAreSavedInsideTheFlightAreaAndTheRowExactly) {
    struct Case {
        float x, y;
        bool inRow;
        float wantX, wantY;
    };
    const Case cases[] = {
        {-30, 40, false, 0, 40},
        {-30, 40, true, -30, 40},
        {800, 400, false, 705, 325},
        {800, 400, true, 800, 400},
        {123.25f, 324.5f, false, 123.25f, 324.5f},
        {705, 325, false, 705, 325},
        {10, -0.5f, false, 10, 0},
        {705.5f, 325.25f, false, 705, 325},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << (c.inRow ? " in the row" : ""));
        FakeServices fs;
        useRealRandom(fs, 15);
        TForm1 form(fs.services, fs.playerFolder);
        pose(fs, form, 1);
        if (c.inRow) click(form, 0);
        ASSERT_EQ(form.Hotarus[0].IsHotaruOnKaitoran, c.inRow);
        form.Hotarus[0].RectHotaru->setPosition(c.x, c.y);
        bool canClose = false;
        form.FormCloseQuery(canClose);
        const TDataRec rec = DataRecCodec::decode(readBytes(recordPath(fs)));
        EXPECT_EQ(rec.HotaruX[0], c.wantX);
        EXPECT_EQ(rec.HotaruY[0], c.wantY);
        // The sprite itself stays where it is.
        EXPECT_EQ(form.Hotarus[0].RectHotaru->positionX(), c.x);
        EXPECT_EQ(form.Hotarus[0].RectHotaru->positionY(), c.y);
    }
}

TEST(Saving, AClearedGameKeepsTheWindowTickingAndTheNextWindowShowsItsHighScoreWithoutAnOffer) {
    FakeServices fs;
    useRealRandom(fs, 18);
    {
        TForm1 form(fs.services, fs.playerFolder);
        pose(fs, form, 4);
        form.Play->Game.SeikaiCount = 29;
        form.Play->Game.Score = 2990;
        answerRight(form);
        ASSERT_TRUE(form.Play->Game.GameClear);
        EXPECT_TRUE(form.Timer1->isActive()); // a clear saves without closing
        EXPECT_TRUE(form.close());
    }
    fs.dialogs.answer = true;
    TForm1 next(fs.services, fs.playerFolder);
    EXPECT_EQ(next.LblHighScore->text(), QStringLiteral("HIGHSCORE:3000"));
    endTitle(fs, next);
    EXPECT_TRUE(fs.dialogs.questions.isEmpty());
    EXPECT_TRUE(next.Play->Title);
}

TEST(Saving, ClosingTheWindowOverSaveFilesThatAreLinksKeepsThemLinksAndLeavesNothingElse) {
    FakeServices fs;
    useRealRandom(fs, 23);
    const QString data = fs.folders.dataFolder();
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/synced")));
    // The record's target exists; the settings file's does not yet.
    writeBytes(data + QStringLiteral("/synced/record1.dat"), "old");
    for (const char* name : {"record1.dat", "Settei.ini"}) {
        const QByteArray target = QByteArray("synced/") + name;
        ASSERT_EQ(symlink(target.constData(),
                          QFile::encodeName(data + u'/' + QString::fromLatin1(name)).constData()),
                  0);
    }
    TForm1 form(fs.services, fs.playerFolder);
    pose(fs, form, 3);
    click(form, 0);
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(fs.dialogs.messages.isEmpty());
    for (const char* name : {"record1.dat", "Settei.ini"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(QFileInfo(data + u'/' + QString::fromLatin1(name)).isSymLink());
    }
    EXPECT_EQ(readBytes(data + QStringLiteral("/synced/record1.dat")).size(), 2032);
    // The two links and the history's name for the game, no leftovers.
    const QStringList files = QDir(data).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(QSet<QString>(files.begin(), files.end()),
              QSet<QString>({QStringLiteral("Settei.ini"), QStringLiteral("record1.dat"),
                             QStringLiteral("record1.history")}));
}
