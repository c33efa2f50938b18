// The settings window: each control tells its change at once, Escape closes it, the volumes
// follow the game's sound box; its launcher keeps each change in the player's file.
#include "fakes.h"
#include "save/play_settings_file.h"
#include "settings/settings_launcher.h"
#include "settings/settings_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A click on a choice's box, where it takes a press (not the empty end of a wide row).
void press(QAbstractButton* choice) {
    QTest::mouseClick(choice, Qt::LeftButton, Qt::NoModifier, QPoint(8, choice->height() / 2));
}

std::vector<PlaySettings> changes(const QSignalSpy& spy) {
    std::vector<PlaySettings> out;
    for (const QList<QVariant>& args : spy)
        out.push_back(args.at(0).value<PlaySettings>());
    return out;
}

} // namespace

TEST(SettingsWindow, EachControlTellsTheWholeChangedSettingAtOnce) {
    QCheckBox sound;
    sound.setChecked(true);
    SettingsWindow w(&sound);
    const PlaySettings start{Pace::Slow, false, 70, 40};
    w.setSettings(start);
    const auto with = [&](const std::function<void(PlaySettings&)>& edit) {
        PlaySettings s = start;
        edit(s);
        return s;
    };
    const struct {
        const char* what;
        std::function<void()> act;
        PlaySettings expected;
    } cases[] = {
        {"ふつう", [&] { press(w.paceButton(Pace::Normal)); },
         with([](PlaySettings& s) { s.pace = Pace::Normal; })},
        {"とてもゆっくり", [&] { press(w.paceButton(Pace::Slower)); },
         with([](PlaySettings& s) { s.pace = Pace::Slower; })},
        {"じかんなし", [&] { press(w.paceButton(Pace::Untimed)); },
         with([](PlaySettings& s) { s.pace = Pace::Untimed; })},
        {"ほたるを とめる", [&] { press(w.stillBox()); },
         with([](PlaySettings& s) { s.stillFireflies = true; })},
        {"こえ", [&] { w.speechSlider()->setValue(25); }, with([](PlaySettings& s) { s.speechVolume = 25; })},
        {"こうかおん to silence",
         [&] {
             w.effectsSlider()->setFocus();
             QTest::keyClick(w.effectsSlider(), Qt::Key_Home);
         },
         with([](PlaySettings& s) { s.effectsVolume = 0; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.setSettings(start);
        QSignalSpy spy(&w, &SettingsWindow::settingsChanged);
        c.act();
        ASSERT_EQ(spy.size(), 1);
        EXPECT_EQ(changes(spy).front(), c.expected);
        EXPECT_EQ(w.settings(), c.expected);
    }
}

TEST(SettingsWindow, ShowingSettingsIsNoChangeAndShowsEachOfThem) {
    QCheckBox sound;
    SettingsWindow w(&sound);
    QSignalSpy spy(&w, &SettingsWindow::settingsChanged);
    w.setSettings({Pace::Untimed, true, 30, 0});
    EXPECT_EQ(spy.size(), 0);
    EXPECT_TRUE(w.paceButton(Pace::Untimed)->isChecked());
    EXPECT_FALSE(w.paceButton(Pace::Normal)->isChecked());
    EXPECT_TRUE(w.stillBox()->isChecked());
    EXPECT_EQ(w.speechSlider()->value(), 30);
    EXPECT_EQ(w.effectsSlider()->value(), 0);
    // The number beside each slider.
    const auto shownNumbers = [&] {
        QStringList n;
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->text() == QStringLiteral("30") || l->text() == QStringLiteral("0")) n << l->text();
        n.sort();
        return n;
    };
    EXPECT_EQ(shownNumbers(), (QStringList{QStringLiteral("0"), QStringLiteral("30")}));
}

TEST(SettingsWindow, EscapeAndTheCloseButtonCloseIt) {
    QCheckBox sound;
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "とじる");
        SettingsWindow w(&sound);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        if (byEscape)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            QTest::mouseClick(w.closeButton(), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST(SettingsWindow, TheVolumesShowButCannotBeMovedWhileTheSoundBoxIsOff) {
    QCheckBox sound;
    sound.setChecked(false);
    SettingsWindow w(&sound);
    w.setSettings({Pace::Normal, false, 60, 80});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const auto expectMovable = [&](bool movable) {
        for (QSlider* s : {w.speechSlider(), w.effectsSlider()}) {
            EXPECT_EQ(s->isEnabled(), movable);
            EXPECT_TRUE(s->isVisible());
        }
    };
    expectMovable(false);
    EXPECT_EQ(w.speechSlider()->value(), 60);
    QSignalSpy spy(&w, &SettingsWindow::settingsChanged);
    QTest::keyClick(w.speechSlider(), Qt::Key_End);
    EXPECT_EQ(spy.size(), 0);
    // The rest of the window is not held up by the box.
    EXPECT_TRUE(w.paceButton(Pace::Slow)->isEnabled());
    sound.setChecked(true);
    expectMovable(true);
    sound.setChecked(false);
    expectMovable(false);
}

// ---- the launcher ----

TEST(SettingsButton, AChoiceThatCannotBeWrittenStillCountsAndTheWindowSaysSoWithoutABox) {
    QTemporaryDir dir;
    // A folder that is not there: the file cannot be written.
    const QString path = dir.filePath(QStringLiteral("gone/Settei.ini"));
    QPushButton button;
    QCheckBox sound;
    sound.setChecked(true);
    RecordingSpeech speech;
    RecordingSounds sounds;
    SettingsLauncher launcher(&button, &sound, path, PlaySettings{}, speech, sounds, nullptr);
    QSignalSpy told(&launcher, &SettingsLauncher::settingsChanged);
    button.click();
    SettingsWindow* w = launcher.window();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->saveFailedLine()->isVisibleTo(w));
    w->effectsSlider()->setValue(20);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(launcher.settings().effectsVolume, 20);
    EXPECT_EQ(sounds.volume, 20);
    EXPECT_TRUE(w->saveFailedLine()->isVisibleTo(w));
    EXPECT_FALSE(QFileInfo::exists(path));
    // Once the folder is back, the next change is kept and the line goes.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("gone"))));
    w->effectsSlider()->setValue(30);
    EXPECT_FALSE(w->saveFailedLine()->isVisibleTo(w));
    EXPECT_EQ(PlaySettingsFile(path).load().effectsVolume, 30);
    w->reject();
}
