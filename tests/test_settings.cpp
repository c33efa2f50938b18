// The settings window: each control tells its change at once, Escape closes it, the volumes
// follow the game's sound box; through the game's button, a change is kept in the player's file
// for the next start and its volumes reach speech and the effects from the next sound on.
#include "app/form1.h"
#include "fakes.h"
#include "platform/cp932.h"
#include "platform/face_button.h"
#include "platform/stage_view.h"
#include "play/play_controller.h"
#include "save/play_settings_file.h"
#include "save/save_pair.h"
#include "save_helpers.h"
#include "settings/settings_launcher.h"
#include "settings/settings_window.h"
#include "view_shot.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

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

// The number of settings windows shown now.
int shownSettingsWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<SettingsWindow*>(w) && w->isVisible()) ++n;
    return n;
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

// ---- through the game's button ----

TEST(SettingsButton, OpensOneWindowOverTheGameBetweenQuestionsAndWhileOneIsAnswered) {
    FakeServices fs;
    TForm1 form(fs.services, fs.playerFolder);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    SaveHelpers::endTitle(fs, form);
    SaveHelpers::pose(fs, form, 1);
    ASSERT_TRUE(form.Play->answering());
    ASSERT_TRUE(form.BtnSettei->isEnabled());
    form.BtnSettei->click();
    SettingsWindow* w = form.Settei->window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), &form);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("せってい"));
    // Pressed again (by the keyboard, say): still the one window.
    form.Settei->open();
    EXPECT_EQ(form.Settei->window(), w);
    EXPECT_EQ(shownSettingsWindows(), 1);
    // Chosen while answering: the play has it for the next question.
    press(w->paceButton(Pace::Untimed));
    EXPECT_EQ(form.Play->Settings.pace, Pace::Untimed);
    // Meanwhile the question rests: its time stands still while the child reads and chooses.
    EXPECT_TRUE(form.Play->paused());
    const int32_t left = form.Play->Round.timeLeft(fs.clock.now);
    fs.clock.now += 60000;
    form.Play->Tick();
    EXPECT_TRUE(form.Play->Round.Kaitochu);
    w->reject();
    EXPECT_FALSE(form.Play->paused());
    EXPECT_TRUE(form.Play->answering());
    EXPECT_EQ(form.Play->Round.timeLeft(fs.clock.now), left);
    EXPECT_TRUE(form.BtnSettei->isEnabled());

    // A rest the child took before stays when the window goes.
    form.Play->pause();
    form.BtnSettei->click();
    w->reject();
    EXPECT_TRUE(form.Play->paused());
}

TEST(SettingsButton, AChoiceIsKeptForTheNextStart) {
    FakeServices fs;
    QDir().mkpath(fs.folders.dataFolder());
    const PlaySettings chosen{Pace::Slower, true, 35, 55};
    {
        TForm1 form(fs.services, fs.playerFolder);
        EXPECT_EQ(form.Play->Settings, PlaySettings{}) << "no file yet: the game of today";
        form.Settei->open();
        SettingsWindow* w = form.Settei->window();
        press(w->paceButton(Pace::Slower));
        press(w->stillBox());
        w->speechSlider()->setValue(35);
        w->effectsSlider()->setValue(55);
        w->reject();
        // Kept as it was chosen, before any save of the game.
        EXPECT_EQ(PlaySettingsFile(fs.playerFolder.file(SavePair::settingsName())).load(), chosen);
        form.close();
    }
    TForm1 again(fs.services, fs.playerFolder);
    EXPECT_EQ(again.Play->Settings, chosen);
    EXPECT_EQ(fs.speech.volume, 35);
    EXPECT_EQ(fs.sounds.volume, 55);
    again.Settei->open();
    SettingsWindow* w = again.Settei->window();
    EXPECT_TRUE(w->paceButton(Pace::Slower)->isChecked());
    EXPECT_TRUE(w->stillBox()->isChecked());
    EXPECT_EQ(w->speechSlider()->value(), 35);
    EXPECT_EQ(w->effectsSlider()->value(), 55);
}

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

