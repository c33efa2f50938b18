#include "app/form1.h"
#include "catalogue/tuika_loader.h"
#include "fakes.h"
#include "platform/cp932.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Holds no count: the tests put the number in front, so two pairs are announced as 2 followed by
// this text.
const QString Loaded = QStringLiteral("個の追加問題を読み込みました。");
const QString Unreadable = QStringLiteral("ファイルを読み込めませんでした。");

// A header of 14 lines whose lines 10 and 11 carry `version`.
QStringList header(const QString& version = QStringLiteral("v2")) {
    QStringList h;
    for (int i = 1; i <= 14; ++i)
        h << QStringLiteral("# header %1").arg(i);
    h[9] = QStringLiteral("# 書式 ") + version;
    h[10] = QStringLiteral("# 例 ") + version;
    return h;
}

QByteArray crlf(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += Cp932::encode(l) + "\r\n";
    return bytes;
}

// ASSERT_TRUE needs a void function and returns from this helper alone: after a failed open the
// test is marked as failed but runs on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString crlfText(const QStringList& lines) {
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    return text;
}

// Adds no byte-order mark: QStringEncoder writes one only when a flag asks for it, so the cases
// that want a mark put its bytes in front themselves.
QByteArray encoded(QStringConverter::Encoding encoding, const QString& text) {
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

// The files as they lie on disk when the program starts, and the main window built over them.
struct Start {
    FakeServices fs;
    // Declared after fs so that it is destroyed first: the form is built on the services that fs
    // holds.
    std::unique_ptr<TForm1> form;

    QString playerPath() const { return fs.folders.dataFolder() + QStringLiteral("/NewTuikamondai.txt"); }
    QString templatePath() const { return fs.folders.program + QStringLiteral("Data/tuikamondai.txt"); }

    void setPlayer(const QByteArray& bytes) {
        // The data folder may not exist yet. setTemplate() makes no folder, so it relies on the
        // program's Data folder being there already.
        QDir().mkpath(fs.folders.dataFolder());
        writeBytes(playerPath(), bytes);
    }
    void setTemplate(const QByteArray& bytes) { writeBytes(templatePath(), bytes); }
    void run() { form = std::make_unique<TForm1>(fs.services, fs.playerFolder); }
};

} // namespace

TEST(TuikaLoader, LoadsTheQuestionPairsOfThePlayersFile) {
    const QString a40(40, u'あ');
    const QString i41(41, u'い');
    struct Case {
        const char* name;
        QStringList questionLines; // from line 15 on
        QStringList jukugo;
        QStringList yomi;
    };
    // Blank lines are dropped before lines are paired, so a blank between a form and its reading
    // does not shift the pairs. A lone last line has no reading and is ignored: five lines give
    // two pairs. In the 40-letter case three pairs are read, the one with 41 letters is skipped
    // whole, and two remain.
    const Case cases[] = {
        {"one pair on lines 15 and 16", {"鬼に金棒", "おににかなぼう"}, {"鬼に金棒"}, {"おににかなぼう"}},
        {"blank and space-only lines between and inside pairs",
         {"", "鬼に金棒", "   ", "\t", "おににかなぼう", "", "猫に小判", " \t ", "ねこにこばん", ""},
         {"鬼に金棒", "猫に小判"},
         {"おににかなぼう", "ねこにこばん"}},
        {"five lines: the fifth is ignored", {"a", "あ", "b", "い", "c"}, {"a", "b"}, {"あ", "い"}},
        {"a reading of 40 letters is taken, one of 41 is skipped",
         {"長い", a40, "長すぎる", i41, "次", "つぎ"},
         {"長い", "次"},
         {a40, "つぎ"}},
        {"spaces, tabs and controls are trimmed, ideographic spaces stay",
         {" \t鬼に金棒  ", "\tおににかなぼう \x01", "　猫に小判", "　ねこにこばん　"},
         {"鬼に金棒", "　猫に小判"},
         {"おににかなぼう", "　ねこにこばん　"}},
        {"a single question line", {"", "鬼に金棒", " "}, {}, {}},
        {"no question lines", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start s;
        s.setTemplate(crlf(header()));
        s.setPlayer(crlf(header() + c.questionLines));
        s.run();
        const TForm1& f = *s.form;
        const auto n = static_cast<int32_t>(c.yomi.size());
        EXPECT_EQ(f.Catalogue.TuikaJukugos, n);
        EXPECT_EQ(f.Catalogue.TuikaJukugo, c.jukugo);
        EXPECT_EQ(f.Catalogue.TuikaYomi, c.yomi);
        EXPECT_EQ(f.Play->Game.TuikaShutudaiSumi, QList<bool>(n, false));
        EXPECT_EQ(f.Play->Game.TuikaShutudaiCount, 0);
        ASSERT_EQ(f.Catalogue.SpeakMoji.size(), QuestionCatalogue::BuiltinSlots + n);
        // Added pairs are numbered on from FirstTuikaNo in file order, skipped ones taking no
        // number, and the speech bytes sit at that same number.
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(f.Catalogue.MondaiSeikai(QuestionCatalogue::FirstTuikaNo + k), c.jukugo[k]);
            EXPECT_EQ(f.Catalogue.MondaiYomi(QuestionCatalogue::FirstTuikaNo + k), c.yomi[k]);
            EXPECT_EQ(f.Catalogue.SpeakMoji[QuestionCatalogue::FirstTuikaNo + k], Cp932::encode(c.yomi[k]));
        }
        // One number past the last pair must give an empty string. For the cases without pairs
        // that is FirstTuikaNo itself.
        EXPECT_EQ(f.Catalogue.MondaiYomi(QuestionCatalogue::FirstTuikaNo + n), QString());
        EXPECT_EQ(s.fs.dialogs.messages, QStringList{QString::number(n) + Loaded});
    }
}

