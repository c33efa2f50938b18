// Who plays on this computer: the roster kept beside the family's folder, the list to choose
// from and the button that shows who is playing. Real files in temporary folders throughout;
// removal goes to a trash inside the test's own folder.
#include "platform/whole_file.h"
#include "players/player_button.h"
#include "players/player_list_window.h"
#include "players/player_roster.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBoundaryFinder>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Every path below `folder` with a digest of each file, so that "nothing changed" is checked
// byte for byte.
QStringList contentsOf(const QString& folder) {
    QStringList found;
    // System is needed to see broken links and special files, which Qt otherwise leaves out of the
    // listing. A folder that does not exist gives an empty list, and the checks for an empty trash
    // count on that.
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString entry = root.relativeFilePath(path);
        QFile f(path);
        // Folders and links stand in the list by path alone. A link is not followed, as it may
        // lead to a device; a file that cannot be opened likewise appears without a digest.
        if (QFileInfo(path).isFile() && !QFileInfo(path).isSymLink() && f.open(QIODevice::ReadOnly))
            entry += u' ' + QString::fromLatin1(
                                QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
        found << entry;
    }
    // QDirIterator promises no order, so two listings can be compared only once sorted.
    found.sort();
    return found;
}

// Makes the missing parent folders and replaces whatever the file held. A failed ASSERT here
// leaves this helper but not the test that called it, which goes on with the failure noted.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing file and an empty one both give empty bytes, so only a comparison with real content
// shows that the file is there.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Typed as an input method commits kana, one letter at a time.
void type(QWidget* field, const QString& text) {
    // The key code says nothing, so the field has just the event's text to go by. sendEvent
    // delivers at once, without an event loop. A letter outside the basic plane would arrive as
    // two halves; the kana used here are one QChar each.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

// Keeps the roster's own order, so comparing ids also checks the order of the rows.
QStringList idsOf(const PlayerRoster& roster) {
    QStringList ids;
    for (const Player& p : roster.players())
        ids << p.id;
    return ids;
}

// Puts the whole visible state of a roster in one string, such as "main/red-star/プレイヤー1
// last=main", so that a single comparison covers order, ids, marks, names and who played last, and
// a failure prints them together.
QString described(const PlayerRoster& roster) {
    QStringList rows;
    for (const Player& p : roster.players())
        rows << p.id + u'/' + PlayerMarks::key(p.mark) + u'/' + p.name;
    return rows.join(u' ') + QStringLiteral(" last=") + roster.last();
}

// A family's folder as a family has it today, with the home and the trash inside the test's
// temporary folder: QFile::moveToTrash uses the trash of XDG_DATA_HOME for a file on the
// home's disk.
class Family : public ::testing::Test {
protected:
    // The environment and the working folder belong to the whole process, so the old values are
    // noted before anything is changed and TearDown puts them back. The variables must point into
    // root before a test moves a folder to the trash, or it would land in the real one.
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        oldHome = qgetenv("HOME");
        oldData = qgetenv("XDG_DATA_HOME");
        // Whether it was set is kept apart from its value: putting back an empty value would leave
        // the variable set where it had not been.
        hadData = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("HOME", home().toUtf8());
        qputenv("XDG_DATA_HOME", dataHome().toUtf8());
        QDir().mkpath(dataHome());
        // Whatever a failed move to the trash leaves in the working folder stays in the test's.
        oldWorking = QDir::currentPath();
        QDir().mkpath(working());
        QDir::setCurrent(working());
        // These files are compared by their digests and not loaded as a game, so the bytes need
        // not form a real record.
        writeFile(family() + QStringLiteral("/record1.dat"), QByteArray(500, '\x07'));
        writeFile(family() + QStringLiteral("/Settei.ini"), "[KaitoranText]\r\nValue=\r\n");
        writeFile(family() + QStringLiteral("/NewTuikamondai.txt"), "# questions\r\n");
    }
    void TearDown() override {
        // Leaves the working folder first, because root deletes its tree when the fixture is
        // destroyed and the process must not be standing in it.
        QDir::setCurrent(oldWorking);
        qputenv("HOME", oldHome);
        if (hadData)
            qputenv("XDG_DATA_HOME", oldData);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    QString home() const { return root.path() + QStringLiteral("/home"); }
    QString working() const { return root.path() + QStringLiteral("/working"); }
    QString dataHome() const { return home() + QStringLiteral("/.local/share"); }
    QString trashFiles() const { return dataHome() + QStringLiteral("/Trash/files"); }
    // Parent of both the family's folder and the players' folder, so a listing of lab() notices a
    // change in either, even an empty folder newly made.
    QString lab() const { return home() + QStringLiteral("/ドキュメント/夜長ラボ"); }
    QString family() const { return lab() + QStringLiteral("/ひらり文字玉2Data"); }
    QString players() const { return lab() + QStringLiteral("/ひらり文字玉2Players"); }
    QString rosterFile() const { return players() + QStringLiteral("/players.txt"); }
    PlayerFolder familyFolder() const { return PlayerFolder(family()); }

    // Takes everything with it when it goes, the home and its trash included.
    QTemporaryDir root;
    QByteArray oldHome, oldData;
    QString oldWorking;
    bool hadData = false;
};

using NoRosterFile = Family;
using Roster = Family;
using Removal = Family;
using PlayerNames = Family;

TEST_F(NoRosterFile, IsOneUnnamedPlayerInTheFamilysFolderAndReadingItWritesNothing) {
    // The listing starts at lab(), above the family's folder, so that a players' folder made
    // without need would show up as a change.
    const QStringList before = contentsOf(lab());
    PlayerRoster roster(familyFolder());
    ASSERT_EQ(roster.players().size(), 1);
    const Player& first = roster.players()[0];
    EXPECT_EQ(first.id, QStringLiteral("main"));
    // The made-up name carries a number, and main counts as number 1; a player such as p4 without
    // a readable name becomes プレイヤー4 in the same way.
    EXPECT_EQ(first.name, QStringLiteral("プレイヤー1"));
    EXPECT_EQ(first.mark, PlayerMark::RedStar);
    EXPECT_EQ(roster.folderOf(first).path(), family());
    EXPECT_EQ(roster.last(), QStringLiteral("main"));

    // Looking, remembering who played and a refused change write nothing either.
    roster.reload();
    EXPECT_TRUE(roster.setLast(QStringLiteral("main")));
    // One is refused for its empty name, the other because main is the first player. Both refusals
    // must come before any folder or list is made, or the listing below would differ.
    EXPECT_FALSE(roster.add(QString(), PlayerMark::BlueCircle));
    EXPECT_FALSE(roster.remove(QStringLiteral("main"), QString()));
    PlayerRoster again(familyFolder());
    EXPECT_EQ(contentsOf(lab()), before);
    EXPECT_FALSE(QFileInfo::exists(players()));
}

TEST_F(Roster, ChangesAreReadBackTheSameByAFreshRosterAndTheFamilysFilesStayAsTheyWere) {
    const QStringList familyBefore = contentsOf(family());
    // Each change goes through this roster, and rosters made later from the same folder can know
    // of it only through the disk. Comparing both with one expected string checks the memory and
    // the file together.
    PlayerRoster roster(familyFolder());
    const RosterResult hanako = roster.add(QStringLiteral("はなこ"), PlayerMark::BlueCircle);
    ASSERT_TRUE(hanako) << hanako.error.toStdString();
    const RosterResult taro = roster.add(QStringLiteral(" たろう "), PlayerMark::GreenTriangle);
    ASSERT_TRUE(taro) << taro.error.toStdString();
    // Ids given out start at p2, since main takes the place of the first player.
    EXPECT_EQ(hanako.id, QStringLiteral("p2"));
    EXPECT_EQ(taro.id, QStringLiteral("p3"));
    EXPECT_TRUE(QFileInfo(players() + QStringLiteral("/p2")).isDir());
    // The folder is named after the id, not the name, so the renaming below moves no files.
    EXPECT_EQ(roster.folderOf(*roster.find(QStringLiteral("p3"))).path(), players() + QStringLiteral("/p3"));

    EXPECT_TRUE(roster.rename(QStringLiteral("main"), QStringLiteral("おにいちゃん")));
    EXPECT_TRUE(roster.rename(QStringLiteral("p2"), QStringLiteral("花子")));
    EXPECT_TRUE(roster.setMark(QStringLiteral("p3"), PlayerMark::PinkHeart));
    EXPECT_TRUE(roster.setLast(QStringLiteral("p3")));
    const QString expected =
        QStringLiteral("main/red-star/おにいちゃん p2/blue-circle/花子 p3/pink-heart/たろう last=p3");
    EXPECT_EQ(described(roster), expected);
    EXPECT_EQ(described(PlayerRoster(familyFolder())), expected);

    // Removing one takes them out of the list for good, and the next one gets a new id.
    ASSERT_TRUE(roster.remove(QStringLiteral("p3"), QStringLiteral("main")));
    // p3 had played last. With p3 gone, the roster falls back to main rather than naming someone
    // who is not in the list.
    EXPECT_EQ(roster.last(), QStringLiteral("main"));
    PlayerRoster fresh(familyFolder());
    EXPECT_EQ(described(fresh), QStringLiteral("main/red-star/おにいちゃん p2/blue-circle/花子 last=main"));
    // By now p3 is neither in the list nor on the disk, yet a roster read afresh goes on to p4.
    // Giving p3 out again would let a folder brought back from the trash meet another player's.
    const RosterResult next = fresh.add(QStringLiteral("じろう"), PlayerMark::PurpleSquare);
    ASSERT_TRUE(next);
    EXPECT_EQ(next.id, QStringLiteral("p4"));

    EXPECT_EQ(contentsOf(family()), familyBefore);
}

TEST_F(Roster, AWriteThatFailsIsToldAndLeavesTheListAndFoldersAsTheyWere) {
    PlayerRoster roster(familyFolder());
    ASSERT_TRUE(roster.add(QStringLiteral("はなこ"), PlayerMark::BlueCircle));
    // Something to lose: the removal below must bring this file back with the same bytes.
    writeFile(players() + QStringLiteral("/p2/record1.dat"), "hanako's game");
    // The list replaced by a link to a device: it reads as no list, and no write goes through.
    ASSERT_TRUE(QFile::remove(rosterFile()));
    // Plain writing to /dev/null reports no error, so the refusals below depend on how the roster
    // writes its list, not on the device complaining.
    ASSERT_EQ(symlink("/dev/null", QFile::encodeName(rosterFile()).constData()), 0);
    const QStringList before = contentsOf(players());

    PlayerRoster broken(familyFolder());
    // The list reads as empty, but p2 is still found by its folder.
    ASSERT_EQ(idsOf(broken), (QStringList{QStringLiteral("main"), QStringLiteral("p2")}));
    // A new player needs a folder as well as a line in the list. When the line cannot be written,
    // the listing further down must show no p3 folder left over.
    const RosterResult added = broken.add(QStringLiteral("たろう"), PlayerMark::GreenTriangle);
    EXPECT_FALSE(added);
    EXPECT_FALSE(added.error.isEmpty());
    EXPECT_FALSE(broken.rename(QStringLiteral("p2"), QStringLiteral("花子")));
    EXPECT_FALSE(broken.setMark(QStringLiteral("main"), PlayerMark::PinkHeart));
    // The trash took the folder, the list could not be written: the folder comes back.
    const RosterResult removed = broken.remove(QStringLiteral("p2"), QStringLiteral("main"));
    EXPECT_FALSE(removed);
    EXPECT_FALSE(removed.error.isEmpty());

    // Covers the link too: it is listed without a digest, so a plain file put in its place would
    // show as a difference.
    EXPECT_EQ(contentsOf(players()), before);
    EXPECT_EQ(readFile(players() + QStringLiteral("/p2/record1.dat")), QByteArray("hanako's game"));
    // The folder was moved back out of the trash, not copied, so nothing of it remains there.
    EXPECT_TRUE(contentsOf(trashFiles()).isEmpty());
    // The list in memory is taken back as well; otherwise the window would show a removal that did
    // not happen.
    EXPECT_EQ(idsOf(broken), (QStringList{QStringLiteral("main"), QStringLiteral("p2")}));
}

TEST_F(Roster, ABrokenListLosesNoPlayersFolder) {
    PlayerRoster roster(familyFolder());
    for (const char16_t* name : {u"はなこ", u"たろう", u"じろう"})
        ASSERT_TRUE(roster.add(QString::fromUtf16(name), PlayerMark::BlueCircle));
    QDir().mkpath(players() + QStringLiteral("/p9"));   // brought back from the trash, say
    QDir().mkpath(players() + QStringLiteral("/写真")); // not ours: left alone, not listed
    // QFileInfo::exists says no for a link whose target is missing, so a number checked that way
    // alone would seem free.
    ASSERT_EQ(symlink("gone", QFile::encodeName(players() + QStringLiteral("/p10")).constData()), 0);
    writeFile(players() + QStringLiteral("/p3/record1.dat"), "taro");
    // No header, no first player, a line cut short, an unknown mark, an id twice, bad bytes.
    writeFile(rosterFile(), "garbage\n"
                            "player\tp3\tsparkly\tたろう\n"
                            "player\tp2\n"
                            "player\tp3\tblue-circle\tにせもの\n"
                            "player\tp4\tgreen-triangle\t\xff\xfe\n"
                            "player\tx1\tred-star\tだれか\n");

    const QByteArray list = readFile(rosterFile());
    PlayerRoster broken(familyFolder());
    EXPECT_EQ(readFile(rosterFile()), list) << "reading never mends the file";
    // No line names main, so it is made up and comes first. p3 keeps its name, but its unknown
    // mark is replaced and its second line ignored. p4 keeps its mark and gets a made-up name for
    // the bad bytes; x1 is dropped. Last come the players found by their folders: p2, whose line
    // was cut short, and p9, which had none. 写真 and the broken link p10 are not players.
    EXPECT_EQ(described(broken), QStringLiteral("main/red-star/プレイヤー1 p3/green-triangle/たろう "
                                                "p4/green-triangle/プレイヤー4 p2/blue-circle/プレイヤー2 "
                                                "p9/green-triangle/プレイヤー9 last=main"));
    for (const char* folder : {"p2", "p3", "p4", "p9", "写真"})
        EXPECT_TRUE(QFileInfo(players() + u'/' + QString::fromUtf8(folder)).isDir()) << folder;
    EXPECT_EQ(readFile(players() + QStringLiteral("/p3/record1.dat")), QByteArray("taro"));

    // The next player never takes a number that something stands at, not even a broken link.
    const RosterResult added = broken.add(QStringLiteral("さぶろう"), PlayerMark::PurpleSquare);
    ASSERT_TRUE(added);
    // p9 is the highest player and the broken link stands at p10, so the next free number is 11.
    EXPECT_EQ(added.id, QStringLiteral("p11"));
    // The five players listed above and さぶろう: adding one writes the mended list without dropping
    // those found by their folders.
    EXPECT_EQ(PlayerRoster(familyFolder()).players().size(), 6);
}

// The other game is another start of the program, on another player's folder.
QString inAnotherGame(const QString& family, const QStringList& change) {
    // A process of its own shares nothing with the test but the files. Its output is the answer,
    // an id when the change went through; a helper that cannot start prints nothing, so the
    // caller's comparison fails. One that hangs is killed after thirty seconds.
    QProcess game;
    game.start(QStringLiteral(HIRARI_PLAYERS_HELPER), QStringList{family} + change);
    if (!game.waitForFinished(30'000)) game.kill();
    return QString::fromUtf8(game.readAllStandardOutput());
}

TEST_F(Roster, TwoGamesOpenAtOnceKeepEachOthersChanges) {
    // Made before the other game adds anyone, so what it has read is out of date from the next
    // line on.
    PlayerRoster here(familyFolder());
    EXPECT_EQ(inAnotherGame(family(), {QStringLiteral("add"), QStringLiteral("たろう"),
                                       QStringLiteral("green-triangle")}),
              QStringLiteral("p2"));
    // Going by its own old list, this roster would give out p2 again. It has to read the file anew
    // before it chooses a number.
    const RosterResult hanako = here.add(QStringLiteral("はなこ"), PlayerMark::BlueCircle);
    ASSERT_TRUE(hanako);
    EXPECT_EQ(hanako.id, QStringLiteral("p3")) << "an id the other game gave out is never given again";
    // たろう was added by the other process, so the check for a taken name sees its changes too.
    EXPECT_EQ(here.nameProblem(QStringLiteral("たろう")), QStringLiteral("おなじ なまえの 人が もう います"));
    EXPECT_EQ(
        inAnotherGame(family(), {QStringLiteral("rename"), QStringLiteral("p3"), QStringLiteral("花子")}),
        QStringLiteral("p3"));
    // This roster last knew p3 as はなこ. Writing back that old copy along with the change to main
    // would undo the other game's 花子.
    ASSERT_TRUE(here.rename(QStringLiteral("main"), QStringLiteral("ママ")));
    EXPECT_EQ(described(PlayerRoster(familyFolder())),
              QStringLiteral("main/red-star/ママ p2/green-triangle/たろう p3/blue-circle/花子 last=main"));
}

TEST_F(Removal, PutsTheWholeFolderInTheTrash) {
    PlayerRoster roster(familyFolder());
    ASSERT_TRUE(roster.add(QStringLiteral("はなこ"), PlayerMark::BlueCircle));
    writeFile(players() + QStringLiteral("/p2/record1.dat"), QByteArray(300, '\x02'));
    writeFile(players() + QStringLiteral("/p2/history.sqlite"), "answers");
    // Paths are relative to the folder listed, so this can be compared directly with the listing
    // taken inside the trash.
    const QStringList hers = contentsOf(players() + QStringLiteral("/p2"));

    const RosterResult removed = roster.remove(QStringLiteral("p2"), QStringLiteral("main"));
    ASSERT_TRUE(removed) << removed.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(players() + QStringLiteral("/p2")));
    EXPECT_EQ(contentsOf(trashFiles() + QStringLiteral("/p2")), hers);
    // The desktop trash keeps a note beside each item, telling where it came from, and without it
    // the folder could not be restored to its place.
    EXPECT_TRUE(QFileInfo::exists(dataHome() + QStringLiteral("/Trash/info/p2.trashinfo")));
    EXPECT_EQ(idsOf(PlayerRoster(familyFolder())), QStringList{QStringLiteral("main")});
}

TEST_F(Removal, IsRefusedForTheFirstPlayerAndTheOneNowPlaying) {
    PlayerRoster roster(familyFolder());
    ASSERT_TRUE(roster.add(QStringLiteral("はなこ"), PlayerMark::BlueCircle));
    const QByteArray list = readFile(rosterFile());
    const QStringList before = contentsOf(lab());
    // The second id is the one now playing. main is refused whoever plays, and p2 just while p2
    // plays; the test above removes p2 while main plays.
    const struct {
        const char* id;
        const char* playing;
    } refused[] = {{"main", "p2"}, {"main", "main"}, {"p2", "p2"}};
    for (const auto& c : refused) {
        const RosterResult r = roster.remove(QString::fromLatin1(c.id), QString::fromLatin1(c.playing));
        EXPECT_FALSE(r) << c.id << " while " << c.playing << " plays";
        EXPECT_FALSE(r.error.isEmpty());
    }
    EXPECT_EQ(readFile(rosterFile()), list);
    // Taken with the check of the trash, this shows that the folder did not even leave for a
    // moment and stay there.
    EXPECT_EQ(contentsOf(lab()), before);
    EXPECT_TRUE(contentsOf(trashFiles()).isEmpty());
}

TEST_F(Removal, ATrashThatCannotTakeTheFolderRemovesNothing) {
    PlayerRoster roster(familyFolder());
    ASSERT_TRUE(roster.add(QStringLiteral("はなこ"), PlayerMark::BlueCircle));
    writeFile(players() + QStringLiteral("/p2/record1.dat"), "hanako's game");
    // A file where the trash should be: there is no trash to move into.
    writeFile(dataHome() + QStringLiteral("/Trash"), "not a folder");
    const QStringList before = contentsOf(lab());

    // Here the first step, the move to the trash, is what fails. The list must then not be
    // touched, for a player missing from it would still have a folder.
    const RosterResult removed = roster.remove(QStringLiteral("p2"), QStringLiteral("main"));
    EXPECT_FALSE(removed);
    EXPECT_FALSE(removed.error.isEmpty());
    EXPECT_EQ(contentsOf(lab()), before);
    EXPECT_EQ(contentsOf(working()), QStringList()) << "no stand-in for the trash is left behind";
    EXPECT_EQ(idsOf(roster), (QStringList{QStringLiteral("main"), QStringLiteral("p2")}));
    // The roster in memory and one read afresh must agree that p2 is still there; either alone
    // could hide a half-done removal.
    EXPECT_EQ(idsOf(PlayerRoster(familyFolder())),
              (QStringList{QStringLiteral("main"), QStringLiteral("p2")}));
}

TEST_F(PlayerNames, FollowTheRulesWithAShortLineForEachRefusal) {
    // Without a list main is called プレイヤー1, a made-up name that still counts as taken in the cases
    // below.
    PlayerRoster roster(familyFolder());
    ASSERT_TRUE(roster.add(QStringLiteral("Hana"), PlayerMark::BlueCircle));
    const QString empty = QStringLiteral("なまえを いれてね");
    const QString odd = QStringLiteral("なまえに つかえない もじが あります");
    const QString tooLong = QStringLiteral("なまえは 10もじまでです");
    const QString taken = QStringLiteral("おなじ なまえの 人が もう います");
    // An empty problem means the name is accepted. Length is counted in letters as a reader sees
    // them: か with the combining U+3099 is one, so ten such pairs, twenty code points, still fit,
    // while eleven plain characters do not. Spaces at the ends do not count, but one in the middle
    // stays. Line breaks, tabs, control characters and half of a surrogate pair are refused.
    const struct {
        QString name;
        QString problem;
    } cases[] = {
        {QStringLiteral("たろう"), {}},
        {QStringLiteral("  たろう　"), {}}, // spaces, the wide one too, are trimmed
        {QStringLiteral("一二三四五六七八九十"), {}},
        {QStringLiteral("か\u3099き\u3099く\u3099け\u3099こ\u3099か\u3099き\u3099く\u3099け\u3099こ\u3099"),
         {}},
        {QStringLiteral("👨‍👩‍👧👍🏽"), {}}, // two letters as a reader sees them
        {QStringLiteral("たろう たろう"), {}},
        {QString(), empty},
        {QStringLiteral(" 　 "), empty},
        {QStringLiteral("一二三四五六七八九十一"), tooLong},
        {QStringLiteral("はな\nこ"), odd},
        {QStringLiteral("はな\tこ"), odd},
        {QStringLiteral("はな\u2028こ"), odd},
        {QStringLiteral("はな\x1bこ"), odd},
        {QString(QChar(0xD800)) + QStringLiteral("はな"), odd},
        {QStringLiteral("Hana"), taken},
        {QStringLiteral("ＨＡＮＡ"), taken},
        {QStringLiteral(" hana "), taken},
        {QStringLiteral("プレイヤー1"), taken},
    };
    // Names clash when they differ just in case, in full or half width, or in the spaces around
    // them: ＨＡＮＡ and " hana " are both taken by Hana.
    for (const auto& c : cases)
        EXPECT_EQ(roster.nameProblem(c.name), c.problem) << c.name.toStdString();

    // One's own name is no clash when renaming; a refused name changes nothing.
    EXPECT_TRUE(roster.nameProblem(QStringLiteral("hana"), QStringLiteral("p2")).isEmpty());
    // The list as it stands before the two refusals, to show that neither writes it.
    const QByteArray list = readFile(rosterFile());
    // The refusal carries the same line as nameProblem, here because HANA differs from the name of
    // p2 by case alone.
    EXPECT_EQ(roster.rename(QStringLiteral("main"), QStringLiteral("HANA")).error, taken);
    EXPECT_EQ(roster.add(QStringLiteral("一二三四五六七八九十一"), PlayerMark::PinkHeart).error, tooLong);
    EXPECT_EQ(readFile(rosterFile()), list);
    EXPECT_EQ(idsOf(roster), (QStringList{QStringLiteral("main"), QStringLiteral("p2")}));
}

// The list over a family of three, the first one playing.
class ListWindow : public Family {
protected:
    // The base must run first: it makes the family's folder and points the home into root, and the
    // two players added here get their folders below it. Their ids come out as p2 and p3.
    void SetUp() override {
        Family::SetUp();
        roster = std::make_unique<PlayerRoster>(familyFolder());
        ASSERT_TRUE(roster->add(QStringLiteral("はなこ"), PlayerMark::BlueCircle));
        ASSERT_TRUE(roster->add(QStringLiteral("たろう"), PlayerMark::GreenTriangle));
    }
    // Looks for the id kept in the item's data, since the text in the row changes with the name.
    // -1 means the player has no row, which is how a test sees that a removal reached the list.
    int rowOf(PlayerListWindow& w, const QString& id) {
        for (int i = 0; i < w.list()->count(); ++i)
            if (w.list()->item(i)->data(Qt::UserRole).toString() == id) return i;
        return -1;
    }
    // A pointer, because the roster can be made only once SetUp has the folder ready. Windows work
    // on this same object, so their changes can be read from it.
    std::unique_ptr<PlayerRoster> roster;
};

TEST_F(ListWindow, ChoosingAPlayerTellsWhoOnceAndCloses) {
    enum class How { ArrowsAndEnter, Button, Click, DoubleClick };
    for (How how : {How::ArrowsAndEnter, How::Button, How::Click, How::DoubleClick}) {
        // A new window for each way of choosing, since the choice closes it. The roster is left as
        // it was, so the four rounds start alike.
        PlayerListWindow w(*roster, QStringLiteral("main"));
        // The spy counts each emission, so a second signal for the same choice would not go
        // unnoticed.
        QSignalSpy chosen(&w, &PlayerListWindow::chosen);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.list()->currentRow(), 0) << "the one playing comes highlighted";
        // Read once the window is on screen and its rows are laid out. The rectangle is in the
        // viewport's coordinates, which is why the clicks go to viewport() and not to the list.
        const QRect row2 = w.list()->visualItemRect(w.list()->item(rowOf(w, QStringLiteral("p2"))));
        switch (how) {
        // From row 0 the keys lead to 1, 2 and back to 1, which is p2; moving over the rows must
        // not choose anyone.
        case How::ArrowsAndEnter:
            QTest::keyClick(w.list(), Qt::Key_Down);
            QTest::keyClick(w.list(), Qt::Key_Down);
            QTest::keyClick(w.list(), Qt::Key_Up);
            QTest::keyClick(w.list(), Qt::Key_Return);
            break;
        case How::Button:
            w.list()->setCurrentRow(rowOf(w, QStringLiteral("p2")));
            QTest::mouseClick(w.chooseButton(), Qt::LeftButton);
            break;
        case How::Click:
            QTest::mouseClick(w.list()->viewport(), Qt::LeftButton, {}, row2.center());
            break;
        // The first click of a double click already chooses and closes. The second then reaches a
        // window that is hidden, and must not tell the choice again.
        case How::DoubleClick:
            QTest::mouseClick(w.list()->viewport(), Qt::LeftButton, {}, row2.center());
            QTest::mouseDClick(w.list()->viewport(), Qt::LeftButton, {}, row2.center());
            break;
        }
        ASSERT_EQ(chosen.size(), 1) << static_cast<int>(how);
        EXPECT_EQ(chosen[0][0].toString(), QStringLiteral("p2"));
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
}

TEST_F(ListWindow, EscapeAndTheCloseButtonKeepTheCurrentPlayer) {
    for (bool escape : {true, false}) {
        PlayerListWindow w(*roster, QStringLiteral("p2"));
        QSignalSpy chosen(&w, &PlayerListWindow::chosen);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // Moves the highlight off the one playing, so that leaving the window cannot pass for
        // choosing the row it is on.
        QTest::keyClick(w.list(), Qt::Key_Down);
        if (escape)
            QTest::keyClick(w.list(), Qt::Key_Escape);
        else
            QTest::mouseClick(w.closeButton(), Qt::LeftButton);
        EXPECT_TRUE(chosen.isEmpty());
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
}

TEST_F(ListWindow, RemovingAsksTwiceAndOnlyThenMovesTheRecordToTheTrash) {
    PlayerListWindow w(*roster, QStringLiteral("main"));
    QSignalSpy changed(&w, &PlayerListWindow::rosterChanged);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The buttons beside the list act on the highlighted row, so it is set before けす is pressed.
    w.list()->setCurrentRow(rowOf(w, QStringLiteral("p3")));
    ASSERT_TRUE(w.removeButton()->isEnabled());

    // The question takes the place of the list inside the same window, so no second dialog has to
    // be found; showsList tells which page is up.
    QTest::mouseClick(w.removeButton(), Qt::LeftButton);
    ASSERT_FALSE(w.showsList());
    const QString first = w.questionLine()->text();
    EXPECT_TRUE(first.contains(QStringLiteral("たろう")));
    // The first yes changes just the text of the question. The same button then stands for the
    // second yes.
    QTest::mouseClick(w.proceedButton(), Qt::LeftButton);
    const QString second = w.questionLine()->text();
    EXPECT_NE(second, first);
    EXPECT_TRUE(second.contains(QStringLiteral("ゴミばこ")));
    EXPECT_TRUE(QFileInfo(players() + QStringLiteral("/p3")).isDir())
        << "nothing is removed before the second yes";
    EXPECT_TRUE(changed.isEmpty());

    // Enter goes back rather than removing; so does Escape, without closing the window.
    QTest::keyClick(w.questionBackButton(), Qt::Key_Return);
    EXPECT_TRUE(w.showsList());
    // Asks from the start again and this time leaves at the first question, so both questions have
    // been backed out of.
    QTest::mouseClick(w.removeButton(), Qt::LeftButton);
    QTest::keyClick(w.questionBackButton(), Qt::Key_Escape);
    EXPECT_TRUE(w.showsList());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(QFileInfo(players() + QStringLiteral("/p3")).isDir());

    // Having gone back twice, the removal again takes the button and two yeses.
    QTest::mouseClick(w.removeButton(), Qt::LeftButton);
    QTest::mouseClick(w.proceedButton(), Qt::LeftButton);
    QTest::mouseClick(w.proceedButton(), Qt::LeftButton);
    EXPECT_TRUE(w.showsList());
    // One signal for the one removal; the two rounds that were given up sent none.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(rowOf(w, QStringLiteral("p3")), -1);
    EXPECT_TRUE(QFileInfo(trashFiles() + QStringLiteral("/p3")).isDir());
    EXPECT_FALSE(QFileInfo::exists(players() + QStringLiteral("/p3")));
}

TEST_F(ListWindow, TheFirstAndTheCurrentPlayerCannotBeRemovedAndALineSaysWhy) {
    PlayerListWindow w(*roster, QStringLiteral("p2"));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (const char* id : {"main", "p2"}) {
        // Moving the highlight is enough to set the button and its line anew; nothing has to be
        // pressed.
        w.list()->setCurrentRow(rowOf(w, QString::fromLatin1(id)));
        EXPECT_FALSE(w.removeButton()->isEnabled()) << id;
        EXPECT_TRUE(w.whyNotRemovedLine()->isVisible()) << id;
        EXPECT_FALSE(w.whyNotRemovedLine()->text().isEmpty()) << id;
    }
    // The loop ended on p2, so this is the line for the one playing. Row 0, highlighted next, is
    // main and has a different reason.
    const QString currentWhy = w.whyNotRemovedLine()->text();
    w.list()->setCurrentRow(0);
    EXPECT_NE(w.whyNotRemovedLine()->text(), currentWhy) << "each says its own reason";
    // p3 is neither the first nor the one playing, so the button comes back and the reason goes
    // away.
    w.list()->setCurrentRow(rowOf(w, QStringLiteral("p3")));
    EXPECT_TRUE(w.removeButton()->isEnabled());
    EXPECT_FALSE(w.whyNotRemovedLine()->isVisible());
}

TEST_F(ListWindow, AddingSaysARefusedNameInTheWindowAndKeepsAGoodOne) {
    PlayerListWindow w(*roster, QStringLiteral("main"));
    QSignalSpy changed(&w, &PlayerListWindow::rosterChanged);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.addButton(), Qt::LeftButton);
    ASSERT_FALSE(w.showsList());
    EXPECT_TRUE(w.nameField()->hasFocus());
    // The red star, the blue circle and the green triangle belong to the three players, so the
    // orange diamond is offered.
    EXPECT_TRUE(w.markButton(PlayerMark::OrangeDiamond)->isChecked()) << "a mark nobody has yet";

    // たろう is already p3. Enter in the field tries to keep the name, and the refusal stays on this
    // page so that it can be put right.
    type(w.nameField(), QStringLiteral("たろう"));
    QTest::keyClick(w.nameField(), Qt::Key_Return);
    EXPECT_FALSE(w.showsList());
    EXPECT_TRUE(w.nameProblemLine()->isVisible());
    EXPECT_EQ(w.nameProblemLine()->text(), QStringLiteral("おなじ なまえの 人が もう います"));
    EXPECT_TRUE(changed.isEmpty());

    // Typing adds to what is in the field, so the refused name is cleared first.
    w.nameField()->clear();
    type(w.nameField(), QStringLiteral("じろう"));
    EXPECT_FALSE(w.nameProblemLine()->isVisible()) << "the line goes as the name is changed";
    // Overrides the mark that was offered; the player must be kept with the one pressed last.
    QTest::mouseClick(w.markButton(PlayerMark::PinkHeart), Qt::LeftButton);
    QTest::mouseClick(w.keepButton(), Qt::LeftButton);
    EXPECT_TRUE(w.showsList());
    EXPECT_EQ(changed.size(), 1);
    // Looked up in the roster the window was given, which the window itself has changed. The
    // refused try used up no number, so the id is p4.
    const Player* added = roster->find(QStringLiteral("p4"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->name, QStringLiteral("じろう"));
    EXPECT_EQ(added->mark, PlayerMark::PinkHeart);
    // The new player's row is highlighted, so that Enter or the choose button can go straight on
    // with them.
    EXPECT_EQ(w.list()->currentRow(), rowOf(w, QStringLiteral("p4")));
    EXPECT_EQ(described(PlayerRoster(familyFolder())), described(*roster));
}

TEST_F(ListWindow, RenamingChangesTheNameAndTheMarkAndEscapeChangesNothing) {
    PlayerListWindow w(*roster, QStringLiteral("main"));
    QSignalSpy changed(&w, &PlayerListWindow::rosterChanged);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Pointing at a row is enough for the buttons beside the list; a click on it would choose.
    const QRect row = w.list()->visualItemRect(w.list()->item(rowOf(w, QStringLiteral("p2"))));
    // A move without a press: the row under the pointer becomes the one that the rename button
    // works on.
    QTest::mouseMove(w.list()->viewport(), row.center());
    QTest::mouseClick(w.renameButton(), Qt::LeftButton);
    EXPECT_EQ(w.nameField()->text(), QStringLiteral("はなこ"));
    EXPECT_TRUE(w.markButton(PlayerMark::BlueCircle)->isChecked());
    // An unfinished change for Escape to throw away. Escape closes the edit page here, not the
    // window.
    type(w.nameField(), QStringLiteral("ちゃん"));
    QTest::keyClick(w.nameField(), Qt::Key_Escape);
    EXPECT_TRUE(w.showsList());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(roster->find(QStringLiteral("p2"))->name, QStringLiteral("はなこ"));

    QTest::mouseClick(w.renameButton(), Qt::LeftButton);
    // Replaces the whole name, where type() would put letters in one by one.
    w.nameField()->setText(QStringLiteral("花子"));
    QTest::mouseClick(w.markButton(PlayerMark::PurpleSquare), Qt::LeftButton);
    QTest::keyClick(w.nameField(), Qt::Key_Return);
    EXPECT_TRUE(w.showsList());
    // The name and the mark are kept together with one signal, and the edit left by Escape sent
    // none.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(
        described(PlayerRoster(familyFolder())),
        QStringLiteral("main/red-star/プレイヤー1 p2/purple-square/花子 p3/green-triangle/たろう last=main"));
    // The row is still highlighted after the list was filled with the new name.
    EXPECT_EQ(w.list()->currentItem()->text(), QStringLiteral("花子"));
}

TEST_F(ListWindow, AtAStartOffersWhoPlayedLastAndMarksNobodyAsPlaying) {
    ASSERT_TRUE(roster->setLast(QStringLiteral("p3")));
    // An empty id stands for nobody playing yet. The highlight then goes to the last player, where
    // it would otherwise go to the one playing.
    PlayerListWindow w(*roster, QString());
    EXPECT_EQ(w.list()->currentRow(), rowOf(w, QStringLiteral("p3")));
    for (int i = 0; i < w.list()->count(); ++i)
        EXPECT_FALSE(w.list()->item(i)->text().contains(QStringLiteral("いま"))) << i;
    // p3 played last but is not playing now, and having played last does not protect from removal.
    EXPECT_TRUE(w.removeButton()->isEnabled());
}

TEST_F(ListWindow, ARemovalTheTrashRefusesIsSaidInARedLineAndTheRowStays) {
    // A plain file where the trash folder belongs makes each move to the trash fail, while the
    // list itself could still be written.
    writeFile(dataHome() + QStringLiteral("/Trash"), "not a folder");
    PlayerListWindow w(*roster, QStringLiteral("main"));
    QSignalSpy changed(&w, &PlayerListWindow::rosterChanged);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.list()->setCurrentRow(rowOf(w, QStringLiteral("p2")));
    QTest::mouseClick(w.removeButton(), Qt::LeftButton);
    // The trash is tried only after the second yes, so both questions come as usual before the
    // failure shows.
    QTest::mouseClick(w.proceedButton(), Qt::LeftButton);
    QTest::mouseClick(w.proceedButton(), Qt::LeftButton);
    EXPECT_TRUE(w.showsList());
    EXPECT_TRUE(w.listProblemLine()->isVisible());
    EXPECT_EQ(w.listProblemLine()->text(), QStringLiteral("ゴミばこに うつせなかったので、けしませんでした"));
    // The highlight stays on the player who was to be removed, and no change is told, since the
    // roster is as it was.
    EXPECT_EQ(w.list()->currentRow(), rowOf(w, QStringLiteral("p2")));
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(QFileInfo(players() + QStringLiteral("/p2")).isDir());
}

TEST_F(ListWindow, TabGoesThroughEachPageInReadingOrder) {
    PlayerListWindow w(*roster, QStringLiteral("main"));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Sends each Tab to whatever has the focus then, so the result is the real chain from one
    // control to the next. The starting control is not in the list, just the ones reached after
    // it.
    const auto tabbing = [&w](QWidget* from, int steps) {
        from->setFocus();
        QList<QWidget*> seen;
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget();
        }
        return seen;
    };
    // The first player is highlighted, so けす cannot be pressed and is passed over.
    EXPECT_EQ(tabbing(w.list(), 4),
              (QList<QWidget*>{w.chooseButton(), w.addButton(), w.renameButton(), w.closeButton()}));
    QTest::mouseClick(w.addButton(), Qt::LeftButton);
    QList<QWidget*> edit;
    // Each mark is a stop of its own, in the order of PlayerMarks::all(), so a new mark there also
    // needs its place in the chain.
    for (PlayerMark mark : PlayerMarks::all())
        edit << w.markButton(mark);
    edit << w.keepButton() << w.editBackButton();
    // As many steps as there are controls expected: starting from the name field, the last Tab
    // must land on the button that goes back.
    EXPECT_EQ(tabbing(w.nameField(), edit.size()), edit);
}

TEST_F(ListWindow, EveryControlHasAKanaName) {
    PlayerListWindow w(*roster, QStringLiteral("main"));
    for (QWidget* c : w.findChildren<QWidget*>()) {
        // Only what can take the focus needs a name of its own. Labels speak through their text.
        if (!c->focusPolicy() || qobject_cast<QLabel*>(c) || !c->parentWidget()) continue;
        // Leaves out the parts inside Qt's scroll areas, such as the viewport and the scroll bars,
        // and the stack that holds the pages.
        if (c->inherits("QScrollBar") || c->parentWidget()->inherits("QAbstractScrollArea") ||
            c->inherits("QStackedWidget"))
            continue;
        EXPECT_FALSE(c->accessibleName().isEmpty()) << c->metaObject()->className();
    }
}

TEST(PlayerButton, ShrinksANameToFitAndCutsOnlyWhatStillDoesNotFitAfterAWholeLetter) {
    // whole means the text comes back uncut, smaller that its font had to shrink. Ten wide letters
    // fit once the font is smaller, while sixteen kana have to be cut as well. A cut name is
    // expected in a small font too, since shrinking comes before cutting.
    const struct {
        QString name;
        bool whole;
        bool smaller;
    } cases[] = {
        {QStringLiteral("はなこ"), true, false},
        {QStringLiteral("ＷＷＷＷＷＷＷＷＷＷ"), true, true},
        {QStringLiteral("じゅげむじゅげむごこうのすりきれ"), false, true},
        // Letters of several code points each.
        {QStringLiteral("👨‍👩‍👧").repeated(12), false, true},
    };
    // One kana is sure to fit, so its font has the full size against which the others are
    // measured.
    const int largest = PlayerButton::fitName(QStringLiteral("あ")).font.pixelSize();
    for (const auto& c : cases) {
        const PlayerButton::FittedName fitted = PlayerButton::fitName(c.name);
        // Measured with the font that was chosen: text and font belong together, and either one
        // alone could still run over the box.
        EXPECT_LE(QFontMetricsF(fitted.font).horizontalAdvance(fitted.text), PlayerButton::nameBox().width());
        EXPECT_EQ(fitted.text == c.name, c.whole) << c.name.toStdString();
        EXPECT_EQ(fitted.font.pixelSize() < largest, c.smaller) << c.name.toStdString();
        if (!c.whole) {
            // What is shown is the name's own beginning, cut where a letter ends.
            ASSERT_TRUE(fitted.text.endsWith(QChar(0x2026))) << fitted.text.toStdString();
            // The ellipsis is a single QChar, so taking one off leaves exactly the part of the
            // name that is shown.
            const QString kept = fitted.text.chopped(1);
            EXPECT_TRUE(c.name.startsWith(kept));
            QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, c.name);
            // Positions count QChars, as size() does. One family in the last case is 8 of them,
            // three surrogate pairs and two joiners, so a cut may fall at 8 or 16 but not between.
            letters.setPosition(kept.size());
            EXPECT_TRUE(letters.isAtBoundary()) << fitted.text.toStdString();
        }
    }
}

