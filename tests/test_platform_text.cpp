#include "platform/cp932.h"
#include "platform/text_lines.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
