#include "app/form1.h"
#include "fakes.h"
#include "platform/face_button.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/shape_controls.h"
#include "platform/window_centring.h"
#include "platform/stage_view.h"
#include "platform/tick_box.h"
#include "players/player_button.h"
#include "save/data_rec.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray recordWith(int32_t highScore, bool isSound) {
    TDataRec rec;
    rec.HighScore = highScore;
    rec.IsSound = isSound;
    return DataRecCodec::encode(rec);
}

} // namespace

TEST(StartUp, FirstStartCreatesTheDataFolderUnderANonAsciiDocumentsFolder) {
    FakeServices fs;
    ASSERT_FALSE(QFileInfo(fs.folders.dataFolder()).exists());
    TForm1 form(fs.services, fs.playerFolder);
    EXPECT_TRUE(QFileInfo(fs.folders.dataFolder()).isDir());
    EXPECT_EQ(form.playerFolder.path(), fs.folders.dataFolder());
    EXPECT_TRUE(form.Folda.endsWith(u'/'));
    EXPECT_EQ(form.Folda, fs.folders.program);
    EXPECT_TRUE(fs.dialogs.messages.isEmpty());
    EXPECT_EQ(form.Play->Game.HighScore, 2000);
    EXPECT_EQ(form.LblHighScore->text(), QStringLiteral("HIGHSCORE:2000"));
    EXPECT_TRUE(form.CheckBoxSound->isChecked());
}

TEST(StartUp, SetsTheTitleScreenState) {
    FakeServices fs;
    fs.clock.now = 123456;
    TForm1 form(fs.services, fs.playerFolder);
    EXPECT_TRUE(form.Play->Title);
    EXPECT_EQ(form.Play->TitleStartTime, 123456u);
    EXPECT_EQ(form.Play->Round.ShutudaiBun, QStringLiteral("ひらりもじたま"));
    EXPECT_EQ(form.Play->Round.ShutudaiMojiCount, 7);
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 500);
    for (QWidget* b : {static_cast<QWidget*>(form.BtnShutudai), static_cast<QWidget*>(form.BtnHint),
                       static_cast<QWidget*>(form.BtnUndo), static_cast<QWidget*>(form.BtnTuikaMondai)}) {
        EXPECT_FALSE(b->isEnabled());
    }
    EXPECT_FALSE(form.LblMsg->isVisible());
    EXPECT_FALSE(form.LblSeikaiBun->isVisible());
    EXPECT_FALSE(form.RectClickZone->isVisible());
    EXPECT_TRUE(form.ImgTitle->isVisible());
    EXPECT_FLOAT_EQ(form.ImgTitle->rotationAngle(), 20);
    EXPECT_GT(form.ImgTitle->zValue(), form.RectClickZone->zValue());
    EXPECT_GT(form.ImgLogo->zValue(), form.ImgTitle->zValue());
}

TEST(StartUp, TakesHighScoreAndSoundFromTheSavedRecord) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool present;
        int32_t highScore;
        bool sound;
    };
    const QByteArray full = recordWith(3150, false);
    QByteArray randomRecord = recordWith(0, true);
    std::mt19937 engine(7);
    for (char& b : randomRecord) b = static_cast<char>(engine());
    randomRecord[2012 + 3] = static_cast<char>(0xCC); // a negative high score: "-867536957" or so
    const Case cases[] = {
        {"saved 3150, sound off", full, true, 3150, false},
        {"saved 3150, sound on", recordWith(3150, true), true, 3150, true},
        // A short record fills the front and leaves zeros: high score 0, sound off.
        {"short record", full.left(100), true, 0, false},
        {"ends inside the sound byte", recordWith(2500, true).left(2025), true, 2500, false},
        {"empty record", QByteArray(), true, 0, false},
        {"long record", full + QByteArray(500, '\x7f'), true, 3150, false},
        {"no record", QByteArray(), false, 2000, true},
        // No game can make a high score below 0 or above the counter's four digits.
        {"saved 9999", recordWith(9999, true), true, 9999, true},
        {"saved -5", recordWith(-5, false), true, 2000, false},
        {"saved 10000", recordWith(10000, true), true, 2000, true},
        {"random bytes", randomRecord, true, 2000, randomRecord[2025] != 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServices fs;
        if (c.present) writeFile(fs.folders.dataFolder() + QStringLiteral("/record1.dat"), c.bytes);
        TForm1 form(fs.services, fs.playerFolder);
        EXPECT_EQ(form.Play->Game.HighScore, c.highScore);
        EXPECT_EQ(form.LblHighScore->text(), QStringLiteral("HIGHSCORE:") + ZeroPad(c.highScore, 4));
        EXPECT_EQ(form.CheckBoxSound->isChecked(), c.sound);
    }
}

