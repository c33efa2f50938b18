#include "app/form1.h"
#include "catalogue/builtin_proverbs.h"
#include "editor/form2.h"
#include "editor/mecab_reading.h"
#include "editor/question_file_check.h"
#include "editor/reading_lookup.h"
#include "fakes.h"
#include "odd_files.h"
#include "watchdog.h"
#include "platform/cp932.h"
#include "platform/face_button.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A file that cannot be opened reads as empty, so a result of no bytes does not by itself show
// that the file exists.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE returns from the function it stands in, so this must be void, and a failure here
// ends the helper but not the test that called it.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A header of 14 lines whose last is the divider, as the template has.
QStringList header() {
    // Thirteen numbered lines and the divider fill blocks 0 to 13. Many expected line numbers
    // below rest on this count of 14.
    QStringList lines;
    for (int i = 1; i <= 13; ++i)
        lines << QStringLiteral("説明%1").arg(i);
    lines << QStringLiteral("――　ここから下に問題を書いてください　――");
    return lines;
}

// The header as the memo holds it, above the first question line.
QString headerText() {
    // The closing newline matters: text appended to it starts a block of its own, block 14,
    // instead of running on from the divider.
    return header().join(u'\n') + u'\n';
}
// Counted in UTF-16 units, as QTextCursor positions are, so HeaderLength + k is the caret k units
// into the text below the header.
const int HeaderLength = static_cast<int>(headerText().size());

// Puts the caret at the start of line `n` and converts that line, as the player does.
void hiraOnLine(TForm2& editor, int n) {
    // textCursor() returns a copy, so the moved cursor has to be set back on the memo. `n` counts
    // blocks as they stand now, including readings inserted by earlier calls.
    QTextCursor c = editor.Memo1->textCursor();
    c.setPosition(editor.Memo1->document()->findBlockByNumber(n).position());
    editor.Memo1->setTextCursor(c);
    editor.BtnHira->click();
}

// The editor on its own, built from fakes: no main window.
class Editor : public ::testing::Test {
protected:
    // Members are destroyed in reverse order. The editor is declared last because it works with
    // the dialogs, the converter and the lists above it, which must outlive it.
    RecordingDialogs dialogs;
    FakeReading reading;
    TempFolders folders;
    // A small built-in table and the player's questions, owned here as the main window owns its own.
    std::array<QString, 3> builtinWritten;
    // Runs parallel to builtinWritten: the reading at index i belongs to the question at index i.
    // The player's two lists are matched in the same way.
    std::array<QString, 3> builtinReadings;
    QStringList playerWritten;
    QStringList playerReadings;
    std::unique_ptr<TForm2> editor;

    void SetUp() override {
        // The data folder has to exist before a test writes the player's file into it, since
        // opening a file for writing does not create its folder.
        ASSERT_TRUE(QDir().mkpath(dataFolder()));
        editor = std::make_unique<TForm2>(
            dialogs, QuestionFiles{playerPath(), templatePath()},
            ReadingLookup(builtinWritten, builtinReadings, playerWritten, playerReadings, reading));
    }
    QString dataFolder() const { return folders.dataFolder(); }
    QString playerPath() const { return dataFolder() + QStringLiteral("/NewTuikamondai.txt"); }
    // No slash is added before "Data", so folders.program has to bring its own trailing one.
    QString templatePath() const { return folders.program + QStringLiteral("Data/tuikamondai.txt"); }

    // Opens the editor as the main window does and runs `whileOpen` inside its modal loop. Whatever
    // `whileOpen` leaves open is cancelled, so a test never hangs.
    void openAndThen(const std::function<void()>& whileOpen) {
        // Queued before exec(), because exec() blocks: the timer then fires inside the modal loop.
        // `whileOpen` is copied into the lambda, since the timer is still pending after this
        // function returns when Prepare() refuses to open.
        QTimer::singleShot(0, editor.get(), [this, whileOpen] {
            whileOpen();
            // Without this, exec() would not return while the editor stays open. The tests that
            // answer No expect a single question even though this call follows, so reject() has to
            // close without asking.
            if (editor->isVisible()) editor->reject();
        });
        // Prepare() loads the text and tells whether there is anything to show; exec() runs only
        // on success.
        if (editor->Prepare()) editor->exec();
    }

    // The memo holding `text`, with the caret at `position`, outside the modal loop.
    void memo(const QString& text, int position) {
        // The text is set first because setPlainText puts the caret back at the start. `position`
        // counts from the start of the whole text, header included.
        editor->Memo1->setPlainText(text);
        QTextCursor c = editor->Memo1->textCursor();
        c.setPosition(position);
        editor->Memo1->setTextCursor(c);
    }
};

} // namespace

