#include "platform/cp932.h"
#include "save/ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeRaw(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(IniFile, UpdatesFilesAsTheSaveStepsExpect) {
    struct Case {
        const char* name;
        const char* before; // null: no file
        std::vector<std::array<const char*, 3>> writes;
        const char* after;
    };
    const std::vector<Case> cases = {
        {"built-in question into no file: three lines", nullptr, {{"KaitoranText", "Value", "おにに"}},
         "[KaitoranText]\r\nValue=おにに\r\n\r\n"},
        {"empty answer row ends with the equals sign", nullptr, {{"KaitoranText", "Value", ""}},
         "[KaitoranText]\r\nValue=\r\n\r\n"},
        {"additional question: its section first",
         nullptr,
         {{"TuikaMondai", "Mondai", "いぬ"}, {"TuikaMondai", "Seikai", "犬"}, {"KaitoranText", "Value", "い"}},
         "[TuikaMondai]\r\nMondai=いぬ\r\nSeikai=犬\r\n\r\n[KaitoranText]\r\nValue=い\r\n\r\n"},
        {"new section appended after an existing one",
         "[KaitoranText]\r\nValue=あ\r\n\r\n",
         {{"TuikaMondai", "Mondai", "いぬ"}, {"TuikaMondai", "Seikai", "犬"}, {"KaitoranText", "Value", "い"}},
         "[KaitoranText]\r\nValue=い\r\n\r\n[TuikaMondai]\r\nMondai=いぬ\r\nSeikai=犬\r\n\r\n"},
        {"names differing in case are the same entry",
         "[kaitorantext]\r\nVALUE=あ\r\n",
         {{"KaitoranText", "Value", "う"}},
         "[kaitorantext]\r\nVALUE=う\r\n\r\n"},
        {"comments, blank lines and lines before a section vanish; other lines stay",
         "junk\r\n; comment\r\n\r\n[Other]\r\n  Key = v  \r\nno entry\r\n\r\n[KaitoranText]\r\nValue=あ",
         {{"KaitoranText", "Value", "い"}},
         "[Other]\r\nKey=v\r\nno entry\r\n\r\n[KaitoranText]\r\nValue=い\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Settei.ini"));
        if (c.before) writeRaw(path, Cp932::encode(QString::fromUtf8(c.before)));
        IniFile ini;
        ASSERT_TRUE(ini.open(path));
        for (const auto& w : c.writes) {
            ini.writeString(QString::fromUtf8(w[0]), QString::fromUtf8(w[1]), QString::fromUtf8(w[2]));
        }
        ASSERT_TRUE(ini.updateFile());
        EXPECT_EQ(Cp932::decode(readAll(path)), QString::fromUtf8(c.after));
    }
}

TEST(IniFile, ReadsValuesTrimmedCaseInsensitivelyWithDefaults) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Settei.ini"));
    writeRaw(path, Cp932::encode(QStringLiteral("[tuikamondai]\r\n mondai =  いぬも　 \r\n\tSeikai=a=b\r\n[KaitoranText]\n"
                                                "Value\r\n")));
    IniFile ini;
    ASSERT_TRUE(ini.open(path));
    struct Case {
        const char *section, *key, *expected;
    };
    const Case cases[] = {
        {"TuikaMondai", "Mondai", "いぬも　"}, // ASCII spaces trimmed, the ideographic space kept
        {"TUIKAMONDAI", "SEIKAI", "a=b"},      // the key ends at the first '='
        {"KaitoranText", "Value", "(default)"}, // a line without '=' is no entry
        {"Missing", "Value", "(default)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("(default)")),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    }
}

TEST(IniFile, OpensAMissingFileEmptyAndReportsAnUnreadableOne) {
    QTemporaryDir dir;
    IniFile ini;
    EXPECT_TRUE(ini.open(dir.filePath(QStringLiteral("none.ini"))));
    EXPECT_TRUE(ini.lines().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.ini"))));
    EXPECT_FALSE(ini.open(dir.path())); // a folder in the file's place
}
