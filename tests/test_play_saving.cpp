// Saving the game on the controller: what a close, a clear and the next start write and read,
// with a recording stage in the window's place.
#include "platform/cp932.h"
#include "platform/firefly_count.h"
#include "play_fixture.h"
#include "save/data_rec.h"
#include "save/ini_file.h"
#include "save_helpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using SaveHelpers::freshRecord;
using SaveHelpers::iniBytes;
using SaveHelpers::iniPath;
using SaveHelpers::readBytes;
using SaveHelpers::recordPath;
using SaveHelpers::tuikaBytes;
using SaveHelpers::tuikaPath;
using SaveHelpers::writeBytes;

namespace {

// The two texts differ, so the dialog's message list alone tells a test which of the two files
// could not be written.
const QString RecordFailed = QStringLiteral("ゲームを保存できませんでした。");
const QString SettingsFailed = QStringLiteral("保存できませんでした。");

// Both ends are inclusive: from 5 to 172 checks 168 bytes. The indexes are not checked against the
// size, so the caller must assert the array's length first.
bool allZero(const QByteArray& b, int from, int to) {
    for (int k = from; k <= to; ++k) {
        if (b[k] != 0) return false;
    }
    return true;
}

// QByteArray::mid cuts off at the end of the array, so a file that is too short gives a failed
// comparison instead of a read past its end.
QByteArray bytesAt(const QByteArray& b, int at, int n) {
    return b.mid(at, n);
}

// Presses the question button so that question `n` comes (if it is not asked yet); every other
// draw is the fixture's.
void pose(FakeServices& fs, PlayController& play, const QuestionCatalogue& catalogue, int n) {
    // The total counts the built-in questions and the added ones behind them, so with one added
    // question the number 171 can be asked for.
    SaveHelpers::poseQuestion(fs, BuiltinProverbCount + catalogue.TuikaJukugos, n, [&] { play.Shutudai(); });
}

void pose(PlayFixture& p, int n) {
    // Only this overload counts the question in the fixture; the one above also serves a second
    // controller, which the fixture does not own.
    ++p.posed;
    pose(p.fs, p.play, p.catalogue, n);
}

// The first tick at the end of the title period, where the offer is made.
void endTitle(FakeServices& fs, PlayController& play) {
    // The fake clock moves only when a test moves it, so the whole title period passes in one step
    // and a single tick sees it over.
    fs.clock.now += 7000;
    play.Tick();
}

// Another start of the game on the same player's folder, as the window starts the play.
struct NextStart {
    // The screen must stay declared before the controller, because members are built in that order
    // and the controller is handed the screen. Services, catalogue and player folder are the
    // fixture's, so the files, the clock and the dialog's lists carry over from one start to the
    // next.
    FakeStageScreen screen;
    PlayController play;
    explicit NextStart(PlayFixture& p) : play(screen, p.fs.services, p.catalogue, p.fs.playerFolder) {
        play.TuikaLoaded();
        play.ReadRecord();
        play.StartTitle();
    }
};

// Lowers the largest file this process may write; a longer write fails as on a full disk.
class FileSizeLimit {
public:
    // The limit holds for the whole process and every regular file it writes, so an object of this
    // class should live only around the save under test.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // By default SIGXFSZ ends the process. Ignoring it before the limit drops turns an
        // overlong write into an ordinary error that the saving code can report.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = m_old;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() {
        // The limit goes back up before the old signal handler returns, so no write can meet the
        // low limit with the default action in force.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

TEST(PlaySaving, AFreshQuestionIsWrittenWithTheDocumentedBytes) {
    PlayFixture p;
    pose(p, 1);
    pose(p, 170); // a skip: both questions are now asked
    ASSERT_EQ(p.play.Round.MondaiNo, 170);
    // A position of known value, set after posing, so that the ten bytes at offset 184 can be
    // worked out by hand.
    p.screen.places[0].x = 100;

    p.play.CloseQuery();

    const QByteArray b = readBytes(recordPath(p.fs));
    // This must be an ASSERT: the checks below index up to byte 2031 and would run past the end of
    // a shorter file.
    ASSERT_EQ(b.size(), 2032);
    EXPECT_EQ(bytesAt(b, 0, 4), QByteArray::fromHex("aa000000")); // MondaiNo 170
    // The flag of question n lies at byte 3 + n, so question 1 is at 4 and question 170 at 173;
    // the range 5 to 172 below is questions 2 to 169.
    EXPECT_EQ(b[4], 1);                                           // question 1 asked
    EXPECT_EQ(b[173], 1);                                         // question 170 asked
    EXPECT_TRUE(allZero(b, 5, 172));
    EXPECT_EQ(bytesAt(b, 176, 4), QByteArray::fromHex("02000000"));
    // Hexadecimal 12 is 18, the number of characters in the sentence with its comma, space and
    // exclamation mark. Whole numbers are stored with the lowest byte first.
    EXPECT_EQ(bytesAt(b, 180, 4), QByteArray::fromHex("12000000"));              // "Boys,be ambitious!"
    // An 80-bit extended float, lowest byte first: 100 is 1.5625 x 2^6, which gives the mantissa
    // c8 followed by zeros and the exponent 16383 + 6 = hexadecimal 4005.
    EXPECT_EQ(bytesAt(b, 184, 10), QByteArray::fromHex("00000000000000c80540")); // x = 100.0
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(bytesAt(b, 984 + 4 * k, 4), QByteArray::fromHex("ffffffff")) << "slot " << k;
    EXPECT_TRUE(allZero(b, 1144, 1183));                             // no firefly in the row
    // 18 x 5000 is 90000, hexadecimal 15f90, stored as 90 5f 01 00.
    EXPECT_EQ(bytesAt(b, 2000, 4), QByteArray::fromHex("905f0100")); // 18 x 5000 ms
    EXPECT_EQ(b[2004], 1);                                           // answering
    EXPECT_EQ(bytesAt(b, 2012, 4), QByteArray::fromHex("d0070000")); // high score 2000
    EXPECT_EQ(b[2025], 1);                                           // sound on
    // Filler between fields has to be written as zeros. Bytes 174 and 175, for example, lie
    // between the last asked flag at 173 and the four-byte number at 176.
    for (auto [from, to] : {std::pair{174, 175}, {2005, 2007}, {2017, 2019}, {2026, 2031}})
        EXPECT_TRUE(allZero(b, from, to)) << from;

    // A built-in question leaves only the row's letters in the settings file.
    EXPECT_EQ(readBytes(iniPath(p.fs)), QByteArray("[KaitoranText]\r\nValue=\r\n\r\n"));
    EXPECT_TRUE(p.fs.dialogs.messages.isEmpty());
}

TEST(PlaySaving, AnAdditionalQuestionWritesItsReadingAndWrittenFormBeforeTheRow) {
    PlayFixture p;
    // The order matters: the question file must exist before the catalogue loads it, and the
    // controller is told of the load before question 171 is posed.
    writeBytes(tuikaPath(p.fs), tuikaBytes({{QStringLiteral("猫に小判"), QStringLiteral("ねこにこばん")}}));
    p.catalogue.LoadTuikaMondai(p.fs.playerFolder.file(PlayerFolder::questionsName()),
                                p.fs.folders.programFolder() + QStringLiteral("Data/tuikamondai.txt"),
                                p.fs.dialogs);
    p.play.TuikaLoaded();
    ASSERT_EQ(p.catalogue.TuikaJukugos, 1);
    pose(p, 171);
    // Fireflies 0 and 1 carry the first two letters of the reading, so pressing them in turn puts
    // ねこ in the row, the value expected in the settings file.
    p.play.PressFirefly(0, 300, 200);
    p.play.PressFirefly(1, 300, 200);
    p.play.CloseQuery();
    EXPECT_EQ(Cp932::decode(readBytes(iniPath(p.fs))),
              QStringLiteral("[TuikaMondai]\r\nMondai=ねこにこばん\r\nSeikai=猫に小判\r\n\r\n"
                             "[KaitoranText]\r\nValue=ねこ\r\n\r\n"));
    EXPECT_EQ(DataRecCodec::decode(readBytes(recordPath(p.fs))).MondaiNo, 171);
}

TEST(PlaySaving, ClosingOnTheTitleAfterGameOverOrAfterGameClearWritesNothing) {
    struct Case {
        const char* name;
        // An ASSERT inside one of these functions leaves only that function. A failed setup is
        // reported, but the checks after the call still run.
        std::function<void(PlayFixture&)> reach;
    };
    const Case cases[] = {
        {"title", [](PlayFixture& p) { p.play.StartTitle(); }},
        {"game over",
         [](PlayFixture& p) {
             pose(p, 1);
             // With four wrong answers already counted, the timeout becomes the fifth. The jump of
             // 40000 ms is longer than the 35000 ms that question 1 allows.
             p.play.Game.FuseikaiCount = 4;
             p.fs.clock.now += 40000; // the time runs out: the fifth wrong answer
             p.play.Tick();
             ASSERT_TRUE(p.play.Game.GameOver);
         }},
        {"game clear",
         [](PlayFixture& p) {
             pose(p, 1);
             // One right answer short of the clear, so the answer that follows is the thirtieth.
             p.play.Game.SeikaiCount = 29;
             p.answerRight();
             ASSERT_TRUE(p.play.Game.GameClear);
             // The clear itself saved; only what closing writes is of interest here.
             ASSERT_TRUE(QFile::remove(recordPath(p.fs)));
             // Removing both files has to succeed, which also proves that the clear wrote them; if
             // either is there again after closing, it is the close that wrote it.
             ASSERT_TRUE(QFile::remove(iniPath(p.fs)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFixture p;
        c.reach(p);
        p.play.CloseQuery();
        EXPECT_FALSE(QFileInfo::exists(recordPath(p.fs)));
        EXPECT_FALSE(QFileInfo::exists(iniPath(p.fs)));
        // Closing in these states does not enter the saving mode, so the ticks keep running,
        // unlike a close in the middle of a question.
        EXPECT_FALSE(p.play.GameSaving);
        EXPECT_TRUE(p.screen.ticking);
        EXPECT_TRUE(p.fs.dialogs.messages.isEmpty());
    }
}

TEST(PlaySaving, ClosingMidQuestionStopsTheFlightsOnlyAndSavesTheFirefliesWhereTheStageHasThem) {
    PlayFixture p;
    // Set before the question is posed, because the letters have to be flying already when the
    // close comes.
    p.play.Game.SeikaiCount = 12; // stage 2: the letters fly
    pose(p, 11);
    const int n = p.play.Round.ShutudaiMojiCount;
    ASSERT_EQ(n, 11);
    ASSERT_TRUE(p.screen.flying);
    ASSERT_TRUE(p.play.legsChain());
    // Each firefly gets its own place, so mixed-up indexes would show. The steps of 3.5 and 7.25
    // are exact in binary, and the places run from (0, 300) to (35, 227.5), inside the flight
    // area, so the saved values can be compared exactly.
    for (int i = 0; i < n; ++i)
        p.screen.places[static_cast<size_t>(i)] = {3.5f * float(i), 300 - 7.25f * float(i), false, 0, 0};
    const FireflyPlaces places = p.screen.places;
    // Marks how much was recorded before the close, so that the checks below see only the stage
    // calls and random draws made by the close itself.
    const qsizetype callsBefore = p.screen.calls.size();
    const size_t drawsBefore = p.fs.random.asked.size();

    p.play.CloseQuery();

    EXPECT_TRUE(p.play.GameSaving);
    EXPECT_FALSE(p.play.legsChain()) << "no finish event may start a new leg";
    EXPECT_FALSE(p.screen.ticking);
    // The whole list is compared, so any further stage call, such as one that moves or hides a
    // firefly, would fail here too.
    EXPECT_EQ(p.screen.calls.mid(callsBefore), QStringList{QStringLiteral("stopFlights")})
        << "the fireflies stay where their flights stop";
    EXPECT_EQ(p.fs.random.asked.size(), drawsBefore); // no leg was chosen
    EXPECT_EQ(p.screen.places, places);
    const TDataRec rec = DataRecCodec::decode(readBytes(recordPath(p.fs)));
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rec.HotaruX[i], places[static_cast<size_t>(i)].x);
        EXPECT_EQ(rec.HotaruY[i], places[static_cast<size_t>(i)].y);
    }
}

// The countdown is refreshed by the ticks only; a save between two ticks must still record the
// time that is really left, not what the last tick saw of this or of the previous question.
TEST(PlaySaving, TheTimeLeftIsTakenFromTheClockAtTheSave) {
    struct Case {
        const char* name;
        std::function<void(PlayFixture&)> before; // the previous question
        uint32_t sincePosed;
        int32_t want;
    };
    const Case cases[] = {
        {"after a question that timed out",
         [](PlayFixture& p) {
             pose(p, 2);
             // Longer than the 45000 ms of question 2, so this tick leaves a remaining time of 0,
             // which must not find its way into the next question's save.
             p.fs.clock.now += 50000;
             p.play.Tick();
             ASSERT_EQ(p.play.Round.TimeCount, 0);
         },
         200, 35000 - 200},
        {"after a question answered with time left",
         [](PlayFixture& p) {
             pose(p, 2);
             p.fs.clock.now += 3000;
             // The tick brings the remaining time down to 45000 - 3000 = 42000. That is the stale
             // value a save without a fresh look at the clock might write for question 1.
             p.play.Tick();
             p.answerRight();
             ASSERT_EQ(p.play.Round.TimeCount, 42000);
         },
         200, 35000 - 200},
        {"a quarter of a second after the last tick", [](PlayFixture&) {}, 10250, 35000 - 10250},
        {"when the time ran out after the last tick", [](PlayFixture&) {}, 35200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFixture p;
        c.before(p);
        pose(p, 1);
        // Longer waits get a tick 250 ms before the save. For 10250 that tick sees 25000 ms left
        // and the save must write 24750; for 35200 it sees 50 ms left, and the save must write 0
        // rather than -200.
        if (c.sincePosed > 250) {
            p.fs.clock.now += c.sincePosed - 250;
            p.play.Tick();
            p.fs.clock.now += 250;
        } else {
            // No tick comes between posing and closing, so the controller's remaining time has not
            // been refreshed for this question by a tick.
            p.fs.clock.now += c.sincePosed;
        }
        p.play.CloseQuery();
        const TDataRec rec = DataRecCodec::decode(readBytes(recordPath(p.fs)));
        EXPECT_EQ(rec.TimeCount, c.want);
        // Still answering even in the case with no time left: no tick has yet turned the timeout
        // into a wrong answer.
        EXPECT_TRUE(rec.Kaitochu);
        EXPECT_EQ(rec.KaitoLimitTime, 35000u);
    }
}

TEST(PlaySaving, FreeFirefliesAreSavedInsideTheFlightAreaAndTheRowExactly) {
    struct Case {
        float x, y;
        bool inRow;
        float wantX, wantY;
    };
    // The stage's flight area ends at 705 x 325.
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
    // Each pair of places shows the rule: a free firefly is cut to the area on each axis by
    // itself, so (-30, 40) becomes (0, 40), while one in the row keeps (-30, 40).
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << (c.inRow ? " in the row" : ""));
        PlayFixture p;
        pose(p, 1);
        if (c.inRow) p.play.PressFirefly(0, 300, 200);
        ASSERT_EQ(p.play.Round.holds(0), c.inRow);
        ASSERT_EQ(p.screen.places[0].onRow, c.inRow);
        // The place is set after the press, since the press puts the firefly in the row and the
        // test needs its own coordinates there at the save.
        p.screen.places[0].x = c.x;
        p.screen.places[0].y = c.y;
        p.play.CloseQuery();
        const TDataRec rec = DataRecCodec::decode(readBytes(recordPath(p.fs)));
        // Exact comparison is fair here, because the ten-byte format holds every float without
        // rounding.
        EXPECT_EQ(rec.HotaruX[0], c.wantX);
        EXPECT_EQ(rec.HotaruY[0], c.wantY);
        EXPECT_EQ(rec.IsHotaruOnKaitoran[0], c.inRow);
        // The firefly itself is not moved by the save.
        EXPECT_EQ(p.screen.places[0].x, c.x);
        EXPECT_EQ(p.screen.places[0].y, c.y);
    }
}

TEST(PlaySaving, EachWriteFailureShowsItsOwnMessageOnceAndTheOtherFileIsStillWritten) {
    struct Case {
        const char* name;
        // Runs after the question is posed and just before the close, so the obstacle meets only
        // the save.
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
             // The folder has to go first, since a plain file cannot be written under the name of
             // an existing folder.
             QDir(fs.folders.dataFolder()).removeRecursively();
             writeBytes(fs.folders.dataFolder(), "not a folder");
         },
         {RecordFailed, SettingsFailed},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFixture p;
        pose(p, 2);
        p.play.PressFirefly(0, 300, 200);
        c.spoil(p.fs);
        p.play.CloseQuery();
        // Comparing the lists checks the order as well: when both writes fail, the record's
        // message comes before the settings file's.
        EXPECT_EQ(p.fs.dialogs.messages, c.messages);
        if (c.recordWritten) {
            EXPECT_EQ(DataRecCodec::decode(readBytes(recordPath(p.fs))).MondaiNo, 2);
        }
        if (c.settingsWritten) {
            EXPECT_EQ(Cp932::decode(readBytes(iniPath(p.fs))),
                      QStringLiteral("[KaitoranText]\r\nValue=さ\r\n\r\n"));
        }
        // Whatever was in the way is left as it was.
        if (!c.recordWritten && !c.settingsWritten) {
            // The data folder's path itself is read here, as in this case it is the plain file
            // that stands in the way.
            EXPECT_EQ(readBytes(p.fs.folders.dataFolder()), QByteArray("not a folder"));
        } else {
            EXPECT_TRUE(QFileInfo(c.recordWritten ? iniPath(p.fs) : recordPath(p.fs)).isDir());
        }
    }
}

TEST(PlaySaving, AWriteThatStopsEarlyLeavesThePreviousFileWhole) {
    // A first save leaves both files; the second save runs into a file size limit, as on a
    // full disk. The previous file must survive whole, and the other file is still written.
    struct Case {
        const char* name;
        // The limit picks the file that fails. At 1000 bytes the 2032-byte record is too long and
        // the short settings file fits; at 3000 the record fits and the settings file, swollen to
        // over 7000 bytes, does not.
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
        PlayFixture p;
        if (c.bigSettings) {
            QByteArray other = "[Other]\r\n";
            for (int k = 0; k < 200; ++k)
                other += "Key" + QByteArray::number(k) + "=some words to fill the file\r\n";
            writeBytes(iniPath(p.fs), other + "\r\n");
        }
        pose(p, 3);
        // Saves without closing and without a limit, so both files exist in a known good version
        // before the failing save.
        p.play.SaveGame();
        const QByteArray oldRecord = readBytes(recordPath(p.fs));
        const QByteArray oldSettings = readBytes(iniPath(p.fs));
        ASSERT_EQ(oldRecord.size(), 2032);
        ASSERT_TRUE(p.fs.dialogs.messages.isEmpty());

        // Changes something in each file, the row's letter in the settings and the score in the
        // record, so that an old version can be told from a new one.
        p.play.PressFirefly(0, 300, 200);
        p.play.Game.Score = 777;
        {
            // The inner block ends the limit straight after the close, before the test does
            // anything else.
            FileSizeLimit limit(c.limit);
            p.play.CloseQuery();
        }
        EXPECT_EQ(p.fs.dialogs.messages, c.messages);
        const QByteArray record = readBytes(recordPath(p.fs));
        const QByteArray settings = readBytes(iniPath(p.fs));
        // Each case expects exactly one message, so the first one tells which file must be
        // unchanged and which must be new.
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

TEST(PlaySaving, AClearedGameIsSavedAndTheNextStartShowsItsHighScoreWithoutAnOffer) {
    PlayFixture p;
    pose(p, 4);
    p.play.Game.SeikaiCount = 29;
    // Chosen to pass the starting high score of 2000 with the last answer, so that the saved high
    // score is a new one.
    p.play.Game.Score = 2990;
    p.answerRight();
    ASSERT_TRUE(p.play.Game.GameClear);
    EXPECT_EQ(p.play.Game.HighScore, 3000); // 2990 + 10 points for the answer, no time left
    const TDataRec rec = DataRecCodec::decode(readBytes(recordPath(p.fs)));
    EXPECT_EQ(rec.SeikaiCount, 30);
    EXPECT_EQ(rec.HighScore, 3000);
    // The record of a cleared game does not say that a question is being answered, and the next
    // start makes no offer from it.
    EXPECT_FALSE(rec.Kaitochu);
    EXPECT_FALSE(p.play.GameSaving); // a clear saves without closing
    EXPECT_TRUE(p.screen.ticking);
    p.play.CloseQuery();

    // An offer would be accepted, so a start that wrongly made one would show it both in the list
    // of questions and by leaving the title.
    p.fs.dialogs.answer = true;
    NextStart next(p);
    EXPECT_EQ(next.screen.counters[Counter::HighScore], QStringLiteral("HIGHSCORE:3000"));
    endTitle(p.fs, next.play);
    EXPECT_TRUE(p.fs.dialogs.questions.isEmpty());
    EXPECT_TRUE(next.play.Title);
}

TEST(PlaySaving, AfterAGameOverTheNextStartOffersTheGameOfTheLastSave) {
    PlayFixture p;
    pose(p, 5);
    p.play.PressFirefly(0, 300, 200);
    p.play.CloseQuery();
    const QByteArray savedRecord = readBytes(recordPath(p.fs));
    const QByteArray savedSettings = readBytes(iniPath(p.fs));
    ASSERT_EQ(savedRecord.size(), 2032);
    {
        NextStart second(p); // declines the offer, plays to a game over and closes
        endTitle(p.fs, second.play);
        // The dialog belongs to the fixture and keeps its list over all starts: one offer here,
        // and two after the third start.
        ASSERT_EQ(p.fs.dialogs.questions.size(), 1);
        pose(p.fs, second.play, p.catalogue, 6);
        second.play.Game.FuseikaiCount = 4;
        p.fs.clock.now += 40000;
        second.play.Tick();
        ASSERT_TRUE(second.play.Game.GameOver);
        // Closing after a game over writes nothing, so the files of the first close must still be
        // there byte for byte.
        second.play.CloseQuery();
    }
    EXPECT_EQ(readBytes(recordPath(p.fs)), savedRecord);
    EXPECT_EQ(readBytes(iniPath(p.fs)), savedSettings);
    p.fs.dialogs.answer = true;
    NextStart third(p);
    endTitle(p.fs, third.play);
    EXPECT_EQ(p.fs.dialogs.questions.size(), 2);
    // Both files are needed to resume: the question number comes from the record and the letter in
    // the row from the settings file.
    EXPECT_EQ(third.play.Round.MondaiNo, 5);
    EXPECT_EQ(third.play.Round.KaitoranText, QStringLiteral("う"));
}

TEST(PlaySaving, SaveFilesThatAreLinksAreWrittenThroughAndStayLinks) {
    PlayFixture p;
    const QString data = p.fs.folders.dataFolder();
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/synced")));
    // The record's target exists; the settings file's does not yet.
    writeBytes(data + QStringLiteral("/synced/record1.dat"), "old");
    for (const char* name : {"record1.dat", "Settei.ini"}) {
        const QByteArray target = QByteArray("synced/") + name;
        // The targets are relative and so count from the folder that holds the link. The link for
        // Settei.ini points at nothing until the save creates its target.
        ASSERT_EQ(symlink(target.constData(),
                          QFile::encodeName(data + u'/' + QString::fromLatin1(name)).constData()),
                  0);
    }
    pose(p, 3);
    p.play.PressFirefly(0, 300, 200);
    p.play.CloseQuery();
    EXPECT_TRUE(p.fs.dialogs.messages.isEmpty());
    for (const char* name : {"record1.dat", "Settei.ini"}) {
        SCOPED_TRACE(name);
        // Replacing a file under the link's own name would leave a plain file there and the target
        // untouched, so both the link and the target's contents are checked.
        EXPECT_TRUE(QFileInfo(data + u'/' + QString::fromLatin1(name)).isSymLink());
    }
    const QByteArray record = readBytes(data + QStringLiteral("/synced/record1.dat"));
    ASSERT_EQ(record.size(), 2032);
    EXPECT_EQ(DataRecCodec::decode(record).MondaiNo, 3);
    EXPECT_EQ(readBytes(data + QStringLiteral("/synced/Settei.ini")), iniBytes(QStringLiteral("す")));
    // The two links, no leftovers.
    const QStringList files = QDir(data).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(QSet<QString>(files.begin(), files.end()),
              QSet<QString>({QStringLiteral("Settei.ini"), QStringLiteral("record1.dat")}));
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
        // Keeps the values in range for any v: questions 1 to 170 and letter counts 1 to 40.
        // Version 100000, for example, has question 41 and one letter.
        TDataRec r = freshRecord(1 + v % 170, 1 + v % 40);
        // The score carries the version itself, so a reader can take v from it and rebuild the
        // whole record to compare.
        r.Score = v;
        r.HighScore = v;
        r.TimeCount = v * 3;
        for (int i = 0; i < FireflyCount; ++i) {
            r.HotaruX[i] = static_cast<float>(v % 700) + 0.25f * static_cast<float>(i);
            r.HotaruOldPosY[i] = static_cast<float>(v % 300);
        }
        return r;
    };
    // One to 40 copies of a letter, then the number. The changing length would expose the tail of
    // a longer old version behind a shorter new one.
    auto versionText = [](int v) { return QString(1 + v % 40, QChar(u'あ' + v % 80)) + QString::number(v); };
    // Writes the record first and the settings file second, and tries both even if the first
    // fails. The IniFile is kept from save to save, so each version replaces the two values it
    // holds.
    auto saveVersion = [&](IniFile& ini, int v) {
        const bool recordOk = DataRecCodec::save(record, versionRecord(v));
        ini.writeString(QStringLiteral("TuikaMondai"), QStringLiteral("Mondai"), versionText(v));
        ini.writeString(QStringLiteral("KaitoranText"), QStringLiteral("Value"), QString::number(v));
        return recordOk && ini.updateFile();
    };
    // Gives the version only if every line of the file is the one that version would have.
    // Anything else gives -1, which is below every round's base and so fails the check there.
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
    // The average time of the 20 saves in microseconds, at least 50 so that the range of delays
    // does not shrink to nothing. If they took 40 ms, this is 2000 and the kill comes up to 6000
    // microseconds after the signal.
    const auto oneSaveUs = std::max<qint64>(timer.nsecsElapsed() / 20 / 1000, 50);

    // The fixed seed repeats the same delays from run to run, although where the kill falls within
    // a save still depends on the machine.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<qint64> delayUs(0, 3 * oneSaveUs);
    constexpr int Rounds = 40;
    for (int round = 1; round <= Rounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Gives each writer its own range of versions: round 3 uses 300000 to 399999. A version
        // found on disk thus tells which round wrote it.
        const int base = round * 100000;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child leaves only by _exit or the kill. Returning into the test would run the
        // destructors and remove the temporary folder the parent still uses.
        if (child == 0) {
            close(ready[0]);
            IniFile ini;
            if (!ini.open(settings)) _exit(2);
            for (int v = base;; ++v) {
                saveVersion(ini, v);
                // The byte is sent once, after the first version is complete; from then on the
                // child saves without a pause.
                if (v == base && write(ready[1], "r", 1) != 1) _exit(3);
            }
        }
        // With the parent's copy of the write end closed, a child that dies early ends the pipe,
        // and the read returns 0 at once instead of waiting out the 10 seconds.
        close(ready[1]);
        // Killed only once its first save is complete, so that each round has a new version to
        // find and the kill falls among the saves that follow.
        pollfd p{ready[0], POLLIN, 0};
        char c = 0;
        const bool started = poll(&p, 1, 10000) == 1 && read(ready[0], &c, 1) == 1;
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        // The child is killed and collected before any ASSERT can leave the test, so no endless
        // writer stays behind.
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
        // The settings file is judged apart from the record: a kill between the two writes may
        // leave the record one version ahead, which is allowed.
        const int v = versionOfSettings();
        EXPECT_GE(v, base) << "a torn settings file, or one from before this writer's first save";
        EXPECT_LT(v, base + 100000);
    }
}