TEST_F(Editor, OpensTheTemplateModallyWithTheCaretAtTheStartAndOkCreatesThePlayersFile) {
    // The template mixes bare LF and bare CR and has no line end after its last line. Both kinds
    // have to count as line breaks, so the memo shows four lines, the second of them empty.
    writeBytes(templatePath(), Cp932::encode(QStringLiteral("# 見出し\n\n# 例\r鬼に金棒")));
    bool wasOpen = false;
    openAndThen([&] {
        wasOpen = editor->isVisible();
        EXPECT_EQ(QApplication::activeModalWidget(), editor.get());
        EXPECT_EQ(editor->focusWidget(), editor->Memo1);
        EXPECT_EQ(editor->Memo1->toPlainText(), QStringLiteral("# 見出し\n\n# 例\n鬼に金棒"));
        EXPECT_EQ(editor->Memo1->textCursor().position(), 0);
        editor->BtnOK->click();
        EXPECT_FALSE(editor->isVisible());
    });
    EXPECT_TRUE(wasOpen);
    // Four lines give four CRLFs: the line ends are made uniform and the last line gains one that
    // the template lacked.
    EXPECT_EQ(readBytes(playerPath()), Cp932::encode(QStringLiteral("# 見出し\r\n\r\n# 例\r\n鬼に金棒\r\n")));
    // The memo is emptied once the editor has closed, so text seen at a later opening must have
    // been loaded again.
    EXPECT_TRUE(editor->Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(Editor, OpensThePlayersFileRatherThanTheTemplate) {
    writeBytes(templatePath(), "template\r\n");
    writeBytes(playerPath(), Cp932::encode(QStringLiteral("鬼に金棒\r\nおににかなぼう\r\n")));
    QString shown;
    // Both files exist here, so this shows which one wins. The final CRLF ends the second line and
    // does not open an empty third one.
    openAndThen([&] { shown = editor->Memo1->toPlainText(); });
    EXPECT_EQ(shown, QStringLiteral("鬼に金棒\nおににかなぼう"));
}

TEST_F(Editor, OpensAFileSavedInUtf16OrUtf8AsWrittenAndOkSavesItInCp932) {
    const QString text = QStringLiteral("上には上がある\r\nうえにはうえがある\r\n");
    QStringEncoder utf16(QStringConverter::Utf16LE);
    // The encoder writes no byte order mark unless asked to, so the UTF-16 one is put in front by
    // hand. The UTF-8 file has none and must be recognised from its bytes alone.
    const QByteArray files[] = {"\xFF\xFE" + utf16.encode(text), text.toUtf8()};
    for (const QByteArray& file : files) {
        writeBytes(playerPath(), file);
        QString shown;
        openAndThen([&] {
            shown = editor->Memo1->toPlainText();
            editor->BtnOK->click();
        });
        EXPECT_EQ(shown, QStringLiteral("上には上がある\nうえにはうえがある"));
        // Whatever the encoding on opening, saving changes the file to CP932. The text already
        // ends in CRLF, so the expected bytes are simply its encoding.
        EXPECT_EQ(readBytes(playerPath()), Cp932::encode(text));
    }
}

TEST_F(Editor, OkWritesTheMemoLinesAsTheyStandWithCrLf) {
    struct Case {
        const char* name;
        QString memo;
        QByteArray file;
    };
    // The number of memo lines decides the bytes. An empty memo gives no bytes rather than a lone
    // CRLF, while "a\n" is two lines, "a" and an empty one, and gives "a\r\n\r\n". Spaces, tabs
    // and ideographic spaces at the ends of lines are kept.
    const Case cases[] = {
        {"empty memo", QString(), QByteArray()},
        {"untrimmed lines", QStringLiteral(" 鬼に金棒\t\n\n　おに"),
         Cp932::encode(QStringLiteral(" 鬼に金棒\t\r\n\r\n　おに\r\n"))},
        {"a trailing empty line", QStringLiteral("a\n"), QByteArray("a\r\n\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Old content goes in first, so the empty-memo case passes only if the save really
        // replaces it.
        writeBytes(playerPath(), "old\r\n");
        openAndThen([&] {
            editor->Memo1->setPlainText(c.memo);
            editor->BtnOK->click();
        });
        EXPECT_EQ(readBytes(playerPath()), c.file);
    }
}

TEST_F(Editor, OkWithUnchangedTextRewritesTheSameLinesWithCrLf) {
    // "\r\r\n" is two line ends, a bare CR and then a CRLF, so an empty line lies between them.
    // The memo has four lines, and the outer spaces of the last one survive.
    writeBytes(playerPath(), Cp932::encode(QStringLiteral("鬼に金棒\nおににかなぼう\r\r\n 猫に小判 ")));
    openAndThen([&] { editor->BtnOK->click(); });
    EXPECT_EQ(readBytes(playerPath()),
              Cp932::encode(QStringLiteral("鬼に金棒\r\nおににかなぼう\r\n\r\n 猫に小判 \r\n")));
}

TEST_F(Editor, CancelAndTheCloseButtonWriteNothingAndTheNextOpeningShowsTheFile) {
    dialogs.answer = true; // the close button asks first, and Yes closes without writing
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel" : "close button");
        dialogs.questions.clear();
        writeBytes(playerPath(), "a\r\nb\r\n");
        openAndThen([&] {
            editor->Memo1->setPlainText(QStringLiteral("edited"));
            if (cancel)
                editor->BtnCancel->click();
            else
                editor->close();
            EXPECT_FALSE(editor->isVisible());
        });
        EXPECT_EQ(readBytes(playerPath()), QByteArray("a\r\nb\r\n"));
        // The cancel button discards the edit without a question, while closing the window asks
        // once.
        EXPECT_EQ(dialogs.questions.size(), cancel ? 0 : 1);
        QString shown;
        // The second opening has to read the file again; text left over from the first would show
        // "edited" here.
        openAndThen([&] { shown = editor->Memo1->toPlainText(); });
        EXPECT_EQ(shown, QStringLiteral("a\nb"));
    }
}

TEST_F(Editor, EscapeAndTheCloseButtonAskBeforeThrowingEditsAway) {
    const QString Ask = QStringLiteral("編集内容を保存せずに閉じますか？");
    struct Case {
        bool escape; // else the title bar's close button
        bool edited;
        bool yes;
        bool closes;
    };
    // Escape and the close button must behave alike. The answer matters only when something was
    // edited: `yes` is false in the unedited rows, yet they close.
    const Case cases[] = {
        {true, false, false, true},  {false, false, false, true}, // nothing to lose: no question
        {true, true, true, true},    {false, true, true, true},
        {true, true, false, false},  {false, true, false, false}, // No: back to the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.escape ? "Escape" : "close button") << (c.edited ? ", edited" : "")
                                        << (c.yes ? ", Yes" : ", No"));
        writeBytes(playerPath(), "a\r\n");
        // The list grows over the whole test, so it is cleared for each case to be compared whole.
        // `defaults` is not cleared, which is why its last entry is the one read.
        dialogs.questions.clear();
        dialogs.answer = c.yes;
        bool open = false;
        QString kept;
        openAndThen([&] {
            // The caret is at the start after opening, so the new line lands before "a" and gives
            // "鬼に金棒\na".
            if (c.edited) editor->Memo1->insertPlainText(QStringLiteral("鬼に金棒\n"));
            if (c.escape)
                QTest::keyClick(editor->Memo1, Qt::Key_Escape);
            else
                editor->close();
            // Taken here because openAndThen rejects an editor that is still open, and the memo
            // would not keep its text after that.
            open = editor->isVisible();
            kept = editor->Memo1->toPlainText();
        });
        EXPECT_EQ(dialogs.questions, c.edited ? QStringList{Ask} : QStringList{});
        if (c.edited) {
            EXPECT_EQ(dialogs.defaults.last(), Dialogs::Default::No) << "Enter keeps the typing";
        }
        EXPECT_EQ(open, !c.closes);
        if (c.edited && !c.closes) {
            EXPECT_EQ(kept, QStringLiteral("鬼に金棒\na"));
        }
        EXPECT_EQ(readBytes(playerPath()), QByteArray("a\r\n"));
    }
}

TEST_F(Editor, AnEscapeThatEndsACompositionLeavesTheEditorOpen) {
    writeBytes(playerPath(), "a\r\n");
    // Both flags start as the opposite of what is expected, so the test fails if the lambda does
    // not run.
    bool openWhileComposing = false, openAfterComposing = true;
    openAndThen([&] {
        // Preedit text is shown at the caret but is not part of the document, so the memo's own
        // text is still "a".
        QInputMethodEvent preedit(QStringLiteral("おに"), {});
        QApplication::sendEvent(editor->Memo1, &preedit);
        QTest::keyClick(editor->Memo1, Qt::Key_Escape);
        openWhileComposing = editor->isVisible();
        // The input method drops what was being composed; the memo is as it was opened.
        QInputMethodEvent cancelled(QString(), {});
        QApplication::sendEvent(editor->Memo1, &cancelled);
        // With no composition left, the same key now closes the editor, and without a question
        // because the text equals the file.
        QTest::keyClick(editor->Memo1, Qt::Key_Escape);
        openAfterComposing = editor->isVisible();
    });
    EXPECT_TRUE(openWhileComposing);
    EXPECT_FALSE(openAfterComposing);
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

TEST_F(Editor, AFailedSaveKeepsTheEditorOpenWithTheEditsAndTheOldFile) {
    writeBytes(playerPath(), "old\r\n");
    // A sibling of the data folder, so renaming the folder moves the old file out of reach without
    // changing it.
    const QString aside = dataFolder() + QStringLiteral(".aside");
    bool stayedOpen = false;
    QString kept;
    QByteArray oldFile;
    openAndThen([&] {
        editor->Memo1->setPlainText(QStringLiteral("鬼に金棒\nおににかなぼう"));
        // A plain file where the data folder was: no write can succeed there, not even as root.
        ASSERT_TRUE(QDir().rename(dataFolder(), aside));
        writeBytes(dataFolder(), "not a folder");
        editor->BtnOK->click();
        stayedOpen = editor->isVisible();
        kept = editor->Memo1->toPlainText();
        oldFile = readBytes(aside + QStringLiteral("/NewTuikamondai.txt"));

        // Once the folder is back, the same OK saves the edits.
        QFile::remove(dataFolder());
        ASSERT_TRUE(QDir().rename(aside, dataFolder()));
        editor->BtnOK->click();
    });
    // OK was clicked twice but only the first click failed, so exactly one message is expected.
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("保存できませんでした。")});
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(kept, QStringLiteral("鬼に金棒\nおににかなぼう"));
    EXPECT_EQ(oldFile, QByteArray("old\r\n"));
    EXPECT_EQ(readBytes(playerPath()), Cp932::encode(QStringLiteral("鬼に金棒\r\nおににかなぼう\r\n")));
}

TEST_F(Editor, DoesNotOpenWhenTheFileIsMissingOrUnreadable) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString message;
    };
    // The cases run in this order and build on one another: the folder made at the player's path
    // by the second is removed by the third, and the pipe and the link are each removed by the
    // case that follows. The arranging happens in the loop, not when the table is built.
    const Case cases[] = {
        {"neither file", [&] { QFile::remove(templatePath()); }, QStringLiteral("ファイルがありません。")},
        {"player's file unreadable", [&] { QDir().mkpath(playerPath()); },
         QStringLiteral("ファイルを読み込めませんでした。")},
        {"player's file a pipe",
         [&] {
             QDir(playerPath()).removeRecursively();
             make(Kind::Fifo, playerPath());
         },
         QStringLiteral("ファイルを読み込めませんでした。")},
        {"player's file a link to /dev/zero",
         [&] {
             QFile::remove(playerPath());
             make(Kind::LinkToZero, playerPath());
         },
         QStringLiteral("ファイルを読み込めませんでした。")},
        {"no player's file and the template a pipe",
         [&] {
             QFile::remove(playerPath());
             make(Kind::Fifo, templatePath());
         },
         QStringLiteral("ファイルを読み込めませんでした。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        c.arrange();
        bool opened = false;
        // Opening a pipe that nobody writes to can block, and /dev/zero has no end, so an editor
        // that tried to read either would hang instead of failing. The guard lasts until the end
        // of this pass.
        const Watchdog watchdog(c.name);
        openAndThen([&] { opened = editor->isVisible(); });
        // This has to happen inside the loop body, because the pending lambda refers to `opened`,
        // which is gone after this pass.
        QApplication::processEvents(); // the guard timer runs even when nothing opened
        EXPECT_FALSE(opened);
        EXPECT_EQ(dialogs.messages, QStringList{c.message});
    }
}

TEST_F(Editor, OkWritesThroughALinkedPlayersFileAndKeepsTheLink) {
    for (const bool targetExists : {true, false}) {
        SCOPED_TRACE(targetExists ? "a link to the player's file" : "a link whose file is not made yet");
        const QString target = dataFolder() + QStringLiteral("/synced/NewTuikamondai.txt");
        // Clears what the previous pass left. Removing the player's path takes away the link
        // itself, not the file it leads to.
        QDir(dataFolder() + QStringLiteral("/synced")).removeRecursively();
        QFile::remove(playerPath());
        ASSERT_TRUE(QDir().mkpath(dataFolder() + QStringLiteral("/synced")));
        writeBytes(templatePath(), "template\r\n");
        if (targetExists) writeBytes(target, "mine\r\n");
        // A relative link is resolved from the folder that holds it, so "synced/…" leads to
        // `target`. In the second pass nothing is there yet: the link dangles, and the template
        // has to be shown instead.
        ASSERT_EQ(symlink("synced/NewTuikamondai.txt", QFile::encodeName(playerPath()).constData()), 0);
        QString shown;
        openAndThen([&] {
            shown = editor->Memo1->toPlainText();
            editor->Memo1->appendPlainText(QStringLiteral("鬼に金棒"));
            editor->BtnOK->click();
        });
        EXPECT_EQ(shown, targetExists ? QStringLiteral("mine") : QStringLiteral("template"));
        // A save that renamed a new file over this path would turn the link into a plain file and
        // leave `target` without the new text.
        EXPECT_TRUE(QFileInfo(playerPath()).isSymLink());
        EXPECT_EQ(readBytes(target), (targetExists ? QByteArray("mine") : QByteArray("template")) + "\r\n" +
                                         Cp932::encode(QStringLiteral("鬼に金棒")) + "\r\n");
        EXPECT_TRUE(dialogs.messages.isEmpty());
    }
}

TEST_F(Editor, TheMemoTakesTextFromTheInputMethod) {
    ASSERT_TRUE(editor->Memo1->testAttribute(Qt::WA_InputMethodEnabled));
    memo(QStringLiteral("に金棒"), 0);
    QInputMethodEvent preedit(QStringLiteral("おに"), {});
    QApplication::sendEvent(editor->Memo1, &preedit);
    // A commit event carries an empty preedit string, so it removes the composed おに and puts 鬼 in
    // its place at the caret.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("鬼"));
    QApplication::sendEvent(editor->Memo1, &commit);
    EXPECT_EQ(editor->Memo1->toPlainText(), QStringLiteral("鬼に金棒"));
}

TEST_F(Editor, BtnHiraInsertsTheReadingBelowTheCaretLine) {
    const QString a40(40, u'あ');
    struct Case {
        const char* name;
        QString text;
        int caret;
        std::optional<QString> reading;
        QString after;
        QStringList messages;
    };
    // Carets count from the first question line: in "x\n夏の夜空", 6 is two units for "x\n" plus four
    // letters, the very end. Forty letters are still accepted and 41 are refused with a message. A
    // failed or empty reading changes nothing and shows no message.
    const Case cases[] = {
        {"first line, caret at its start",
         "夏の夜空\n猫",
         0,
         "なつのよぞら",
         "夏の夜空\nなつのよぞら\n猫",
         {}},
        {"last line, caret at its end",
         "x\n夏の夜空",
         6,
         "なつのよぞら",
         "x\n夏の夜空\nなつのよぞら",
         {}},
        {"a reading of 40 letters", "長い", 1, a40, "長い\n" + a40, {}},
        {"a reading of 41 letters", "長い", 1, a40 + "い", "長い", {"読みの文字数が40文字を超えています。"}},
        {"the converter fails", "夏の夜空", 2, std::nullopt, "夏の夜空", {}},
        {"an empty reading", "夏の夜空", 2, "", "夏の夜空", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        reading.result = c.reading;
        memo(headerText() + c.text, HeaderLength + c.caret);
        editor->BtnHira->click();
        EXPECT_EQ(editor->Memo1->toPlainText(), headerText() + c.after);
        // The caret stays where it was even when it stood at the end of its line, which is exactly
        // where the reading goes in.
        EXPECT_EQ(editor->Memo1->textCursor().position(), HeaderLength + c.caret);
        EXPECT_EQ(dialogs.messages, c.messages);
    }
}

TEST_F(Editor, BtnHiraOnAnEmptyLineAsksNothing) {
    reading.result = QStringLiteral("あ");
    // Four letters and a newline make 5, so the caret stands on the empty line between the two
    // texts.
    memo(headerText() + QStringLiteral("夏の夜空\n\nおに"), HeaderLength + 5);
    editor->BtnHira->click();
    EXPECT_EQ(editor->Memo1->toPlainText(), headerText() + QStringLiteral("夏の夜空\n\nおに"));
    EXPECT_TRUE(reading.asked.isEmpty());
}

TEST_F(Editor, BtnHiraTwiceInsertsTheNewerReadingDirectlyUnderTheLine) {
    // The caret starts inside the line and stays there after the first click, so the second click
    // asks about the same line again. Its reading goes directly below and pushes the older one
    // down.
    memo(headerText() + QStringLiteral("夏の夜空\n猫"), HeaderLength + 3);
    reading.result = QStringLiteral("いち");
    editor->BtnHira->click();
    reading.result = QStringLiteral("に");
    editor->BtnHira->click();
    EXPECT_EQ(editor->Memo1->toPlainText(), headerText() + QStringLiteral("夏の夜空\nに\nいち\n猫"));
    EXPECT_EQ(reading.asked, QStringList(2, QStringLiteral("夏の夜空")));
}

TEST_F(Editor, BtnHiraHandsALineOf2048LettersOverEmpty) {
    reading.result = std::nullopt;
    // 2047 letters are the most that go over whole. From 2048 on, the converter is still asked
    // once but receives an empty string rather than a shortened line.
    for (const int length : {2047, 2048, 5000}) {
        reading.asked.clear();
        memo(headerText() + QString(length, u'字'), HeaderLength);
        editor->BtnHira->click();
        // An assertion rather than an expectation, because asked[0] is read next.
        ASSERT_EQ(reading.asked.size(), 1);
        EXPECT_EQ(reading.asked[0].size(), length < 2048 ? length : 0) << length;
    }
}

TEST_F(Editor, BtnHiraTakesTheStoredReadingOfAKnownQuestion) {
    // The tables are filled after SetUp built the editor, so the lookup has to read them as they
    // are at the click.
    builtinWritten[1] = QStringLiteral("紺屋の白袴");
    builtinReadings[1] = QStringLiteral("こうやのしろばかま");
    playerWritten = QStringList{QStringLiteral("出でて")};
    playerReadings = QStringList{QStringLiteral("いでて")};
    reading.result = QStringLiteral("まちがい");
    memo(headerText() + QStringLiteral("紺屋の白袴\n出でて\n紺屋の白袴 "), HeaderLength);
    editor->BtnHira->click();
    // Each conversion adds a line below: the first reading takes block 15, so 出でて is now block 16,
    // and after its own reading the last line is block 18. That line ends in a space, so it does
    // not match the stored question and goes to the converter.
    hiraOnLine(*editor, 16);
    hiraOnLine(*editor, 18);
    EXPECT_EQ(editor->Memo1->toPlainText(),
              headerText() + QStringLiteral("紺屋の白袴\nこうやのしろばかま\n出でて\nいでて\n紺屋の白袴 \nまちがい"));
    EXPECT_EQ(reading.asked, QStringList{QStringLiteral("紺屋の白袴 ")});
}

TEST_F(Editor, BtnHiraOnAHeaderLineChangesNothingAndSaysWhyInTheEditor) {
    reading.result = QStringLiteral("せつめい");
    const QString text = headerText() + QStringLiteral("鬼に金棒");
    // The first line, one in the middle and the divider itself, which still belongs to the header.
    for (const int line : {0, 9, 13}) {
        SCOPED_TRACE(line);
        editor->Memo1->setPlainText(text);
        hiraOnLine(*editor, line);
        EXPECT_EQ(editor->Memo1->toPlainText(), text);
        EXPECT_TRUE(editor->notice()->text().contains(QStringLiteral("15行目から")));
    }
    // The refusal comes before the converter is asked, and it appears in the editor's own notice
    // rather than in a dialog.
    EXPECT_TRUE(reading.asked.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // The first question line converts; the notice goes as soon as the caret moves.
    hiraOnLine(*editor, 14);
    EXPECT_EQ(editor->Memo1->toPlainText(), text + QStringLiteral("\nせつめい"));
    EXPECT_TRUE(editor->notice()->text().isEmpty());

    // Saved after a try on the header, the file keeps every line in its place.
    const QByteArray file = Cp932::encode(QString(text).replace(u'\n', QStringLiteral("\r\n")) + "\r\n");
    writeBytes(playerPath(), file);
    openAndThen([&] {
        // An insertion here would push every question down by one line in the saved file, so the
        // bytes must come back unchanged.
        hiraOnLine(*editor, 13);
        editor->BtnOK->click();
    });
    EXPECT_EQ(readBytes(playerPath()), file);
}

TEST_F(Editor, OkOnQuestionLinesThatWouldNotBePosedNamesThemAndLetsThePlayerChoose) {
    const auto crlf = [](const QStringList& lines) {
        return Cp932::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    };
    writeBytes(templatePath(), crlf(header() + QStringList{"笑う門には福来る", "わらうかどにはふくきたる"}));
    const QStringList before = header() + QStringList{"一石二鳥", "一せきにちょう"};
    // The divider shifts the pairs after it, as it would at the next start.
    const QStringList added{header().last(), "猫に小判", "ねこにこばん"};
    for (const bool proceed : {false, true}) {
        SCOPED_TRACE(proceed ? "このまま保存" : "戻って直す");
        writeBytes(playerPath(), crlf(before));
        dialogs.choices.clear();
        dialogs.proceed = proceed;
        bool open = false;
        int caretLine = -1;
        openAndThen([&] {
            for (const QString& line : added)
                editor->Memo1->appendPlainText(line);
            editor->BtnOK->click();
            // Both values are read before openAndThen closes an editor that the player chose to go
            // back to.
            open = editor->isVisible();
            caretLine = editor->Memo1->textCursor().blockNumber();
        });
        // One choice dialog leaves three entries, the text and then the two button labels; the
        // indexing below needs them.
        ASSERT_EQ(dialogs.choices.size(), 3);
        const QString& text = dialogs.choices[0];
        EXPECT_TRUE(text.contains(QStringLiteral("16行目：読みに「一」があります。"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("17行目：説明の行が、問題の中に入っています。"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("18行目：読みに「猫」があります。"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("19行目：「ねこにこばん」の下に、読みの行がありません。")))
            << text.toStdString();
        EXPECT_EQ(dialogs.choices.mid(1), (QStringList{"このまま保存", "戻って直す"}));
        EXPECT_EQ(open, !proceed);
        if (proceed) {
            EXPECT_EQ(readBytes(playerPath()), crlf(before + added));
        } else {
            EXPECT_EQ(readBytes(playerPath()), crlf(before));
            // Block 15 is the line that the message calls 16.
            EXPECT_EQ(caretLine, 15) << "the caret waits on the first line named";
        }
    }
    // Lines that pair up well are saved without a question.
    dialogs.choices.clear();
    writeBytes(playerPath(), crlf(header() + QStringList{"一石二鳥", "いっせきにちょう"}));
    openAndThen([&] { editor->BtnOK->click(); });
    EXPECT_TRUE(dialogs.choices.isEmpty());
}

TEST_F(Editor, TheInsertedReadingIsScrolledIntoView) {
    QStringList lines = header();
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("問題%1").arg(i);
    // The lines are joined without a final CRLF, and the last one is 問題39, which is the line
    // converted below.
    writeBytes(playerPath(), Cp932::encode(lines.join(QStringLiteral("\r\n"))));
    reading.result = QStringLiteral("もんだい");
    bool insertedShown = false, caretShown = false;
    openAndThen([&] {
        QTextCursor end = editor->Memo1->textCursor();
        end.movePosition(QTextCursor::End); // the caret's line is then the last one in view
        editor->Memo1->setTextCursor(end);
        // Proves that the text is taller than the view. If everything fitted, the test would pass
        // without any scrolling.
        ASSERT_GT(editor->Memo1->verticalScrollBar()->value(), 0);
        editor->BtnHira->click();
        const int height = editor->Memo1->viewport()->height();
        // The reading has become the last block. cursorRect gives viewport coordinates, so a line
        // is wholly visible when its top is at least 0 and its bottom lies above the viewport's
        // height.
        const QRect inserted = editor->Memo1->cursorRect(QTextCursor(editor->Memo1->document()->lastBlock()));
        const QRect caret = editor->Memo1->cursorRect();
        insertedShown = inserted.top() >= 0 && inserted.bottom() < height;
        caretShown = caret.top() >= 0 && caret.bottom() < height;
    });
    EXPECT_TRUE(insertedShown);
    EXPECT_TRUE(caretShown);
}

TEST(ReadingLookup, AKnownQuestionsStoredReadingComesBeforeTheConverter) {
    const std::array<QString, 3> builtinWritten{"紺屋の白袴", "二つ目", "同じ"};
    const std::array<QString, 3> builtinReadings{"こうやのしろばかま", "ふたつめ", "ほんの"};
    // The entries cover the awkward cases: 同じ is also built in, the empty entry must not answer an
    // empty line with から, 出でて occurs twice and its first reading wins, and 読みなし at index 4 has no
    // reading because the other list stops at index 3.
    const QStringList playerWritten{"出でて", "同じ", "", "出でて", "読みなし"};
    const QStringList playerReadings{"いでて", "ついか", "から", "にばんめ"}; // one short: lists out of step
    struct Case {
        const char* name;
        QString line;
        std::optional<QString> converter;
        std::optional<QString> expected;
        bool converterAsked;
    };
    // The order is built-in, player's, converter, and a stored answer keeps the converter from
    // being asked at all. The trailing space in one case shows that lines are not trimmed before
    // they are compared.
    const Case cases[] = {
        {"a built-in question", "紺屋の白袴", "まちがい", "こうやのしろばかま", false},
        {"a later built-in entry", "二つ目", "まちがい", "ふたつめ", false},
        {"built-in beats the player's", "同じ", "まちがい", "ほんの", false},
        {"a player's question", "出でて", "まちがい", "いでて", false},
        {"a player's question without its reading", "読みなし", "よみなし", "よみなし", true},
        {"an unknown line", "猫に小判", "ねこにこばん", "ねこにこばん", true},
        {"only whole lines match", "紺屋の白袴 ", "こうやのしらばかま ", "こうやのしらばかま ", true},
        {"the converter fails", "猫に小判", std::nullopt, std::nullopt, true},
        {"an empty line is the converter's alone", "", std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new converter for each case, so its record of questions starts empty.
        FakeReading converter;
        converter.result = c.converter;
        const ReadingLookup lookup(builtinWritten, builtinReadings, playerWritten, playerReadings, converter);
        EXPECT_EQ(lookup.reading(c.line), c.expected);
        EXPECT_EQ(converter.asked, c.converterAsked ? QStringList{c.line} : QStringList());
    }
}

TEST(ReadingLookup, SeesThePlayersQuestionsAddedAfterItWasMade) {
    const std::array<QString, 1> builtinWritten{"紺屋の白袴"};
    const std::array<QString, 1> builtinReadings{"こうやのしろばかま"};
    QStringList playerWritten;
    QStringList playerReadings;
    FakeReading converter;
    // The lookup has to follow the caller's lists rather than a copy taken here. The lists must
    // therefore stay in place for as long as it is used.
    const ReadingLookup lookup(builtinWritten, builtinReadings, playerWritten, playerReadings, converter);
    playerWritten.append(QStringLiteral("出でて"));
    playerReadings.append(QStringLiteral("いでて"));
    EXPECT_EQ(lookup.reading(QStringLiteral("出でて")), QStringLiteral("いでて"));
    // Loading a new file replaces the lists whole.
    playerWritten = QStringList{QStringLiteral("花より団子")};
    playerReadings = QStringList{QStringLiteral("はなよりだんご")};
    EXPECT_EQ(lookup.reading(QStringLiteral("花より団子")), QStringLiteral("はなよりだんご"));
    EXPECT_TRUE(converter.asked.isEmpty());
}

TEST(MecabReading, ReadsPhrasesInHiraganaAndKeepsWhatItCannotRead) {
    MecabReading mecab;
    struct Case {
        QString line;
        QString reading;
    };
    // Spaces between words are kept as they are, half-width or full-width. Latin text comes back
    // unchanged, and ヴ becomes the hiragana ゔ.
    const Case cases[] = {
        {"鬼に金棒", "おににかなぼう"},
        {"猿も木から落ちる", "さるもきからおちる"},
        {"犬も 歩けば棒に当たる", "いぬも あるけばぼうにあたる"},
        {"Time is money.", "Time is money."},
        {"ヴァイオリン　弾く", "ゔぁいおりん　ひく"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mecab.phonetic(c.line), c.reading) << c.line.toStdString();
}

TEST(MecabReading, FailsWithoutItsDictionary) {
    // A missing dictionary is not an error at construction; it shows as an empty optional from
    // phonetic(), the same failure that makes the editor insert nothing.
    MecabReading mecab(QStringLiteral("/nonexistent/dic"));
    EXPECT_EQ(mecab.phonetic(QStringLiteral("鬼に金棒")), std::nullopt);
}

TEST(MecabReading, TheEditorUsesTheDictionaryAndTheCatalogueFirst) {
    RecordingDialogs dialogs;
    MecabReading mecab;
    const std::array<QString, 1> builtinWritten{"紺屋の白袴"};
    const std::array<QString, 1> builtinReadings{"こうやのしろばかま"};
    const QStringList none;
    // Nothing is opened or saved here, so the file paths can stay empty. The lists and the
    // converter are declared before the editor and so outlive it.
    TForm2 editor(dialogs, QuestionFiles{},
                  ReadingLookup(builtinWritten, builtinReadings, none, none, mecab));
    QPlainTextEdit* memo = editor.Memo1;
    memo->setPlainText(headerText() + QStringLiteral("紺屋の白袴\n鬼に金棒"));
    hiraOnLine(editor, 14);
    // The first reading has moved 鬼に金棒 down a line. Going to the end of the text reaches it
    // without counting blocks.
    QTextCursor c = memo->textCursor();
    c.movePosition(QTextCursor::End);
    memo->setTextCursor(c);
    editor.BtnHira->click();
    EXPECT_EQ(memo->toPlainText(),
              headerText() + QStringLiteral("紺屋の白袴\nこうやのしろばかま\n鬼に金棒\nおににかなぼう"));
    // The dictionary alone misreads the idiom, which is why the catalogue comes first.
    EXPECT_NE(mecab.phonetic(QStringLiteral("紺屋の白袴")), QStringLiteral("こうやのしろばかま"));
}

// The main window gives the editor its files, its dialogs and its catalogue, and opens it from
// the 問題追加 button.
class EditorWiring : public ::testing::Test {
protected:
    // Members are initialised in this order: the services, then the main window that uses them,
    // then the pointer taken from that window. On the way out the window is destroyed before the
    // services.
    FakeServices fs;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
    // A plain pointer into the main window, which is the editor's parent widget, so nothing is
    // deleted here.
    TForm2* editor = form->Form2;

    void openAndThen(const std::function<void()>& whileOpen) {
        // click() does nothing on a disabled button, so it is enabled by hand whatever state the
        // main window is in.
        form->BtnTuikaMondai->setEnabled(true);
        QTimer::singleShot(0, editor, [this, whileOpen] {
            whileOpen();
            if (editor->isVisible()) editor->reject();
        });
        form->BtnTuikaMondai->click();
    }
};

TEST_F(EditorWiring, TheButtonOpensTheEditorOverTheMainWindowOnTheGamesFiles) {
    const QString templatePath = form->Folda + QStringLiteral("Data/tuikamondai.txt");
    const QString playerPath = form->playerFolder.path() + QStringLiteral("/NewTuikamondai.txt");
    // Drops anything the main window reported while it was being built, so that the list compared
    // below comes from this opening alone.
    fs.dialogs.messages.clear();
    bool opened = false;
    openAndThen([&] { opened = editor->isVisible(); });
    // A timer left pending here would fire in the next opening's modal loop and reject the editor
    // before that opening's own steps could run.
    QApplication::processEvents(); // the guard timer runs even when nothing opened
    EXPECT_FALSE(opened);
    EXPECT_EQ(fs.dialogs.messages, QStringList{QStringLiteral("ファイルがありません。")});

    writeBytes(templatePath, "template\r\n");
    QString shown;
    openAndThen([&] {
        EXPECT_EQ(QApplication::activeModalWidget(), editor);
        EXPECT_EQ(editor->parentWidget(), form.get());
        shown = editor->Memo1->toPlainText();
        editor->Memo1->setPlainText(QStringLiteral("鬼に金棒"));
        editor->BtnOK->click();
    });
    EXPECT_EQ(shown, QStringLiteral("template"));
    EXPECT_EQ(readBytes(playerPath), Cp932::encode(QStringLiteral("鬼に金棒\r\n")));
    // The template still exists, so seeing 鬼に金棒 shows that the saved file is now preferred.
    openAndThen([&] { shown = editor->Memo1->toPlainText(); });
    EXPECT_EQ(shown, QStringLiteral("鬼に金棒"));
}

TEST_F(EditorWiring, TheEditorFindsTheMainWindowsQuestionsAndThoseAddedAfterIt) {
    // As a resumed game adds a question the file no longer has.
    form->Catalogue.TuikaJukugo.append(QStringLiteral("花より団子"));
    // The two lists are matched by index, so a question and its reading are added together.
    form->Catalogue.TuikaYomi.append(QStringLiteral("はなよりだんご"));
    fs.reading.result = QStringLiteral("まちがい");
    editor->Memo1->setPlainText(headerText() + QStringLiteral("鬼に金棒\n紺屋の白袴\n花より団子\n猫に小判"));
    // Every conversion pushes the remaining questions down by one, so four neighbouring lines are
    // found at blocks 14, 16, 18 and 20.
    for (const int line : {14, 16, 18, 20})
        hiraOnLine(*editor, line);
    EXPECT_EQ(editor->Memo1->toPlainText(),
              headerText() + QStringLiteral("鬼に金棒\nおににかなぼう\n紺屋の白袴\nこうやのしろばかま\n"
                             "花より団子\nはなよりだんご\n猫に小判\nまちがい"));
    // The other three were answered from the catalogue, two built in and one just appended, so the
    // converter saw a single line.
    EXPECT_EQ(fs.reading.asked, QStringList{QStringLiteral("猫に小判")});
}

TEST(ParticleSpeech, HaAndHeAreSpokenWaAndEOnlyAsParticles) {
    MecabReading mecab;
    struct Case {
        QString line;
        QString spoken;
    };
    // The change depends on the word, not the letter: in 母は話す the は of はは and of はなす stay, and the
    // particle between them becomes わ. In 学校へは two particles in a row both change, giving えわ.
    const Case cases[] = {
        {"これは花だ", "これわはなだ"},
        {"花はきれい", "はなわきれい"},
        {"部屋へ行く", "へやえいく"},
        {"学校へは行かない", "がっこうえわいかない"},
        {"母は話す", "ははわはなす"},
        // The particle という is said とゆう.
        {"ということ", "とゆうこと"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mecab.spoken(c.line), c.spoken) << c.line.toStdString();
        EXPECT_NE(mecab.phonetic(c.line), std::nullopt);
    }
    // The reading keeps the letters as written.
    EXPECT_EQ(mecab.phonetic(QStringLiteral("これは花だ")), QStringLiteral("これははなだ"));
}

TEST(QuestionFileCheck, NamesEachLineThatWouldNotBePosedAsTheLoaderPairsThem) {
    using Kind = QuestionFileCheck::Problem::Kind;
    using Problems = QList<QuestionFileCheck::Problem>;
    QStringList shifted = header(); // a reading once inserted into the header pushed the divider down
    shifted.insert(5, QStringLiteral("せつめい"));
    shifted << QStringLiteral("笑う門には福来る") << QStringLiteral("わらうかどにはふくきたる");
    // Made from a QChar because a string built from a plain character literal would end at the
    // NUL.
    const QString nul(QChar(u'\0'));
    struct Case {
        const char* name;
        QStringList lines;
        Problems expected;
    };
    const Case cases[] = {
        {"kana readings, an English saying, blank lines between",
         header() + QStringList{"笑う門には福来る", "わらうかどにはふくきたる", "", " \t", "馬子にも衣装",
                                "マゴニモイショウ", "Time is money.", "Time is money.", "犬も　歩けば",
                                "いぬも　あるけば、ぼうにあたる！ー"},
         {}},
        {"a kanji in a reading", header() + QStringList{"猫に小判", "ねこ に小判"}, {{16, Kind::NotKana, "小"}}},
        {"a kanji numeral", header() + QStringList{"一石二鳥", "一せきにちょう"}, {{16, Kind::NotKana, "一"}}},
        {"a letter beyond the first plane", header() + QStringList{"𠮟る", "𠮟る"}, {{16, Kind::NotKana, "𠮟"}}},
        {"a written form left without its reading",
         header() + QStringList{"一石二鳥", "いっせきにちょう", "", "猫に小判"},
         {{18, Kind::NoReading, "猫に小判"}}},
        {"a reading of 41 letters; 40 are fine",
         header() + QStringList{"長い", QString(41, u'あ'), "ちょうど", QString(40, u'あ')},
         {{16, Kind::TooLong, {}}}},
        {"the divider pushed among the questions",
         shifted,
         {{15, Kind::HeaderLine, {}}, {16, Kind::NotKana, "笑"}, {17, Kind::NoReading, "わらうかどにはふくきたる"}}},
        {"the header itself is never checked", header() + QStringList{"猫", "ねこ"}, {}},
        {"a built-in saying as the game writes it",
         header() + QStringList{"鬼に金棒", "おに に かなぼう"},
         {{15, Kind::Builtin, "鬼に金棒"}}},
        {"built-in sayings written another way, found by their readings",
         header() + QStringList{"光陰矢の如し", "こういんやのごとし", "猫に小判", "ねこにこばん",
                                "早起きは三文の徳", "はやおきはさんもんのとく"},
         {{15, Kind::Builtin, "光陰矢の如し"}, {19, Kind::Builtin, "早起きは三文の徳"}}},
        {"a built-in saying with a reading too long to be posed at all",
         header() + QStringList{"鬼に金棒", QString(41, u'あ')},
         {{16, Kind::TooLong, {}}}},
        {"too short to hold a question", header() + QStringList{"鬼に金棒"}, {}},
        {"lines cut at a NUL, checked as they will be posed",
         header() + QStringList{"猫に小判", "ねこにこばん" + nul + "小判", "鬼に" + nul + "金棒"},
         {{17, Kind::NoReading, "鬼に"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuestionFileCheck::problems(c.lines, header()), c.expected);
    }
}

TEST(QuestionFileCheck, EveryBuiltinReadingPassesAsAReading) {
    // Ties the checker to the game's own data: if it refused a letter found in a built-in reading,
    // a player who typed that reading would be told it is wrong.
    for (const BuiltinProverb& p : BuiltinProverbs) {
        const QString reading = QString::fromStdU16String(std::u16string(p.reading));
        for (const QChar c : reading)
            EXPECT_TRUE(QuestionFileCheck::isReadingLetter(c)) << p.number << ": " << QString(c).toStdString();
    }
}

TEST(QuestionFileCheck, TheMessageNamesTheFirstEightLinesAndCountsTheRest) {
    QStringList lines = header();
    for (int i = 0; i < 10; ++i)
        lines << QStringLiteral("山") << QStringLiteral("山");
    const QString text = QuestionFileCheck::message(QuestionFileCheck::problems(lines, header()));
    EXPECT_TRUE(text.contains(QStringLiteral("16行目：読みに「山」があります。")));
    EXPECT_TRUE(text.contains(QStringLiteral("30行目")));
    EXPECT_FALSE(text.contains(QStringLiteral("32行目")));
    EXPECT_TRUE(text.contains(QStringLiteral("ほかにも2か所あります。")));
}

TEST(QuestionFileCheck, ABuiltinSayingIsNamedAsAlreadyThere) {
    const QStringList lines = header() + QStringList{"光陰矢の如し", "こういんやのごとし"};
    const QString text = QuestionFileCheck::message(QuestionFileCheck::problems(lines, header()));
    EXPECT_TRUE(text.contains(QStringLiteral("15行目：「光陰矢の如し」は、もとから入っています。")))
        << text.toStdString();
}