TEST(SettingsButton, TheVolumesReachSpeechAndEffectsFromTheNextSoundOn) {
    FakeServices fs;
    QDir().mkpath(fs.folders.dataFolder());
    SaveHelpers::writeBytes(SaveHelpers::iniPath(fs), QByteArray("[Volume]\r\nSpeech=40\r\nEffects=10\r\n"));
    TForm1 form(fs.services, fs.playerFolder);
    form.Catalogue.SpeakMoji = {QByteArray(), Cp932::encode(QStringLiteral("おに'に/かなぼう"))};
    form.Play->Round.MondaiNo = 1;
    // From the file, before the first sound.
    form.PlayEffect(SoundEffect::Click);
    form.SpeakMondai();
    form.Settei->open();
    form.Settei->window()->speechSlider()->setValue(90);
    form.Settei->window()->effectsSlider()->setValue(0);
    form.PlayEffect(SoundEffect::Seikai);
    form.SpeakMondai();
    EXPECT_EQ(fs.sounds.playedVolumes, (std::vector<int>{10, 0}));
    EXPECT_EQ(fs.speech.spokenVolumes, (std::vector<int>{40, 90}));
    // The sound box is still the one switch: off, nothing is heard whatever the volumes.
    form.CheckBoxSound->setChecked(false);
    EXPECT_FALSE(form.Settei->window()->speechSlider()->isEnabled());
    form.PlayEffect(SoundEffect::Click);
    form.SpeakMondai();
    EXPECT_EQ(fs.sounds.playedVolumes.size(), 2u);
    EXPECT_EQ(fs.speech.spokenVolumes.size(), 2u);
    form.Settei->window()->reject();
}

// Also run at display scales 1.5 and 2 on a screen of 1600 × 1200 (tests/CMakeLists.txt). The
// window and the game with its button are left in build/shots for looking at.
TEST(AtEveryScale, TheSettingsWindowFitsOverTheGameWithEveryTextWhole) {
    FakeServices fs;
    fs.folders.copyBuiltData();
    QDir().mkpath(fs.folders.dataFolder());
    TForm1 form(fs.services, fs.playerFolder);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.CheckBoxSound->setChecked(true);
    form.Settei->open();
    SettingsWindow* w = form.Settei->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QRect screen = form.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(w->frameGeometry())) << "on the screen whole";
    EXPECT_LE(std::abs(w->frameGeometry().center().x() - form.frameGeometry().center().x()), 2);
    // No text is cut off: each control is at least as wide as its text asks.
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(w) || (!qobject_cast<QAbstractButton*>(c) && !qobject_cast<QLabel*>(c))) continue;
        if (auto* l = qobject_cast<QLabel*>(c); l && l->wordWrap()) {
            EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->text().toStdString();
            continue;
        }
        EXPECT_GE(c->width(), c->sizeHint().width()) << c->accessibleName().toStdString();
    }
    const QByteArray scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR") : "1";
    const QString shots = QStringLiteral(HIRARI_BUILD_DIR "/shots/");
    QDir().mkpath(shots);
    w->grab().save(shots + QStringLiteral("settings-%1.png").arg(QString::fromLatin1(scale)));
    viewShot(*form.View, TForm1::ClientWidth, TForm1::ClientHeight, form.devicePixelRatio())
        .save(shots + QStringLiteral("game-%1.png").arg(QString::fromLatin1(scale)));
    // Its size is kept when the volumes' note comes up.
    const QSize before = w->size();
    form.CheckBoxSound->setChecked(false);
    QTest::qWait(20); // the layout's request
    EXPECT_EQ(w->size(), before);
    w->grab().save(shots + QStringLiteral("settings-soundoff-%1.png").arg(QString::fromLatin1(scale)));
    w->reject();
}