TEST(StartUp, TreatsARecordThatCannotBeReadAsAbsent) {
    FakeServices fs;
    const QString path = fs.folders.dataFolder() + QStringLiteral("/record1.dat");
    // A folder in the record's place exists but cannot be read as a file.
    QDir().mkpath(path);
    TForm1 form(fs.services, fs.playerFolder);
    EXPECT_EQ(form.Play->Game.HighScore, 2000);
    EXPECT_EQ(form.LblHighScore->text(), QStringLiteral("HIGHSCORE:2000"));
    EXPECT_TRUE(form.CheckBoxSound->isChecked());
    EXPECT_EQ(form.Play->DataRec, TDataRec{});
}

TEST(StartUp, RemovesTheTemporaryFilesThatAKilledSaveLeftBehind) {
    FakeServices fs;
    const QString data = fs.folders.dataFolder();
    const QByteArray record = recordWith(3150, false);
    writeFile(data + QStringLiteral("/record1.dat"), record);
    const char* old[] = {"record1.dat.yqswWa", "Settei.ini.JnPhcP", "NewTuikamondai.txt.QbrTxe"};
    const char* kept[] = {"record1.dat.NowWrt", "record1.dat.backup", "notes.txt.yqswWa"};
    const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-90);
    for (const char* name : old) {
        QFile f(data + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.write(record) == record.size() && f.flush());
        ASSERT_TRUE(f.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    for (const char* name : kept) {
        QFile f(data + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.write(record) == record.size() && f.flush());
        // The first is being written now by another run; the others are no leftovers at all.
        if (name != kept[0]) {
            ASSERT_TRUE(f.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
    }
    TForm1 form(fs.services, fs.playerFolder);
    for (const char* name : old) EXPECT_FALSE(QFileInfo::exists(data + u'/' + QString::fromLatin1(name))) << name;
    for (const char* name : kept) EXPECT_TRUE(QFileInfo::exists(data + u'/' + QString::fromLatin1(name))) << name;
    QFile f(data + QStringLiteral("/record1.dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), record);
    EXPECT_EQ(form.Play->Game.HighScore, 3150);
}

TEST(MainWindow, IsCentredOnTheScreenFrameAndAll) {
    struct Case {
        const char* name;
        QRect available;
        QMargins frame;
        QPoint frameAt;
    };
    const Case cases[] = {
        // Without a window manager the frame is the window itself.
        {"no frame", QRect(0, 0, 1024, 768), QMargins(), QPoint(134, 84)},
        // A 30-pixel title bar and 1-pixel borders: the frame moves up by half the title bar.
        {"a title bar", QRect(0, 0, 1024, 768), QMargins(1, 30, 1, 1), QPoint(133, 68)},
        {"a panel above, a second screen", QRect(1920, 32, 1920, 1048), QMargins(4, 24, 4, 4),
         QPoint(1920 + 578, 32 + 210)},
        {"a screen smaller than the window", QRect(0, 0, 640, 480), QMargins(0, 20, 0, 0), QPoint(-57, -70)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = WindowCentring::framePosition(c.available, QSize(755, 600), c.frame);
        EXPECT_EQ(at, c.frameAt);
        // The frame's middle is the middle of the screen's free area, to within half a pixel.
        const QRect frame(at, QSize(755 + c.frame.left() + c.frame.right(), 600 + c.frame.top() + c.frame.bottom()));
        EXPECT_LE(std::abs(2 * frame.x() + frame.width() - (2 * c.available.x() + c.available.width())), 1);
        EXPECT_LE(std::abs(2 * frame.y() + frame.height() - (2 * c.available.y() + c.available.height())), 1);
    }
}

TEST(MainWindow, HasTheDesignedFixedSizeCaptionAndBar) {
    FakeServices fs;
    TForm1 form(fs.services, fs.playerFolder);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ひらり文字玉2"));
    EXPECT_EQ(form.minimumSize(), QSize(755, 600));
    EXPECT_EQ(form.maximumSize(), QSize(755, 600));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FLOAT_EQ(form.Rectangle3->positionY(), 525);
    EXPECT_FLOAT_EQ(form.Rectangle3->positionX() + form.Rectangle3->width(), 750);
    EXPECT_FLOAT_EQ(form.RectClickZone->strokeThickness(), 5);
    EXPECT_EQ(form.RectClickZone->strokeStyle(), Qt::DashLine);
    // Right-hand counters line up on their right edges inside the window.
    for (LabelControl* l : {form.LblHintCount, form.LblScore, form.LblHighScore}) {
        const float right = form.Rectangle1->positionX() + l->positionX() + l->width();
        EXPECT_GE(right, 746);
        EXPECT_LE(right, 748);
    }
    EXPECT_EQ(form.LblMsg->glow()->glowColor(), QColor(Qt::black));
    EXPECT_EQ(form.LblScore->glow()->glowColor(), QColor(0xFF, 0xD7, 0x00));
}

TEST(MainWindow, TabWalksTheBarFromHintToSoundToTheCollectionAndRoundAgain) {
    FakeServices fs;
    TForm1 form(fs.services, fs.playerFolder);
    for (QWidget* b : {static_cast<QWidget*>(form.BtnShutudai), static_cast<QWidget*>(form.BtnHint),
                       static_cast<QWidget*>(form.BtnUndo), static_cast<QWidget*>(form.BtnTuikaMondai)})
        b->setEnabled(true);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The keys reach the scene through the view, which hands them to the embedded widget.
    form.View->setFocus();
    form.BtnHint->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(form.BtnHint->hasFocus());
    form.BtnZukan->setEnabled(true);
    // Round the bar, to 図鑑, せってい and the player's button, and round again from the start.
    const std::vector<QWidget*> order{form.BtnUndo,  form.BtnShutudai, form.BtnTuikaMondai, form.CheckBoxSound,
                                      form.BtnZukan, form.BtnSettei,   form.BtnPlayer,      form.BtnHint,
                                      form.BtnUndo};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(next->hasFocus()) << next->accessibleName().toStdString();
    }
}

TEST(MainWindow, TheSoundBoxShowsARealBoxTickedOrEmpty) {
    FakeServices fs;
    TForm1 form(fs.services, fs.playerFolder);
    auto* box = qobject_cast<TickBox*>(form.CheckBoxSound);
    ASSERT_NE(box, nullptr);
    const auto inkIn = [&](bool ticked, auto isInk) {
        box->setChecked(ticked);
        const QImage shot = box->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        const QRect r(box->boxRect().topLeft() * ratio, box->boxRect().size() * ratio);
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += isInk(shot.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    const auto dark = [](QColor c) { return c.lightness() < 80; };
    const auto green = [](QColor c) { return c.green() > c.red() + 40 && c.green() > c.blue() + 40; };
    EXPECT_GT(inkIn(false, dark), 20) << "an empty box still has its frame";
    EXPECT_EQ(inkIn(false, green), 0);
    EXPECT_GT(inkIn(true, green), 10) << "a tick when ticked";
    EXPECT_EQ(box->text(), QStringLiteral("サウンド"));
}
