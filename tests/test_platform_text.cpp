#include "platform/cp932.h"
#include "platform/text_encoding.h"
#include "platform/text_lines.h"
#include "platform/whole_file.h"
#include "odd_files.h"
#include "watchdog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <ctime>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

TEST(Cp932, RoundTripsJapaneseTextThroughShiftJisBytes) {
    const QString text = QStringLiteral("鬼に金棒 おににかなぼう ～①－ ABC");
    const QByteArray bytes = Cp932::encode(text);
    EXPECT_EQ(bytes.left(4), QByteArray("\x8B\x53\x82\xC9", 4)); // 鬼 に
    EXPECT_EQ(Cp932::decode(bytes), text);
}

TEST(Cp932, ReplacesAnUnencodableCharacterWithAQuestionMarkAndGoesOn) {
    // U+1F600 lies outside the BMP and outside CP932; U+00E9 is not in CP932 either.
    const QString text = QStringLiteral("あ") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("é い");
    EXPECT_EQ(Cp932::decode(Cp932::encode(text)), QStringLiteral("あ??い").insert(3, u' '));
}

TEST(Cp932, DecodesInvalidBytesAsReplacementCharacters) {
    EXPECT_EQ(Cp932::decode(QByteArray("a\x81z", 3)).front(), u'a');
    EXPECT_FALSE(Cp932::decode(QByteArray("a\xFF", 2)).isEmpty());
}

namespace {

QByteArray encoded(QStringConverter::Encoding encoding, const QString& text) {
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

QByteArray utf16le(const QString& text) {
    return encoded(QStringConverter::Utf16LE, text);
}

} // namespace

TEST(TextEncoding, TellsUtf16AndUtf8FromCp932WithoutAByteOrderMark) {
    using E = TextEncoding::Encoding;
    const QByteArray japanese = Cp932::encode(QStringLiteral("猫に小判\r\nねこにこばん\r\n"));
    struct Case {
        const char* name;
        QByteArray bytes;
        E encoding;
    };
    const Case cases[] = {
        {"nothing", QByteArray(), E::Cp932},
        {"pure ASCII", "Time is money\r\ntaimu izu manee\r\n", E::Cp932},
        {"CP932", japanese, E::Cp932},
        // The NUL and the CR make a UTF-16 line break, but the LF after them falls on the other side.
        {"CP932 with a NUL before a line break",
         Cp932::encode(QStringLiteral("猫に")) + QByteArray("\0\r\n", 3) + japanese, E::Cp932},
        // C3 A9 is ﾃｩ in CP932 and é in UTF-8: no Japanese letter, so CP932.
        {"CP932 half-width katakana that UTF-8 reads as a Latin letter", "caf\xC3\xA9\r\n", E::Cp932},
        {"UTF-8 with one broken byte", QStringLiteral("猫に小判").toUtf8() + "\xFF\r\n", E::Cp932},
        {"UTF-16 of an odd number of bytes", utf16le(QStringLiteral("猫\r\n")) + "x", E::Cp932},
        {"UTF-16 LE of ASCII with no line break", utf16le(QStringLiteral("abc")), E::Utf16LE},
        {"UTF-16 BE", encoded(QStringConverter::Utf16BE, QStringLiteral("猫\r\n")), E::Utf16BE},
        {"UTF-8 of one Japanese letter", QStringLiteral("あ").toUtf8(), E::Utf8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextEncoding::detect(c.bytes), c.encoding) << c.name;
}

TEST(TextEncoding, DecodesWithoutTheByteOrderMarkAndMarksBrokenBytes) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"UTF-16 LE", QByteArray("\xFF\xFE\x2B\x73\x0D\x00", 6), QStringLiteral("猫\r")},
        {"UTF-16 BE", QByteArray("\xFE\xFF\x73\x2B", 4), QStringLiteral("猫")},
        {"UTF-16 with a byte left over", QByteArray("\xFF\xFE\x2B\x73\x0D", 5), QStringLiteral("猫\uFFFD")},
        {"UTF-8", "\xEF\xBB\xBF\xE7\x8C\xAB", QStringLiteral("猫")},
        {"UTF-8 with a broken byte", "\xEF\xBB\xBF\xE7\x8C\xAB\xFF", QStringLiteral("猫\uFFFD")},
        {"a second mark is a letter", "\xEF\xBB\xBF\xEF\xBB\xBF\xE7\x8C\xAB", QStringLiteral("\uFEFF猫")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextEncoding::decode(c.bytes).text, c.text) << c.name;
}

