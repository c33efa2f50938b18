// The game keeps going, says the right thing and loses nothing when the machine misbehaves.
#include "app/form1.h"
#include "fakes.h"
#include "platform/cp932.h"
#include "platform/face_button.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/stage_view.h"
#include "odd_files.h"
#include "save_helpers.h"
#include "watchdog.h"

#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The folder chain is made first because QFile creates a file but not its folders. The ASSERT
// leaves this helper alone: the calling test runs on after a failed open, with the failure
// recorded.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(Faults, ADataFolderThatCannotBeCreatedStillPlaysAndReportsEachFailedSave) {
    FakeServices fs;
    // A plain file where the maker's folder should be: the data folder can never exist.
    writeBytes(fs.folders.documents + QStringLiteral("/夜長ラボ"), "not a folder");
    TForm1 form(fs.services, fs.playerFolder);
    // The failed folder is not reported at the start. The two messages expected further down come
    // from saving.
    EXPECT_TRUE(fs.dialogs.messages.isEmpty());
    EXPECT_FALSE(QFileInfo(form.playerFolder.path()).exists());
    // The title lasts about seven seconds on the fake clock, so one jump and one hand-made tick
    // are enough to make the question button usable.
    fs.clock.now += 7000;
    form.Timer1Timer();
    form.BtnShutudai->click();
    EXPECT_TRUE(form.Play->Round.Kaitochu);
    // Starts as false so that the true checked afterwards must have been set by the handler: a
    // failed save does not hold the window open.
    bool canClose = false;
    form.FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    // The list is compared whole, so the order counts as well: the game record fails first, then
    // the settings, and neither failure stops the other save from being tried.
    EXPECT_EQ(fs.dialogs.messages,
              (QStringList{QStringLiteral("ゲームを保存できませんでした。"), QStringLiteral("保存できませんでした。")}));
    // Reads the blocking file back to show that saving neither replaced nor rewrote something that
    // was in the way.
    QFile blocker(fs.folders.documents + QStringLiteral("/夜長ラボ"));
    ASSERT_TRUE(blocker.open(QIODevice::ReadOnly));
    EXPECT_EQ(blocker.readAll(), QByteArray("not a folder"));
}

TEST(Faults, AMissingPictureLeavesTheCurrentOneAndTheGameGoesOn) {
    FakeServices fs;
    // The test deletes pictures, so it works on its own copy of the built data.
    fs.folders.copyBuiltData();
    TForm1 form(fs.services, fs.playerFolder);
    const char* banners[] = {"seikai.png", "renzokuseikai.png", "fuseikai.png", "10toppa.png", "20toppa.png",
                             "GameClear.png", "newrecord.png", "GameOver.png", "Bonus.png"};
    for (const char* name : banners) {
        SCOPED_TRACE(name);
        const QString n = QString::fromLatin1(name);
        form.ShowEventPicture(n, 0, 0xFFFFD700);
        const QImage shown = form.ImgTitle->picture();
        EXPECT_FALSE(shown.isNull());
        ASSERT_TRUE(QFile::remove(form.PicturePath(n)));
        form.ImgTitle->setVisible(false);
        // Another picture goes in between, so that a leftover of the deleted one can be told from
        // the picture that was current. For seikai.png, which is itself deleted at that moment,
        // fuseikai.png takes this part.
        form.ShowEventPicture(QStringLiteral("seikai.png") == n ? QStringLiteral("fuseikai.png") : QStringLiteral("seikai.png"), 0,
                              0xFFFFD700);
        const QImage other = form.ImgTitle->picture();
        // The angle differs from the 0 used before, which shows that the rotation is still applied
        // when the picture cannot be loaded.
        form.ShowEventPicture(n, 20, 0xFF006400);
        EXPECT_EQ(form.ImgTitle->picture(), other); // unchanged
        EXPECT_TRUE(form.ImgTitle->isVisible());
        EXPECT_FLOAT_EQ(form.ImgTitle->rotationAngle(), 20);
        // Put back because later rounds show seikai.png in between: without this the second banner
        // would already find it gone.
        QFile::copy(QStringLiteral(HIRARI_BUILD_DIR "/Data/") + n, form.PicturePath(n));
    }
    // The backgrounds need no putting back, since no round loads a picture that an earlier round
    // deleted.
    for (const char* name : {"Haikei0.jpg", "Haikei1.jpg", "Haikei2.jpg"}) {
        SCOPED_TRACE(name);
        const QString n = QString::fromLatin1(name);
        const QImage before = form.View->backgroundPicture();
        ASSERT_TRUE(QFile::remove(form.PicturePath(n)));
        form.LoadHaikei(n);
        EXPECT_EQ(form.View->backgroundPicture(), before);
    }
}

TEST(Faults, APlayersFileOfAHundredThousandLinesLoadsAndPlays) {
    FakeServices fs;
    QByteArray file;
    for (int i = 1; i <= 14; ++i) file += "#\r\n";
    for (int i = 15; i <= 100000; i += 2) {
        file += Cp932::encode(QStringLiteral("言葉%1").arg(i)) + "\r\n";
        file += Cp932::encode(QStringLiteral("ことば")) + "\r\n";
    }
    writeBytes(fs.folders.dataFolder() + QStringLiteral("/NewTuikamondai.txt"), file);
    TForm1 form(fs.services, fs.playerFolder);
    EXPECT_EQ(form.Catalogue.TuikaJukugos, 49993);
    EXPECT_EQ(form.Catalogue.SpeakMoji.size(), QuestionCatalogue::BuiltinSlots + 49993);
    EXPECT_EQ(fs.dialogs.messages, QStringList{QStringLiteral("49993個の追加問題を読み込みました。")});
    // Set after the form is built, so it governs the draw for the question. The highest value of
    // the range picks the question at the far end of the list.
    fs.random.fallback = [](int n) { return n - 1; }; // the last additional question
    fs.clock.now += 7000;
    form.Timer1Timer();
    form.BtnShutudai->click();
    // Additional questions are numbered on from the built-in ones, starting at 1, so the last has
    // the built-in count plus 49993.
    EXPECT_EQ(form.Play->Round.MondaiNo, BuiltinProverbCount + 49993);
    EXPECT_EQ(form.Play->Round.ShutudaiBun, QStringLiteral("ことば"));
}