TEST(TuikaLoader, ReadsThePlayersFileInTheEncodingItWasSavedIn) {
    // 一 and 　 put a NUL byte in a UTF-16 unit, 上 and 不 a line-break byte: neither may fool the
    // reading of the file.
    const QStringList forms{"上には上がある", "一石二鳥", "　不言実行"};
    const QStringList readings{"うえにはうえがある", "いっせきにちょう", "ふげんじっこう"};
    QStringList lines = header();
    for (qsizetype k = 0; k < forms.size(); ++k)
        lines << forms[k] << readings[k];
    // In UTF-16 LE 一 (U+4E00) is the bytes 00 4E, 上 (U+4E0A) is 0A 4E and 不 (U+4E0D) is 0D 4E.
    // Splitting the raw bytes at 0A or 0D, or stopping at 00, would tear these lines apart.
    const QString text = crlfText(lines);

    QStringList asciiHeader;
    for (int i = 1; i <= 14; ++i)
        asciiHeader << QStringLiteral("# line %1").arg(i);
    const QStringList asciiForms{"Time is money", "Seeing is believing"};
    const QStringList asciiReadings{"taimu izu manee", "hyakubun wa ikken ni shikazu"};
    const QByteArray ascii = crlfText(asciiHeader + QStringList{asciiForms[0], asciiReadings[0], "",
                                                                asciiForms[1], asciiReadings[1]})
                                 .toLatin1();
    struct Case {
        const char* name;
        QByteArray file;
        QStringList jukugo;
        QStringList yomi;
        QStringList tmpl;
    };
    const Case cases[] = {
        {"UTF-16 LE with a byte-order mark", "\xFF\xFE" + encoded(QStringConverter::Utf16LE, text), forms,
         readings, header()},
        {"UTF-16 LE without a mark", encoded(QStringConverter::Utf16LE, text), forms, readings, header()},
        {"UTF-16 BE with a byte-order mark", "\xFE\xFF" + encoded(QStringConverter::Utf16BE, text), forms,
         readings, header()},
        {"UTF-16 BE without a mark", encoded(QStringConverter::Utf16BE, text), forms, readings, header()},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + text.toUtf8(), forms, readings, header()},
        {"UTF-8 without a mark", text.toUtf8(), forms, readings, header()},
        {"CP932", Cp932::encode(text), forms, readings, header()},
        {"pure ASCII", ascii, asciiForms, asciiReadings, asciiHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start s;
        s.setTemplate(crlf(c.tmpl));
        s.setPlayer(c.file);
        s.run();
        EXPECT_EQ(s.form->Catalogue.TuikaJukugo, c.jukugo);
        EXPECT_EQ(s.form->Catalogue.TuikaYomi, c.yomi);
        // Speech text is CP932 whatever the encoding of the player's file.
        QList<QByteArray> speech;
        for (const QString& yomi : c.yomi)
            speech << Cp932::encode(yomi);
        EXPECT_EQ(s.form->Catalogue.SpeakMoji.mid(QuestionCatalogue::FirstTuikaNo), speech);
        EXPECT_EQ(s.fs.dialogs.messages, QStringList{QString::number(c.yomi.size()) + Loaded});
        EXPECT_EQ(readBytes(s.playerPath()), c.file);
    }
}

