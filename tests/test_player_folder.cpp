// The player's folder is found once, at start, and handed on: the window, the lock, the saving,
// the history, the editor and the collection keep their files in the folder they are handed.
#include "app/form1.h"
#include "collection/collection_launcher.h"
#include "collection/collection_window.h"
#include "editor/form2.h"
#include "fakes.h"
#include "history/history_store.h"
#include "instance/one_game_per_folder.h"
#include "platform/cp932.h"
#include "platform/face_button.h"
#include "platform/player_folder.h"
#include "save/data_rec.h"
#include "save/ini_file.h"
#include "save/save_pair.h"
#include "save_helpers.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>

using namespace SaveHelpers;

namespace {

// Everything in a folder and below it, hidden files too, as paths relative to it.
QStringList everythingIn(const QString& folder) {
    QStringList found;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << root.relativeFilePath(it.next());
    found.sort();
    return found;
}

// How a start in a process of its own (tests/instance_helper.cpp) claims the folder.
std::string claimInAnotherProcess(const QString& folder) {
    QProcess helper;
    helper.start(QStringLiteral(HIRARI_INSTANCE_HELPER), {folder});
    const auto nextLine = [&helper] {
        // Waiting runs this process's events, so that its game can take the request to come forward.
        if (!QTest::qWaitFor([&helper] { return helper.canReadLine(); }, 30'000)) return std::string("silent");
        return helper.readLine().trimmed().toStdString();
    };
    if (!helper.waitForStarted(10'000) || nextLine() != "ready") return "not started";
    helper.write("go\n");
    const std::string start = nextLine();
    helper.closeWriteChannel();
    if (!helper.waitForFinished(10'000)) helper.kill();
    return start;
}

// A folder that is not under the documents folder, as another player's would be.
PlayerFolder elsewhere(const FakeServices& fs) {
    return PlayerFolder(fs.folders.root.path() + QStringLiteral("/別の場所/プレイヤー 2"));
}

} // namespace

TEST(PlayerFolder, IsTheGamesFolderInTheDocumentsFolder) {
    EXPECT_EQ(PlayerFolder::inDocuments(QStringLiteral("/home/ゆき/Documents")).path(),
              QStringLiteral("/home/ゆき/Documents/夜長ラボ/ひらり文字玉2Data"));
    EXPECT_EQ(PlayerFolder(QStringLiteral("/a/b")).file(QStringLiteral("record1.dat")),
              QStringLiteral("/a/b/record1.dat"));
}

TEST(PlayerFolder, EveryFileTheGameWritesLandsInTheFolderItIsHandedAndNoneInTheDocumentsFolder) {
    FakeServices fs;
    fs.playerFolder = elsewhere(fs);
    const QString folder = fs.playerFolder.path();
    writeBytes(fs.folders.program + QStringLiteral("Data/tuikamondai.txt"), "template\r\n");

    // As the program starts: the lock first, then the window on the same folder.
    OneGamePerFolder oneGame(folder);
    ASSERT_EQ(oneGame.claim(), OneGamePerFolder::Start::First);
    {
        TForm1 form(fs.services, fs.playerFolder);
        EXPECT_EQ(form.playerFolder.path().toStdString(), folder.toStdString());
        endTitle(fs, form);
        pose(fs, form, 1);
        pose(fs, form, 2); // a skip: an answer for the history

        // The editor writes the player's questions.
        form.BtnTuikaMondai->setEnabled(true);
        QTimer::singleShot(0, form.Form2, [&form] {
            form.Form2->Memo1->setPlainText(QStringLiteral("鬼に金棒"));
            form.Form2->BtnOK->click();
        });
        form.BtnTuikaMondai->click();

        // The collection keeps its furigana setting in the settings file.
        form.Collection->open();
        ASSERT_NE(form.Collection->window(), nullptr);
        form.Collection->window()->furiganaBox()->setChecked(false);
        form.Collection->window()->close();

        EXPECT_TRUE(form.close()); // saves
    }

    const QStringList files = everythingIn(folder);
    for (const QString& name :
         {QString::fromLatin1(OneGamePerFolder::LockName), SavePair::recordName(), SavePair::settingsName(),
          PlayerFolder::questionsName(), PlayerFolder::gameIdName(), HistoryStore::fileName()})
        EXPECT_TRUE(files.contains(name))
            << name.toStdString() << " is not in " << files.join(u' ').toStdString();
    EXPECT_EQ(readBytes(fs.playerFolder.file(PlayerFolder::questionsName())),
              Cp932::encode(QStringLiteral("鬼に金棒\r\n")));
    EXPECT_FALSE(IniFile::readFlag(fs.playerFolder.file(SavePair::settingsName()), QStringLiteral("Furigana"),
                                   QStringLiteral("Show"), true));
    EXPECT_EQ(everythingIn(fs.folders.documents).join(u' ').toStdString(), "");
    EXPECT_TRUE(fs.dialogs.messages.isEmpty()) << fs.dialogs.messages.join(u' ').toStdString();

    // The lock is the handed folder's: a second start on it, a real process, finds it held.
    EXPECT_EQ(claimInAnotherProcess(folder), "another-came-forward");
}

TEST(PlayerFolder, TheWindowReadsAndCreatesOnlyTheFolderItIsHanded) {
    struct Case {
        const char* name;
        bool handedExists;
        int32_t expectedHighScore;
    };
    const Case cases[] = {
        {"a folder missing at the start is made, with its parents", false, 2000},
        {"a folder with a record gives the window its high score", true, 4321},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServices fs;
        fs.playerFolder = elsewhere(fs);
        // The documents folder's own game, which the window must not read.
        TDataRec other;
        other.HighScore = 9000;
        writeBytes(recordPath(fs), DataRecCodec::encode(other));
        if (c.handedExists) {
            TDataRec mine;
            mine.HighScore = 4321;
            writeBytes(fs.playerFolder.file(SavePair::recordName()), DataRecCodec::encode(mine));
        }
        const QStringList documentsBefore = everythingIn(fs.folders.documents);

        TForm1 form(fs.services, fs.playerFolder);
        EXPECT_TRUE(QFileInfo(fs.playerFolder.path()).isDir());
        EXPECT_EQ(form.Play->Game.HighScore, c.expectedHighScore);
        EXPECT_EQ(everythingIn(fs.folders.documents).join(u' ').toStdString(),
                  documentsBefore.join(u' ').toStdString());
    }
}