TEST(Faults, APipeOrADeviceInPlaceOfADataFileNeitherBlocksTheStartNorIsRead) {
    const QString Unreadable = QStringLiteral("ファイルを読み込めませんでした。");
    const QString Offer = QStringLiteral("前回の続きからゲームを始めますか？");
    const QString files[] = {QStringLiteral("record1.dat"), QStringLiteral("NewTuikamondai.txt"),
                             QStringLiteral("Settei.ini")};
    for (const QString& name : files) {
        // Three files in four disguises make twelve starts, each with its own folders and
        // services, so nothing carries over from one case to the next.
        for (Kind kind : {Kind::Fifo, Kind::LinkToZero, Kind::LinkToFolder, Kind::DanglingLink}) {
            SCOPED_TRACE(name.toStdString() + " as " + kindName(kind));
            FakeServices fs;
            // A saved game with two letters in the row, high score 3150 and sound off.
            TDataRec rec = SaveHelpers::freshRecord(1, 7);
            SaveHelpers::putInRow(rec, {0, 1});
            rec.HighScore = 3150;
            rec.IsSound = false;
            SaveHelpers::saveFiles(fs, rec, SaveHelpers::iniBytes(QStringLiteral("おに")));
            SaveHelpers::writeBytes(SaveHelpers::tuikaPath(fs),
                                    SaveHelpers::tuikaBytes({{QStringLiteral("鬼に金棒"), QStringLiteral("おに")}}));
            const QString path = fs.folders.dataFolder() + u'/' + name;
            // The good file is written and then removed, so the other two files stay valid and a
            // difference in the outcome comes from this one alone.
            ASSERT_TRUE(QFile::remove(path));
            make(kind, path);
            const mode_t before = kindAt(path);
            // Answers yes to the offer to continue, so the restore is really attempted wherever
            // the offer appears.
            fs.dialogs.answer = true;

            std::unique_ptr<TForm1> form;
            {
                // Opening a pipe for reading can wait forever for a writer. The watchdog covers
                // just the start and the title; the form is declared outside the block because the
                // checks still need it.
                const Watchdog watchdog("starting beside a pipe or a device");
                form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
                SaveHelpers::endTitle(fs, *form);
            }
            const bool record = name == files[0], questions = name == files[1], settings = name == files[2];
            // An unreadable record falls back to the defaults, a high score of 2000 and sound on.
            // In the other cases the saved 3150 and the sound switched off come through.
            EXPECT_EQ(form->Play->Game.HighScore, record ? 2000 : 3150);
            EXPECT_EQ(form->CheckBoxSound->isChecked(), record);
            // A player's file that is there but no file is reported; one that leads nowhere is absent.
            const QStringList loaded{QStringLiteral("%1個の追加問題を読み込みました。").arg(questions ? 0 : 1)};
            EXPECT_EQ(fs.dialogs.messages,
                      questions ? (kind == Kind::DanglingLink ? QStringList() : QStringList{Unreadable}) : loaded);
            EXPECT_EQ(form->Catalogue.TuikaJukugos, questions ? 0 : 1);
            // The offer depends on the record alone: without it there is no game to continue,
            // while missing questions or settings do not hold the offer back.
            EXPECT_EQ(fs.dialogs.questions, record ? QStringList() : QStringList{Offer});
            // Without its settings the row cannot be restored: the restore is abandoned.
            EXPECT_EQ(form->Play->Title, record || settings);
            EXPECT_EQ(kindAt(path), before);
        }
    }
}

TEST(Faults, SavingNeverReplacesAPipeInPlaceOfASaveFile) {
    // A pipe in the data folder, and a link to one: the other file is still saved.
    const QString RecordFailed = QStringLiteral("ゲームを保存できませんでした。");
    const QString SettingsFailed = QStringLiteral("保存できませんでした。");
    for (const QString& name : {QStringLiteral("record1.dat"), QStringLiteral("Settei.ini")}) {
        for (Kind kind : {Kind::Fifo, Kind::LinkToFolder}) {
            SCOPED_TRACE(name.toStdString() + " as " + kindName(kind));
            FakeServices fs;
            SaveHelpers::useRealRandom(fs, 5);
            const QString path = fs.folders.dataFolder() + u'/' + name;
            // The obstacle is in place before the form is built, so both the start and the save
            // meet it.
            make(kind, path);
            const mode_t before = kindAt(path);
            TForm1 form(fs.services, fs.playerFolder);
            SaveHelpers::pose(fs, form, 3);
            {
                const Watchdog watchdog("saving beside a pipe");
                EXPECT_TRUE(form.close());
            }
            const bool record = name == QStringLiteral("record1.dat");
            // Exactly one message, and it tells which of the two files failed, because the record
            // and the settings have different wording.
            EXPECT_EQ(fs.dialogs.messages, QStringList{record ? RecordFailed : SettingsFailed});
            // The kind is compared with the one noted before the start: a save that replaced the
            // obstacle with a regular file would change it.
            EXPECT_EQ(kindAt(path), before);
            const QString other = record ? SaveHelpers::iniPath(fs) : SaveHelpers::recordPath(fs);
            EXPECT_FALSE(SaveHelpers::readBytes(other).isEmpty());
        }
    }
}