TEST(TextLines, LoadAnyEncodingReadsAUtf16FileThatLoadReadsAsCp932) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("問題.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xFF\xFE" + utf16le(QStringLiteral("猫に小判\r\nねこ\r\n")));
    f.close();
    QStringList lines;
    ASSERT_EQ(TextLines::loadAnyEncoding(path, lines), WholeFile::ReadResult::Read);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("猫に小判"), QStringLiteral("ねこ")}));
    // The settings file still takes CP932 only.
    ASSERT_EQ(TextLines::load(path, lines), WholeFile::ReadResult::Read);
    EXPECT_NE(lines.value(0), QStringLiteral("猫に小判"));
}

TEST(TextLines, SplitsOnCrLfLoneCrAndLoneLfAndKeepsAnUnendedLastLine) {
    struct Case {
        const char* text;
        QStringList lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb\n", {"a", "", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(TextLines::split(QString::fromUtf8(c.text)), c.lines) << c.text;
}

TEST(TextLines, WritesEveryLineWithCrLfInCp932AndReadsItBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("問題.txt"));
    const QStringList lines{QStringLiteral("鬼に金棒"), QString(), QStringLiteral("  おににかなぼう ")};
    ASSERT_TRUE(TextLines::write(path, lines));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 3);
    QStringList back;
    ASSERT_TRUE(TextLines::read(path, back));
    EXPECT_EQ(back, lines);
}

TEST(TextLines, ReportsAMissingFileAndAnUnwritableFolder) {
    QStringList lines;
    EXPECT_FALSE(TextLines::read(QStringLiteral("/nonexistent/x.txt"), lines));
    EXPECT_FALSE(TextLines::write(QStringLiteral("/nonexistent/x.txt"), {QStringLiteral("a")}));
}


TEST(WholeFile, ReadsOnlyRegularFilesAndNeverBlocksOnAPipeOrADevice) {
    using R = WholeFile::ReadResult;
    struct Case {
        Kind kind;
        R result;
    };
    const Case cases[] = {
        {Kind::Regular, R::Read},     {Kind::LinkToRegular, R::Read},  {Kind::Fifo, R::Unreadable},
        {Kind::LinkToZero, R::Unreadable}, {Kind::Folder, R::Unreadable}, {Kind::LinkToFolder, R::Unreadable},
        {Kind::DanglingLink, R::Missing},  {Kind::Nothing, R::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kindName(c.kind));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("record1.dat"));
        make(c.kind, path);
        const Watchdog watchdog(kindName(c.kind));
        QByteArray bytes = "untouched";
        EXPECT_EQ(WholeFile::read(path, bytes, 2032), c.result);
        EXPECT_EQ(bytes, c.result == R::Read ? QByteArray("abc") : QByteArray("untouched"));
        bytes = "untouched";
        EXPECT_EQ(WholeFile::readFront(path, bytes, 2032), c.result);
        QStringList lines{QStringLiteral("untouched")};
        EXPECT_EQ(TextLines::load(path, lines), c.result);
        EXPECT_EQ(TextLines::read(path, lines), c.result == R::Read);
    }
}

TEST(WholeFile, ALongerFileIsRefusedWholeOrReadOnlyAtItsFront) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    const QByteArray bytes(200000, 'x');
    make(Kind::Regular, path, bytes);
    QByteArray got;
    EXPECT_EQ(WholeFile::read(path, got, 200000), WholeFile::ReadResult::Read);
    EXPECT_EQ(got, bytes);
    EXPECT_EQ(WholeFile::read(path, got, 199999), WholeFile::ReadResult::Unreadable);
    EXPECT_EQ(WholeFile::readFront(path, got, 2032), WholeFile::ReadResult::Read);
    EXPECT_EQ(got, bytes.left(2032));
}

