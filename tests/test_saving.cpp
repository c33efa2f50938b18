#include "app/form1.h"
#include "fakes.h"
#include "platform/float_animation.h"
#include "platform/label_control.h"
#include "platform/shape_controls.h"
#include "save/data_rec.h"
#include "save/ini_file.h"
#include "save_helpers.h"

#include <QCheckBox>
#include <QDir>
#include <QSet>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace SaveHelpers;

namespace {

const QString RecordFailed = QStringLiteral("ゲームを保存できませんでした。");
const QString SettingsFailed = QStringLiteral("保存できませんでした。");

bool allZero(const QByteArray& b, int from, int to) {
    for (int k = from; k <= to; ++k) {
        if (b[k] != 0) return false;
    }
    return true;
}

QByteArray bytesAt(const QByteArray& b, int at, int n) {
    return b.mid(at, n);
}

// Plays question `n` to its end with the letters in order.
void answerRight(TForm1& form) {
    for (int i = 0; i < form.Play->Round.ShutudaiMojiCount; ++i)
        click(form, i);
}

// Lowers the largest file this process may write; a longer write fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = m_old;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

TEST(Saving, AFreshQuestionIsWrittenWithTheDocumentedBytes) {
    FakeServices fs;
    useRealRandom(fs, 11);
    TForm1 form(fs.services, fs.playerFolder);
    pose(fs, form, 1);
    pose(fs, form, 170); // a skip: both questions are now asked
    ASSERT_EQ(form.Play->Round.MondaiNo, 170);
    form.Hotarus[0].RectHotaru->setPositionX(100);

    bool canClose = false;
    form.FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);

    const QByteArray b = readBytes(recordPath(fs));
    ASSERT_EQ(b.size(), 2032);
    EXPECT_EQ(bytesAt(b, 0, 4), QByteArray::fromHex("aa000000")); // MondaiNo 170
    EXPECT_EQ(b[4], 1);                                           // question 1 asked
    EXPECT_EQ(b[173], 1);                                         // question 170 asked
    EXPECT_TRUE(allZero(b, 5, 172));
    EXPECT_EQ(bytesAt(b, 176, 4), QByteArray::fromHex("02000000"));
    EXPECT_EQ(bytesAt(b, 180, 4), QByteArray::fromHex("12000000"));              // "Boys,be ambitious!"
    EXPECT_EQ(bytesAt(b, 184, 10), QByteArray::fromHex("00000000000000c80540")); // x = 100.0
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(bytesAt(b, 984 + 4 * k, 4), QByteArray::fromHex("ffffffff")) << "slot " << k;
    EXPECT_TRUE(allZero(b, 1144, 1183));                             // no firefly in the row
    EXPECT_EQ(bytesAt(b, 2000, 4), QByteArray::fromHex("905f0100")); // 18 x 5000 ms
    EXPECT_EQ(b[2004], 1);                                           // answering
    EXPECT_EQ(bytesAt(b, 2012, 4), QByteArray::fromHex("d0070000")); // high score 2000
    EXPECT_EQ(b[2025], 1);                                           // sound on
    for (auto [from, to] : {std::pair{174, 175}, {2005, 2007}, {2017, 2019}, {2026, 2031}})
        EXPECT_TRUE(allZero(b, from, to)) << from;

    // A built-in question leaves only the row's letters in the settings file.
    EXPECT_EQ(readBytes(iniPath(fs)), QByteArray("[KaitoranText]\r\nValue=\r\n\r\n"));
    EXPECT_TRUE(fs.dialogs.messages.isEmpty());
}

