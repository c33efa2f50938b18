// The saved game's record and settings file are replaced as one pair.
#include "app/form1.h"
#include "fakes.h"
#include "platform/text_lines.h"
#include "save/data_rec.h"
#include "save/ini_file.h"
#include "save/save_pair.h"
#include "save_helpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace SaveHelpers;

namespace {

using Step = SavePair::Step;

// Version v of the pair: every field of the record and the settings file's length differ.
QByteArray recordOf(int v) {
    TDataRec r = freshRecord(1 + v % 170, 1 + v % 40);
    r.Score = v;
    r.TimeCount = v * 3;
    for (int i = 0; i < TForm1::HotaruCount; ++i)
        r.HotaruX[i] = static_cast<float>(v % 700) + 0.25f * static_cast<float>(i);
    return DataRecCodec::encode(r);
}
QByteArray settingsOf(int v) {
    return iniBytes(QString::number(v), QString(1 + v % 40, QChar(u'あ' + v % 80)), QStringLiteral("猫"));
}

// The version a file holds, or -1 when it is no whole version.
int recordVersion(const QByteArray& bytes) {
    if (bytes.size() != TDataRec::Size) return -1;
    const int v = DataRecCodec::decode(bytes).Score;
    return recordOf(v) == bytes ? v : -1;
}
int settingsVersion(const QByteArray& bytes) {
    IniFile ini;
    ini.parse(TextLines::split(Cp932::decode(bytes)));
    bool ok = false;
    const int v = ini.readString(QStringLiteral("KaitoranText"), QStringLiteral("Value"), {}).toInt(&ok);
    return ok && settingsOf(v) == bytes ? v : -1;
}

struct Pair {
    int record, settings;
};
Pair pairIn(const QString& folder) {
    return {recordVersion(readBytes(folder + u'/' + SavePair::recordName())),
            settingsVersion(readBytes(folder + u'/' + SavePair::settingsName()))};
}

QStringList filesIn(const QString& folder) {
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.sort();
    return files;
}

// Stops a save at a step, as a process that dies there.
struct Stopped {};

} // namespace

TEST(SavePair, AtEachStepOfASaveTheNextStartFindsTheOldPairOrTheNew) {
    struct Case {
        Step stopAt;
        int want; // the version found after the start-up's repair
    };
    const Case cases[] = {
        {Step::RecordWritten, 1}, {Step::SettingsWritten, 1}, {Step::Marked, 2},
        {Step::RecordInPlace, 2}, {Step::SettingsInPlace, 2}, {Step::Unmarked, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stopAt));
        QTemporaryDir dir;
        SavePair pair(dir.path());
        ASSERT_TRUE(pair.save(recordOf(1), settingsOf(1)).record);
        pair.stepHook = [&](Step s) {
            if (s == c.stopAt) throw Stopped{};
        };
        EXPECT_THROW(pair.save(recordOf(2), settingsOf(2)), Stopped);

        SavePair(dir.path()).finishInterrupted();
        const Pair found = pairIn(dir.path());
        EXPECT_EQ(found.record, c.want);
        EXPECT_EQ(found.settings, c.want);
        EXPECT_EQ(filesIn(dir.path()), (QStringList{SavePair::settingsName(), SavePair::recordName()}));
    }
}

