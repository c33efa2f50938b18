/*
 * Checks how the play settings pass through Settei.ini, a file they share with other sections of
 * the game. Each load and save goes through a new PlaySettingsFile on a path in a temporary
 * folder, so values reach the next step only by way of the disk. Missing or odd values must fall
 * back to defaults or be brought into range, and a desktop preference counts only while the file
 * holds none.
 */
#include "save/play_settings_file.h"
#include "save_helpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using SaveHelpers::readBytes;
using SaveHelpers::writeBytes;

TEST(PlaySettingsFile, EverySettingSurvivesASaveAndTheGamesOwnSectionsStay) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Settei.ini"));
    writeBytes(path, "[KaitoranText]\r\nValue=\x82\xa0\r\n\r\n[Furigana]\r\nShow=0\r\n\r\n");
    // All four settings go into the same file in turn, so a value left over from the save before
    // would show in the load.
    for (const PlaySettings& s : {PlaySettings{Pace::Untimed, true, 0, 55}, PlaySettings{Pace::Slow, false, 100, 0},
                                  PlaySettings{Pace::Slower, true, 30, 100}, PlaySettings{}}) {
        ASSERT_TRUE(PlaySettingsFile(path).save(s));
        EXPECT_EQ(PlaySettingsFile(path).load(), s);
        const QByteArray bytes = readBytes(path);
        EXPECT_TRUE(bytes.startsWith("[KaitoranText]\r\nValue=\x82\xa0\r\n\r\n[Furigana]\r\nShow=0\r\n\r\n")) << bytes.constData();
    }
}

TEST(PlaySettingsFile, AnOldOrOddFileReadsAsTheGameOfToday) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Settei.ini"));
    const struct {
        const char* name;
        const char* bytes; // null: no file
        PlaySettings expected;
    } cases[] = {
        {"no file", nullptr, {}},
        {"a file of the game as it was", "[KaitoranText]\r\nValue=\r\n\r\n", {}},
        {"unknown pace and volumes out of range", "[Pace]\r\nValue=fast\r\n\r\n[Volume]\r\nSpeech=250\r\nEffects=-3\r\n\r\n",
         {Pace::Normal, false, 100, 0}},
        {"keys in another case, volumes not numbers", "[pace]\r\nvalue=SLOWER\r\n\r\n[Volume]\r\nSpeech=loud\r\n\r\n",
         {Pace::Slower, false, 100, 100}},
        {"still written as something else", "[Fireflies]\r\nStill=yes\r\n\r\n", {}},
    };
    for (const auto& c : cases) {
        // Clears the file of the case before, which the case without a file depends on.
        QFile::remove(path);
        if (c.bytes) writeBytes(path, c.bytes);
        EXPECT_EQ(PlaySettingsFile(path).load(), c.expected) << c.name;
    }
}

TEST(PlaySettingsFile, TheDesktopDecidesStillFirefliesOnlyUntilTheFileSaysIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Settei.ini"));
    int asked = 0;
    auto desktop = [&asked](bool still) {
        return [&asked, still] {
            ++asked;
            return still;
        };
    };

    // A desktop that asks for nothing leaves the folder as it was, and is asked again next time.
    EXPECT_FALSE(PlaySettingsFile(path).load(desktop(false)).stillFireflies);
    EXPECT_FALSE(QFile::exists(path));
    // One that asks for less motion is followed and written down.
    EXPECT_TRUE(PlaySettingsFile(path).load(desktop(true)).stillFireflies);
    // Both loads so far had to ask. The count stays at 2 from here, as the answer true was written
    // down.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(PlaySettingsFile(path).load(desktop(false)).stillFireflies);
    EXPECT_EQ(asked, 2);

    // The player's own choice wins over the desktop from then on.
    PlaySettings moving;
    // Saving the defaults must write the choice of moving fireflies too; a missing entry would let
    // the desktop's answer in again.
    ASSERT_TRUE(PlaySettingsFile(path).save(moving));
    EXPECT_FALSE(PlaySettingsFile(path).load(desktop(true)).stillFireflies);
    EXPECT_EQ(asked, 2);
}