TEST(Saving, AnAdditionalQuestionWritesItsReadingAndWrittenFormBeforeTheRow) {
    FakeServices fs;
    useRealRandom(fs, 12);
    writeBytes(tuikaPath(fs), tuikaBytes({{QStringLiteral("猫に小判"), QStringLiteral("ねこにこばん")}}));
    TForm1 form(fs.services, fs.playerFolder);
    pose(fs, form, 171);
    click(form, 0);
    click(form, 1);
    bool canClose = false;
    form.FormCloseQuery(canClose);
    EXPECT_EQ(Cp932::decode(readBytes(iniPath(fs))),
              QStringLiteral("[TuikaMondai]\r\nMondai=ねこにこばん\r\nSeikai=猫に小判\r\n\r\n"
                             "[KaitoranText]\r\nValue=ねこ\r\n\r\n"));
    EXPECT_EQ(DataRecCodec::decode(readBytes(recordPath(fs))).MondaiNo, 171);
}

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
            EXPECT_FALSE(form.Play->GameSaving);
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
            ASSERT_TRUE(form.Hotarus[i].FloatAniX->isRunning() && form.Hotarus[i].FloatAniY->isRunning()) << i;
        const size_t drawsBefore = fs.random.asked.size();

        if (byWindow) {
            EXPECT_TRUE(form.close());
        } else {
            bool canClose = false;
            form.FormCloseQuery(canClose);
            EXPECT_TRUE(canClose);
        }

        EXPECT_TRUE(form.Play->GameSaving);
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