TEST(WholeFile, WritesThroughALinkAndKeepsIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("synced"))));
    const QString link = dir.filePath(QStringLiteral("record1.dat"));
    const QString target = dir.filePath(QStringLiteral("synced/record1.dat"));
    make(Kind::Regular, target, "old");
    // A relative link, as `ln -s` makes them, through a second link.
    ASSERT_EQ(symlink("synced/record1.dat", QFile::encodeName(dir.filePath(QStringLiteral("hop"))).constData()), 0);
    ASSERT_EQ(symlink("hop", QFile::encodeName(link).constData()), 0);
    ASSERT_TRUE(WholeFile::replace(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(dir.filePath(QStringLiteral("hop"))).absoluteFilePath());
    QByteArray got;
    ASSERT_EQ(WholeFile::read(target, got, 100), WholeFile::ReadResult::Read);
    EXPECT_EQ(got, "new");
    // A link whose target is gone: the target is made, as an editor would.
    const QString dangling = dir.filePath(QStringLiteral("Settei.ini"));
    ASSERT_EQ(symlink("synced/Settei.ini", QFile::encodeName(dangling).constData()), 0);
    ASSERT_TRUE(WholeFile::replace(dangling, "[KaitoranText]\r\n"));
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    ASSERT_EQ(WholeFile::read(dir.filePath(QStringLiteral("synced/Settei.ini")), got, 100), WholeFile::ReadResult::Read);
    EXPECT_EQ(got, "[KaitoranText]\r\n");
}

TEST(WholeFile, NeverReplacesAPipeAFolderOrALoopOfLinks) {
    // Only things inside the temporary folder: a write that went through would harm nothing else.
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    make(Kind::Fifo, fifo);
    const QString linkToFifo = dir.filePath(QStringLiteral("link to fifo"));
    ASSERT_TRUE(QFile::link(fifo, linkToFifo));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    make(Kind::Folder, folder);
    const QString loop = dir.filePath(QStringLiteral("loop"));
    ASSERT_TRUE(QFile::link(loop, loop));
    const Watchdog watchdog("writing beside a pipe");
    for (const QString& path : {fifo, linkToFifo, folder, loop}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(WholeFile::replace(path, "bytes"));
    }
    EXPECT_EQ(kindAt(fifo), S_IFIFO);
    EXPECT_TRUE(QFileInfo(linkToFifo).isSymLink());
    EXPECT_TRUE(QFileInfo(loop).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 4);
}

TEST(WholeFile, RemovesOnlyTheWritersOwnOldLeftovers) {
    QTemporaryDir dir;
    const QStringList names{QStringLiteral("record1.dat"), QStringLiteral("Settei.ini"),
                            QStringLiteral("NewTuikamondai.txt")};
    struct Case {
        const char* entry;
        Kind kind;
        bool old;
        bool removed;
    };
    const Case cases[] = {
        {"record1.dat.yqswWa", Kind::Regular, true, true},
        {"Settei.ini.JnPhcP", Kind::Regular, true, true},
        {"NewTuikamondai.txt.aBcDeF", Kind::Regular, true, true},
        {"record1.dat.xYzzyQ", Kind::Regular, false, false}, // another run may be writing it now
        {"record1.dat.AbCdEf", Kind::LinkToRegular, true, false},
        {"record1.dat.QwErTy", Kind::Folder, true, false},
        {"record1.dat.backup", Kind::Regular, true, false}, // a copy made by hand
        {"record1.dat.BACKUP", Kind::Regular, true, false},
        {"Settei.ini.Backup", Kind::Regular, true, false},
        {"record1.dat.yqsw1a", Kind::Regular, true, false},
        {"record1.dat.yqswWab", Kind::Regular, true, false},
        {"record2.dat.yqswWa", Kind::Regular, true, false},
        {"history.sqlite.yqswWa", Kind::Regular, true, false},
        {"record1.dat", Kind::Regular, true, false},
    };
    const std::time_t longAgo = std::time(nullptr) - 120;
    const struct timeval times[2] = {{longAgo, 0}, {longAgo, 0}};
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.entry));
        make(c.kind, path);
        // lutimes: a link's own time, and its target's below, so that only the kind spares it.
        if (c.old) {
            ASSERT_EQ(lutimes(QFile::encodeName(path).constData(), times), 0);
        }
    }
    ASSERT_EQ(utimes(QFile::encodeName(dir.filePath(QStringLiteral("elsewhere.bin"))).constData(), times), 0);

    WholeFile::removeLeftovers(dir.path(), names);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(QFileInfo(dir.filePath(QString::fromLatin1(c.entry))).exists() ||
                      QFileInfo(dir.filePath(QString::fromLatin1(c.entry))).isSymLink(),
                  !c.removed);
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere.bin"))));
}