TEST(TuikaLoader, ANulEndsTheTextOfItsLineAndThePairsAroundItStay) {
    // A QString built from the character itself, because a NUL written inside a plain string
    // literal would end the text there.
    const QString nul(QChar(u'\0'));
    struct Case {
        const char* name;
        QStringList questionLines; // from line 15 on
        QStringList jukugo;
        QStringList yomi;
    };
    // A leading NUL is trimmed like other control characters, so the line keeps its text; a later
    // one cuts the line, and a space left at the end is trimmed too. The length is judged after
    // the cut: 6 letters, a NUL and 40 more make 47 characters, yet the reading of 6 is taken.
    const Case cases[] = {
        {"inside a written form",
         {"猫に" + nul + "小判", "ねこにこばん", "鬼に金棒", "おににかなぼう"},
         {"猫に", "鬼に金棒"},
         {"ねこにこばん", "おににかなぼう"}},
        {"inside a reading, the space before it trimmed",
         {"猫に小判", "ねこに " + nul + "こばん", "鬼に金棒", "おににかなぼう"},
         {"猫に小判", "鬼に金棒"},
         {"ねこに", "おににかなぼう"}},
        {"at the start of a line, trimmed as today",
         {nul + "猫に小判", nul + " ねこにこばん"},
         {"猫に小判"},
         {"ねこにこばん"}},
        {"a reading too long before its NUL is short enough after it",
         {"猫に小判", "ねこにこばん" + nul + QString(40, u'あ')},
         {"猫に小判"},
         {"ねこにこばん"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool utf16 : {false, true}) {
            SCOPED_TRACE(utf16 ? "UTF-16" : "CP932");
            const QString text = crlfText(header() + c.questionLines);
            Start s;
            s.setTemplate(crlf(header()));
            s.setPlayer(utf16 ? "\xFF\xFE" + encoded(QStringConverter::Utf16LE, text) : Cp932::encode(text));
            s.run();
            EXPECT_EQ(s.form->Catalogue.TuikaJukugo, c.jukugo);
            EXPECT_EQ(s.form->Catalogue.TuikaYomi, c.yomi);
        }
    }
}

TEST(TuikaLoader, WithoutAPlayersFileLoadsNothingAndSaysNothing) {
    Start s;
    // The template holds a pair on purpose: were it read in place of the absent player's file, the
    // count would be 1.
    s.setTemplate(crlf(header() + QStringList{"鬼に金棒", "おににかなぼう"}));
    s.run();
    EXPECT_EQ(s.form->Catalogue.TuikaJukugos, 0);
    EXPECT_TRUE(s.form->Catalogue.TuikaYomi.isEmpty());
    EXPECT_EQ(s.form->Catalogue.SpeakMoji.size(), QuestionCatalogue::BuiltinSlots);
    EXPECT_TRUE(s.fs.dialogs.messages.isEmpty());
    EXPECT_FALSE(QFile::exists(s.playerPath()));
}

TEST(TuikaLoader, AHeaderMatchingTheTemplateIsNeverRewritten) {
    Start s;
    s.setTemplate(crlf(header()));
    // Lone LF line ends and no end on the last line: any rewrite would show.
    const QByteArray player =
        Cp932::encode(header().join(u'\n') + QStringLiteral("\n 鬼に金棒\t\nおににかなぼう"));
    s.setPlayer(player);
    s.run();
    EXPECT_EQ(readBytes(s.playerPath()), player);
    EXPECT_EQ(s.form->Catalogue.TuikaYomi, QStringList{"おににかなぼう"});
}

TEST(TuikaLoader, ARefreshedHeaderRewritesOnlyTheChangedLineAndLeavesQuestionLinesUntrimmed) {
    for (int changed : {9, 10}) {
        SCOPED_TRACE(changed + 1);
        Start s;
        const QStringList tmpl = header(QStringLiteral("v3"));
        s.setTemplate(crlf(tmpl));
        QStringList player = header(QStringLiteral("v3"));
        player[changed] = QStringLiteral("# 古い行");
        player << QStringLiteral(" 鬼に金棒\t") << QString() << QStringLiteral("　おににかなぼう ");
        s.setPlayer(crlf(player));
        s.run();

        QStringList expected = player;
        expected[changed] = tmpl[changed];
        EXPECT_EQ(readBytes(s.playerPath()), crlf(expected));
        EXPECT_EQ(s.form->Catalogue.TuikaYomi, QStringList{"　おににかなぼう"});
        EXPECT_EQ(s.fs.dialogs.messages, QStringList{"1" + Loaded});
    }
}

TEST(TuikaLoader, LeavesThePlayersFileAloneWhenTheHeaderCannotBeRefreshedSafely) {
    QStringList shortTemplate = header(QStringLiteral("v3")).mid(0, 10);
    const QStringList questions{"鬼に金棒", "おににかなぼう"};
    const QByteArray oldHeaderFile = crlf(header(QStringLiteral("v2")) + questions);
    // A byte that is not CP932 would not survive a rewrite.
    const QByteArray foreignBytes = oldHeaderFile + "\xFF\xFE\r\n";
    struct Case {
        const char* name;
        std::optional<QByteArray> tmpl;
        QByteArray player;
        int questions;
    };
    // Where a template is written it carries v3 against the player's v2, so a refresh would be due
    // if nothing stood in its way. The foreign bytes form a 17th line: the third question line,
    // which has no partner, so the count stays 1.
    const Case cases[] = {
        {"no template", std::nullopt, oldHeaderFile, 1},
        {"template of 10 lines", crlf(shortTemplate), oldHeaderFile, 1},
        {"player's file of 10 lines", crlf(header(QStringLiteral("v3"))), crlf(header().mid(0, 10)), 0},
        {"player's file not in CP932", crlf(header(QStringLiteral("v3"))), foreignBytes, 1},
        {"player's file in UTF-8", crlf(header(QStringLiteral("v3"))),
         crlfText(header(QStringLiteral("v2")) + questions).toUtf8(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start s;
        if (c.tmpl) s.setTemplate(*c.tmpl);
        s.setPlayer(c.player);
        s.run();
        EXPECT_EQ(readBytes(s.playerPath()), c.player);
        EXPECT_EQ(s.form->Catalogue.TuikaJukugos, c.questions);
        EXPECT_EQ(s.fs.dialogs.messages, QStringList{QString::number(c.questions) + Loaded});
    }
}

TEST(TuikaLoader, AnUnreadableTemplateStillLetsTheQuestionsLoad) {
    Start s;
    QDir().mkpath(s.templatePath()); // a folder where the template should be
    s.setPlayer(crlf(header() + QStringList{"鬼に金棒", "おににかなぼう"}));
    s.run();
    EXPECT_EQ(s.form->Catalogue.TuikaJukugos, 1);
    EXPECT_EQ(s.fs.dialogs.messages, QStringList{"1" + Loaded});
}

TEST(TuikaLoader, AnUnreadablePlayersFileIsReportedAndLoadsNothing) {
    Start s;
    s.setTemplate(crlf(header(QStringLiteral("v3"))));
    QDir().mkpath(s.playerPath()); // exists, but cannot be read as a file
    s.run();
    EXPECT_EQ(s.form->Catalogue.TuikaJukugos, 0);
    EXPECT_EQ(s.form->Catalogue.SpeakMoji.size(), QuestionCatalogue::BuiltinSlots);
    // A single message: the failure is not followed by a report of 0 pairs. A player's file that
    // does not exist, by contrast, is met with silence.
    EXPECT_EQ(s.fs.dialogs.messages, QStringList{Unreadable});
    EXPECT_TRUE(QFileInfo(s.playerPath()).isDir());
}

TEST(TuikaLoader, TrimsOnlyControlCharactersAndSpaces) {
    EXPECT_EQ(TuikaLoader::trimmed(QStringLiteral("\x01\x1F \tあ い\r\n ")), QStringLiteral("あ い"));
    // QString::trimmed() would take U+3000 and U+00A0 as well; here they belong to the text.
    EXPECT_EQ(TuikaLoader::trimmed(QStringLiteral("　\u00A0あ\u3000")), QStringLiteral("　\u00A0あ\u3000"));
    EXPECT_EQ(TuikaLoader::trimmed(QStringLiteral(" \t ")), QString());
}