// The countdown label is refreshed by the ticks only; a save between two ticks must still record
// the time that is really left, not what the last tick saw of this or of the previous question.
TEST(Saving, TheTimeLeftIsTakenFromTheClockAtTheSave) {
    struct Case {
        const char* name;
        std::function<void(FakeServices&, TForm1&)> before; // the previous question
        uint32_t sincePosed;
        int32_t want;
    };
    const Case cases[] = {
        {"after a question that timed out",
         [](FakeServices& fs, TForm1& form) {
             pose(fs, form, 2);
             fs.clock.now += 50000;
             form.Timer1Timer();
             ASSERT_EQ(form.Play->Round.TimeCount, 0);
         },
         200, 35000 - 200},
        {"after a question answered with time left",
         [](FakeServices& fs, TForm1& form) {
             pose(fs, form, 2);
             fs.clock.now += 3000;
             form.Timer1Timer();
             answerRight(form);
             ASSERT_EQ(form.Play->Round.TimeCount, 42000);
         },
         200, 35000 - 200},
        {"a quarter of a second after the last tick", [](FakeServices&, TForm1&) {}, 10250, 35000 - 10250},
        {"when the time ran out after the last tick", [](FakeServices&, TForm1&) {}, 35200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServices fs;
        useRealRandom(fs, 20);
        TForm1 form(fs.services, fs.playerFolder);
        c.before(fs, form);
        pose(fs, form, 1);
        if (c.sincePosed > 250) {
            fs.clock.now += c.sincePosed - 250;
            form.Timer1Timer();
            fs.clock.now += 250;
        } else {
            fs.clock.now += c.sincePosed;
        }
        bool canClose = false;
        form.FormCloseQuery(canClose);
        const TDataRec rec = DataRecCodec::decode(readBytes(recordPath(fs)));
        EXPECT_EQ(rec.TimeCount, c.want);
        EXPECT_TRUE(rec.Kaitochu);
        EXPECT_EQ(rec.KaitoLimitTime, 35000u);
    }
}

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

TEST(Saving, EachWriteFailureShowsItsOwnMessageOnceAndTheOtherFileIsStillWritten) {
    struct Case {
        const char* name;
        std::function<void(const FakeServices&)> spoil;
        QStringList messages;
        bool recordWritten, settingsWritten;
    };
    const Case cases[] = {
        {"a folder in the record's place",
         [](const FakeServices& fs) { QDir().mkpath(recordPath(fs)); },
         {RecordFailed},
         false,
         true},
        {"a folder in the settings file's place",
         [](const FakeServices& fs) { QDir().mkpath(iniPath(fs)); },
         {SettingsFailed},
         true,
         false},
        {"the data folder replaced by a plain file",
         [](const FakeServices& fs) {
             QDir(fs.folders.dataFolder()).removeRecursively();
             writeBytes(fs.folders.dataFolder(), "not a folder");
         },
         {RecordFailed, SettingsFailed},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServices fs;
        useRealRandom(fs, 16);
        TForm1 form(fs.services, fs.playerFolder);
        pose(fs, form, 2);
        click(form, 0);
        c.spoil(fs);
        bool canClose = false;
        form.FormCloseQuery(canClose);
        EXPECT_TRUE(canClose);
        EXPECT_EQ(fs.dialogs.messages, c.messages);
        if (c.recordWritten) {
            EXPECT_EQ(DataRecCodec::decode(readBytes(recordPath(fs))).MondaiNo, 2);
        }
        if (c.settingsWritten) {
            EXPECT_EQ(Cp932::decode(readBytes(iniPath(fs))),
                      QStringLiteral("[KaitoranText]\r\nValue=さ\r\n\r\n"));
        }
        // Whatever was in the way is left as it was.
        if (!c.recordWritten && !c.settingsWritten) {
            EXPECT_EQ(readBytes(fs.folders.dataFolder()), QByteArray("not a folder"));
        } else {
            EXPECT_TRUE(QFileInfo(c.recordWritten ? iniPath(fs) : recordPath(fs)).isDir());
        }
    }
}

TEST(Saving, AWriteThatStopsEarlyLeavesThePreviousFileWhole) {
    // A first save leaves both files; the second save runs into a file size limit, as on a
    // full disk. The previous file must survive whole, and the other file is still written.
    struct Case {
        const char* name;
        rlim_t limit;
        bool bigSettings; // the settings file carries other sections that make it long
        QStringList messages;
    };
    const Case cases[] = {
        {"the record does not fit", 1000, false, {RecordFailed}},
        {"the settings file does not fit", 3000, true, {SettingsFailed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServices fs;
        useRealRandom(fs, 17);
        if (c.bigSettings) {
            QByteArray other = "[Other]\r\n";
            for (int k = 0; k < 200; ++k)
                other += "Key" + QByteArray::number(k) + "=some words to fill the file\r\n";
            writeBytes(iniPath(fs), other + "\r\n");
        }
        TForm1 form(fs.services, fs.playerFolder);
        pose(fs, form, 3);
        bool canClose = false;
        form.Play->SaveGame();
        const QByteArray oldRecord = readBytes(recordPath(fs));
        const QByteArray oldSettings = readBytes(iniPath(fs));
        ASSERT_EQ(oldRecord.size(), 2032);
        ASSERT_TRUE(fs.dialogs.messages.isEmpty());

        click(form, 0);
        form.Play->Game.Score = 777;
        {
            FileSizeLimit limit(c.limit);
            form.FormCloseQuery(canClose);
        }
        EXPECT_EQ(fs.dialogs.messages, c.messages);
        const QByteArray record = readBytes(recordPath(fs));
        const QByteArray settings = readBytes(iniPath(fs));
        if (c.messages.first() == RecordFailed) {
            EXPECT_EQ(record, oldRecord);
            EXPECT_TRUE(Cp932::decode(settings).contains(QStringLiteral("Value=す")));
        } else {
            EXPECT_EQ(settings, oldSettings);
            ASSERT_EQ(record.size(), 2032);
            EXPECT_EQ(DataRecCodec::decode(record).Score, 777);
        }
    }
}

TEST(Saving, AClearedGameIsSavedAndTheNextStartShowsItsHighScoreWithoutAnOffer) {
    FakeServices fs;
    useRealRandom(fs, 18);
    {
        TForm1 form(fs.services, fs.playerFolder);
        pose(fs, form, 4);
        form.Play->Game.SeikaiCount = 29;
        form.Play->Game.Score = 2990;
        answerRight(form);
        ASSERT_TRUE(form.Play->Game.GameClear);
        EXPECT_EQ(form.Play->Game.HighScore, 3000); // 2990 + 10 points for the answer, no time left
        const TDataRec rec = DataRecCodec::decode(readBytes(recordPath(fs)));
        EXPECT_EQ(rec.SeikaiCount, 30);
        EXPECT_EQ(rec.HighScore, 3000);
        EXPECT_FALSE(rec.Kaitochu);
        EXPECT_FALSE(form.Play->GameSaving); // a clear saves without closing
        EXPECT_TRUE(form.Timer1->isActive());
        EXPECT_TRUE(form.close());
    }
    fs.dialogs.answer = true;
    TForm1 next(fs.services, fs.playerFolder);
    EXPECT_EQ(next.LblHighScore->text(), QStringLiteral("HIGHSCORE:3000"));
    endTitle(fs, next);
    EXPECT_TRUE(fs.dialogs.questions.isEmpty());
    EXPECT_TRUE(next.Play->Title);
}

TEST(Saving, AfterAGameOverTheNextStartOffersTheGameOfTheLastSave) {
    FakeServices fs;
    useRealRandom(fs, 19);
    QByteArray savedRecord, savedSettings;
    {
        TForm1 first(fs.services, fs.playerFolder);
        pose(fs, first, 5);
        click(first, 0);
        EXPECT_TRUE(first.close());
        savedRecord = readBytes(recordPath(fs));
        savedSettings = readBytes(iniPath(fs));
        ASSERT_EQ(savedRecord.size(), 2032);
    }
    {
        TForm1 second(fs.services, fs.playerFolder); // declines the offer, plays to a game over and closes
        endTitle(fs, second);
        ASSERT_EQ(fs.dialogs.questions.size(), 1);
        pose(fs, second, 6);
        second.Play->Game.FuseikaiCount = 4;
        fs.clock.now += 40000;
        second.Timer1Timer();
        ASSERT_TRUE(second.Play->Game.GameOver);
        EXPECT_TRUE(second.close());
    }
    EXPECT_EQ(readBytes(recordPath(fs)), savedRecord);
    EXPECT_EQ(readBytes(iniPath(fs)), savedSettings);
    fs.dialogs.answer = true;
    TForm1 third(fs.services, fs.playerFolder);
    endTitle(fs, third);
    EXPECT_EQ(fs.dialogs.questions.size(), 2);
    EXPECT_EQ(third.Play->Round.MondaiNo, 5);
    EXPECT_EQ(third.Play->Round.KaitoranText, QStringLiteral("う"));
}

TEST(Saving, SaveFilesThatAreLinksAreWrittenThroughAndStayLinks) {
    FakeServices fs;
    useRealRandom(fs, 23);
    const QString data = fs.folders.dataFolder();
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/synced")));
    // The record's target exists; the settings file's does not yet.
    writeBytes(data + QStringLiteral("/synced/record1.dat"), "old");
    for (const char* name : {"record1.dat", "Settei.ini"}) {
        const QByteArray target = QByteArray("synced/") + name;
        ASSERT_EQ(symlink(target.constData(), QFile::encodeName(data + u'/' + QString::fromLatin1(name)).constData()), 0);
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
    const QByteArray record = readBytes(data + QStringLiteral("/synced/record1.dat"));
    ASSERT_EQ(record.size(), 2032);
    EXPECT_EQ(DataRecCodec::decode(record).MondaiNo, 3);
    EXPECT_EQ(readBytes(data + QStringLiteral("/synced/Settei.ini")), iniBytes(QStringLiteral("す")));
    // The two links and the history's name for the game, no leftovers.
    const QStringList files = QDir(data).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(QSet<QString>(files.begin(), files.end()),
              QSet<QString>({QStringLiteral("Settei.ini"), QStringLiteral("record1.dat"), QStringLiteral("record1.history")}));
}

// A writer process is killed at random moments while it saves again and again through the
// game's own write steps. Whatever moment it dies, each file on disk is one complete version.
TEST(SavingCrash, AKilledSaveLeavesEachFileAsOneCompleteVersion) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString record = dir.filePath(QStringLiteral("record1.dat"));
    const QString settings = dir.filePath(QStringLiteral("Settei.ini"));

    // Version v differs in every field and in the settings file's length.
    auto versionRecord = [](int v) {
        TDataRec r = freshRecord(1 + v % 170, 1 + v % 40);
        r.Score = v;
        r.HighScore = v;
        r.TimeCount = v * 3;
        for (int i = 0; i < TForm1::HotaruCount; ++i) {
            r.HotaruX[i] = static_cast<float>(v % 700) + 0.25f * static_cast<float>(i);
            r.HotaruOldPosY[i] = static_cast<float>(v % 300);
        }
        return r;
    };
    auto versionText = [](int v) { return QString(1 + v % 40, QChar(u'あ' + v % 80)) + QString::number(v); };
    auto saveVersion = [&](IniFile& ini, int v) {
        const bool recordOk = DataRecCodec::save(record, versionRecord(v));
        ini.writeString(QStringLiteral("TuikaMondai"), QStringLiteral("Mondai"), versionText(v));
        ini.writeString(QStringLiteral("KaitoranText"), QStringLiteral("Value"), QString::number(v));
        return recordOk && ini.updateFile();
    };
    auto versionOfSettings = [&]() -> int {
        IniFile ini;
        if (!ini.open(settings)) return -1;
        bool ok = false;
        const int v = ini.readString(QStringLiteral("KaitoranText"), QStringLiteral("Value"), {}).toInt(&ok);
        if (!ok) return -1;
        QStringList want;
        want << QStringLiteral("[TuikaMondai]") << QStringLiteral("Mondai=") + versionText(v) << QString()
             << QStringLiteral("[KaitoranText]") << QStringLiteral("Value=") + QString::number(v)
             << QString();
        return ini.lines() == want ? v : -1;
    };

    // The first versions, timed: the writer is killed within about three saves of its start.
    QElapsedTimer timer;
    timer.start();
    {
        IniFile ini;
        ASSERT_TRUE(ini.open(settings));
        for (int v = 0; v < 20; ++v)
            ASSERT_TRUE(saveVersion(ini, v));
    }
    const auto oneSaveUs = std::max<qint64>(timer.nsecsElapsed() / 20 / 1000, 50);

    std::mt19937 rng(20240611);
    std::uniform_int_distribution<qint64> delayUs(0, 3 * oneSaveUs);
    constexpr int Rounds = 40;
    for (int round = 1; round <= Rounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const int base = round * 100000;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            IniFile ini;
            if (!ini.open(settings)) _exit(2);
            for (int v = base;; ++v) {
                saveVersion(ini, v);
                if (v == base && write(ready[1], "r", 1) != 1) _exit(3);
            }
        }
        close(ready[1]);
        // Killed only once its first save is complete, so that each round has a new version to
        // find and the kill falls among the saves that follow.
        pollfd p{ready[0], POLLIN, 0};
        char c = 0;
        const bool started = poll(&p, 1, 10000) == 1 && read(ready[0], &c, 1) == 1;
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(ready[0]);
        ASSERT_TRUE(started) << "the writer did not save";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

        const QByteArray bytes = readBytes(record);
        ASSERT_EQ(bytes.size(), 2032);
        const TDataRec rec = DataRecCodec::decode(bytes);
        EXPECT_EQ(rec, versionRecord(rec.Score)) << "a torn record";
        EXPECT_GE(rec.Score, base);
        EXPECT_LT(rec.Score, base + 100000);
        const int v = versionOfSettings();
        EXPECT_GE(v, base) << "a torn settings file, or one from before this writer's first save";
        EXPECT_LT(v, base + 100000);
    }
}
