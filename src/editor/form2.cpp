/*
 * Fills a modal, fixed-size editor with the player's question file and writes it back on OK.
 * Prepare must run before each exec(): it loads the memo and the template, and keeps the opened
 * text in m_loaded, which closeEvent later compares with the memo. OK and Cancel both empty the
 * memo as they end the dialog, while Escape and the title bar go through closeEvent, which may
 * refuse.
 */
#include "editor/form2.h"

#include "editor/question_file_check.h"
#include "platform/dialogs.h"
#include "platform/text_lines.h"
#include "platform/window_centring.h"

#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>

TForm2::TForm2(Dialogs& dialogs, QuestionFiles files, ReadingLookup lookup, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_files(std::move(files)), m_lookup(lookup) {
    setWindowTitle(QStringLiteral("追加問題の編集"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(640, 480);
    setModal(true);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(0, 0, 641, 401);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont memoFont = font();
    memoFont.setPixelSize(14);
    Memo1->setFont(memoFont);
    Memo1->setAccessibleName(QStringLiteral("ついかするもんだい"));

    QFont buttonFont = font();
    buttonFont.setPixelSize(20);
    auto makeButton = [&](const QString& text, int x, int y, int w, int h) {
        auto* b = new QPushButton(text, this);
        b->setGeometry(x, y, w, h);
        b->setFont(buttonFont);
        return b;
    };
    BtnOK = makeButton(QStringLiteral("OK"), 52, 429, 117, 44);
    BtnCancel = makeButton(QStringLiteral("キャンセル"), 204, 429, 125, 44);
    BtnHira = makeButton(QStringLiteral("平仮名に変換"), 372, 428, 173, 44);
    BtnOK->setAccessibleName(QStringLiteral("OK（ほぞんして とじる）"));
    BtnHira->setAccessibleName(QStringLiteral("ひらがなにへんかん"));
    setTabOrder(Memo1, BtnOK);
    setTabOrder(BtnOK, BtnCancel);
    setTabOrder(BtnCancel, BtnHira);

    m_notice = new QLabel(this);
    m_notice->setGeometry(8, 403, 624, 22);
    QFont noticeFont = font();
    noticeFont.setPixelSize(13);
    m_notice->setFont(noticeFont);
    // A notice lasts only until the caret next moves.
    connect(Memo1, &QPlainTextEdit::cursorPositionChanged, m_notice, &QLabel::clear);

    // Input method events go to the memo, not to the dialog, so eventFilter has to watch them
    // there.
    Memo1->installEventFilter(this);

    connect(BtnOK, &QPushButton::clicked, this, &TForm2::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TForm2::BtnCancelClick);
    connect(BtnHira, &QPushButton::clicked, this, &TForm2::BtnHiraClick);
}

bool TForm2::Prepare() {
    QStringList lines;
    // Read as the game reads it at start; OK then saves it in CP932 like any other.
    WholeFile::ReadResult result = TextLines::loadAnyEncoding(m_files.playerFile, lines);
    // Only a missing file falls back to the template. An unreadable one stops below, or OK would
    // save the template's text over the player's questions.
    if (result == WholeFile::ReadResult::Missing)
        result = TextLines::loadAnyEncoding(m_files.templateFile, lines);
    if (result == WholeFile::ReadResult::Missing) {
        m_dialogs.message(QStringLiteral("ファイルがありません。"));
        return false;
    }
    if (result == WholeFile::ReadResult::Unreadable) {
        m_dialogs.message(QStringLiteral("ファイルを読み込めませんでした。"));
        return false;
    }
    // The template is also what BtnOKClick checks the lines against; without it the editor still
    // opens, with an empty list.
    if (!TextLines::read(m_files.templateFile, m_template)) m_template.clear();
    Memo1->setPlainText(lines.join(u'\n'));
    // Taken back from the memo rather than from `lines`, so that anything the widget normalises
    // does not count as an edit.
    m_loaded = Memo1->toPlainText();
    m_composing = false;
    m_notice->clear();
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->setFocus();
    if (const QWidget* owner = parentWidget())
        WindowCentring::centreOver(this, owner->window());
    else if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    return true;
}

void TForm2::BtnOKClick() {
    const QString text = Memo1->toPlainText();
    // Splitting an empty text would give one empty line; an empty memo is to be saved as no lines.
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    const QList<QuestionFileCheck::Problem> problems = QuestionFileCheck::problems(lines, m_template);
    if (!problems.isEmpty() &&
        !m_dialogs.choose(QuestionFileCheck::message(problems), QStringLiteral("このまま保存"),
                          QStringLiteral("戻って直す"))) {
        QTextCursor at(Memo1->document()->findBlockByNumber(static_cast<int>(problems.first().line - 1)));
        Memo1->setTextCursor(at);
        Memo1->setFocus();
        return;
    }
    if (!TextLines::write(m_files.playerFile, lines)) {
        // The old file is still whole; keeping the editor open keeps the player's edits too.
        m_dialogs.message(QStringLiteral("保存できませんでした。"));
        return;
    }
    Memo1->clear();
    accept();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    // The preedit text turns empty when a composition is committed or cancelled, which ends the
    // state. The event still goes on to the memo.
    if (watched == Memo1 && event->type() == QEvent::InputMethod)
        m_composing = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
    return QDialog::eventFilter(watched, event);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // QDialog would answer Escape with reject(), skipping the question in closeEvent; close() goes
    // through it.
    if (event->matches(QKeySequence::Cancel)) {
        // An Escape that only ends a composition in the input method is not the player's.
        if (!m_composing) close();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm2::closeEvent(QCloseEvent* event) {
    // After OK or Cancel the cleared memo differs from m_loaded, so a dialog already hidden must
    // not ask.
    if (isVisible() && Memo1->toPlainText() != m_loaded &&
        // Enter must never throw away the player's typing.
        !m_dialogs.confirm(QStringLiteral("編集内容を保存せずに閉じますか？"), Dialogs::Default::No)) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Drops the edits without asking, as reject() does not pass through the question in closeEvent.
void TForm2::BtnCancelClick() {
    Memo1->clear();
    reject();
}