// The button drawn as the game would draw it, at scale 1 and 2.
QImage shot(PlayerButton& button, qreal dpr) {
    // The image is sized in device pixels, 288 by 56 at scale 2, while the ratio set next lets the
    // button go on painting in its own 144 by 28.
    QImage img((QSizeF(button.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    // A new QImage holds leftover memory, which could be counted as letters wherever the button
    // paints nothing.
    img.fill(Qt::transparent);
    // DrawChildren without the window background keeps Qt from filling behind the button, so what
    // is in the image is its own painting.
    button.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// Counts the solid, almost white middle of a stroke. The blended pixels along its edges fall below
// the limit and are left out, both inside the name's box and around it.
bool isLetter(QRgb px) {
    return qAlpha(px) == 255 && qRed(px) > 235 && qGreen(px) > 235 && qBlue(px) > 235;
}

TEST(PlayerButton, ShowsTheNameWholeInsideItsSlateFaceAtEveryScale) {
    PlayerButton button;
    EXPECT_EQ(button.size(), QSize(144, 28));
    for (const QString& name : {QStringLiteral("はなこ"), QStringLiteral("ＷＷＷＷＷＷＷＷＷＷ")}) {
        button.setPlayer(name, PlayerMark::GreenTriangle);
        EXPECT_EQ(button.accessibleName(), QStringLiteral("あそぶ人：") + name);
        for (qreal dpr : {1.0, 2.0}) {
            const QImage img = shot(button, dpr);
            ASSERT_EQ(img.size(), QSize(qRound(144 * dpr), qRound(28 * dpr)));
            // nameBox is in the button's own units, but the pixels are counted in the image's, so
            // the box grows with the scale.
            const QRectF inside(PlayerButton::nameBox().topLeft() * dpr,
                                PlayerButton::nameBox().size() * dpr);
            // A pixel is placed by its middle, hence the half added to x and y; one on the edge of
            // the box then belongs clearly to one side.
            int letters = 0, outside = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (isLetter(img.pixel(x, y))) (inside.contains(x + 0.5, y + 0.5) ? letters : outside)++;
            // The same name covers four times as many pixels at scale 2, so the least number rises
            // from 30 to 120.
            EXPECT_GT(letters, 30 * dpr * dpr) << name.toStdString() << " at " << dpr;
            // Demands more than a name that keeps to its box: the face and the mark may have no
            // almost white pixel either.
            EXPECT_EQ(outside, 0) << name.toStdString() << " at " << dpr;
            // The face is the slate of せってい, its mark the player's own.
            const QColor middle = img.pixelColor(qRound(140 * dpr), qRound(14 * dpr));
            // Taken near the right edge at half height. Comparing two channels, and not an exact
            // colour, lets the shade change as long as it stays bluish.
            EXPECT_LT(middle.red(), middle.blue()) << dpr;
            const QColor mark = img.pixelColor(qRound(PlayerButton::markBox().center().x() * dpr),
                                               qRound(PlayerButton::markBox().center().y() * dpr));
            // The player was given the green triangle, so its middle must be clearly green; the
            // margin of 60 rules out the greyish blue of the face.
            EXPECT_GT(mark.green(), mark.red() + 60) << dpr;
        }
    }
    EXPECT_EQ(button.toolTip(), QStringLiteral("だれが あそぶ？：あそぶ人を かえる"));
}

} // namespace