TEST(SavePair, AMarkerThatDoesNotVouchForTheWaitingFilesIsDroppedWithThem) {
    struct Case {
        const char* name;
        std::function<QByteArray(const QByteArray& marker)> spoil;
    };
    const Case cases[] = {
        {"cut short", [](const QByteArray& m) { return m.left(m.size() / 2); }},
        {"not ours", [](const QByteArray&) { return QByteArray("[KaitoranText]\r\nValue=\r\n"); }},
        {"another save's digests",
         [](const QByteArray& m) {
             QByteArray other = m;
             const qsizetype at = other.lastIndexOf(' ') + 1;
             other[at] = other[at] == 'a' ? 'b' : 'a';
             return other;
         }},
        {"a file named twice",
         [](const QByteArray& m) {
             QList<QByteArray> lines = m.split('\n');
             lines[2] = lines[1];
             return lines.join('\n');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        SavePair pair(dir.path());
        pair.save(recordOf(1), settingsOf(1));
        // The new pair waits under its own names with its marker, as a kill after the marker leaves it.
        QByteArray marker;
        pair.stepHook = [&](Step s) {
            if (s != Step::Marked) return;
            marker = readBytes(dir.filePath(SavePair::markerName()));
            throw Stopped{};
        };
        EXPECT_THROW(pair.save(recordOf(2), settingsOf(2)), Stopped);
        ASSERT_FALSE(marker.isEmpty());
        writeBytes(dir.filePath(SavePair::markerName()), c.spoil(marker));

        SavePair(dir.path()).finishInterrupted();
        const Pair found = pairIn(dir.path());
        EXPECT_EQ(found.record, 1);
        EXPECT_EQ(found.settings, 1);
        EXPECT_EQ(filesIn(dir.path()), (QStringList{SavePair::settingsName(), SavePair::recordName()}));
    }
}

// The fault the pair mends, through the window: a save that died between its two renames left
// the new record beside the old settings file, and continuing the game left the title on show.
TEST(SavePair, AGameWhoseSaveDiedBetweenItsRenamesIsResumedWithItsRow) {
    FakeServices fs;
    useRealRandom(fs, 31);
    const QString yomi = QStringLiteral("さるもきからおちる");
    TDataRec before = freshRecord(2, static_cast<int>(yomi.size()));
    saveFiles(fs, before, iniBytes(QString()));
    TDataRec after = before;
    putInRow(after, {0, 1});
    {
        SavePair pair(fs.folders.dataFolder());
        pair.stepHook = [](Step s) {
            if (s == Step::RecordInPlace) throw Stopped{};
        };
        EXPECT_THROW(pair.save(DataRecCodec::encode(after), iniBytes(rowText(yomi, {0, 1}))), Stopped);
    }

    fs.dialogs.answer = true;
    TForm1 form(fs.services, fs.playerFolder);
    endTitle(fs, form);
    ASSERT_EQ(fs.dialogs.questions, QStringList{QStringLiteral("前回の続きからゲームを始めますか？")});
    EXPECT_FALSE(form.Play->Title);
    EXPECT_EQ(form.Play->Round.MondaiNo, 2);
    EXPECT_EQ(form.Play->Round.KaitoranText, QStringLiteral("さる"));
    EXPECT_TRUE(form.Hotarus[0].IsHotaruOnKaitoran);
    EXPECT_TRUE(form.Hotarus[1].IsHotaruOnKaitoran);
}

// A process saves the pair again and again and is killed (SIGKILL) at random moments: now just
// after one of the save's steps, now anywhere. The next start, after its repair, must find both
// files of one version.
TEST(SavePairCrash, KillsAtRandomMomentsOfRepeatedSavesNeverLeaveAMixedPair) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();

    QElapsedTimer timer;
    timer.start();
    for (int v = 0; v < 10; ++v)
        ASSERT_TRUE(SavePair(folder).save(recordOf(v), settingsOf(v)).settings);
    const qint64 oneSaveUs = std::max<qint64>(timer.nsecsElapsed() / 10 / 1000, 50);

    const Step steps[] = {Step::RecordWritten, Step::SettingsWritten, Step::Marked,
                          Step::RecordInPlace, Step::SettingsInPlace, Step::Unmarked};
    std::mt19937 rng(20261218);
    constexpr int Kills = 160;
    int mixed = 0, torn = 0, older = 0;
    int mixedAnywhere = 0; // of the kills that fell anywhere, not just after a step
    int last = 9;          // the version of the last pair known complete
    for (int round = 1; round <= Kills; ++round) {
        SCOPED_TRACE(testing::Message() << "kill " << round);
        const int base = round * 100000;
        // Half the kills follow a step chosen at random, half fall anywhere in the saves.
        const bool afterStep = round % 2 == 0;
        const Step trigger = steps[std::uniform_int_distribution<int>(0, 5)(rng)];
        const qint64 delayUs =
            std::uniform_int_distribution<qint64>(0, afterStep ? oneSaveUs / 2 : 3 * oneSaveUs)(rng);

        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            SavePair pair(folder);
            int v = base;
            bool told = false;
            pair.stepHook = [&](Step s) {
                // The second save of this process, so that the first one is always complete.
                if (afterStep && !told && s == trigger && v > base) {
                    told = true;
                    if (write(ready[1], "s", 1) != 1) _exit(3);
                }
            };
            for (;; ++v) {
                pair.save(recordOf(v), settingsOf(v));
                if (v == base && write(ready[1], "r", 1) != 1) _exit(3);
            }
        }
        close(ready[1]);
        auto wait = [&](char want) {
            pollfd p{ready[0], POLLIN, 0};
            char c = 0;
            return poll(&p, 1, 20000) == 1 && read(ready[0], &c, 1) == 1 && c == want;
        };
        const bool started = wait('r') && (!afterStep || wait('s'));
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(ready[0]);
        ASSERT_TRUE(started) << "the saving process did not get going";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself";

        SavePair(folder).finishInterrupted(); // what the next start does first
        const Pair found = pairIn(folder);
        if (found.record < 0 || found.settings < 0) {
            ++torn;
        } else if (found.record != found.settings) {
            ++mixed;
            if (!afterStep) ++mixedAnywhere;
        } else if (found.record < base || found.record < last) {
            ++older;
        } else {
            last = found.record;
        }
        // The next round starts from a sound pair, so that each kill is counted alone.
        if (found.record != found.settings || found.record < 0) {
            SavePair(folder).save(recordOf(base + 99999), settingsOf(base + 99999));
            last = base + 99999;
        }
    }
    EXPECT_EQ(mixed, 0) << "of " << Kills << " kills";
    EXPECT_EQ(torn, 0) << "of " << Kills << " kills";
    EXPECT_EQ(older, 0) << "of " << Kills << " kills";
    EXPECT_EQ(filesIn(folder), (QStringList{SavePair::settingsName(), SavePair::recordName()}));
    std::printf("%d kills at random moments of repeated saves: %d mixed pairs (%d of the %d anywhere), %d "
                "torn files\n",
                Kills, mixed, mixedAnywhere, Kills / 2, torn);
}
