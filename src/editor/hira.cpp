#include "catalogue/tuika_loader.h"
#include "editor/form2.h"
#include "platform/dialogs.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {
// The phonetic call took a line of at most 2047 letters; a longer one went over empty.
constexpr qsizetype MaxHandedLength = 2047;
} // namespace

std::optional<QString> TForm2::Yomi(const QString& line) const {
    return m_lookup.reading(line.size() > MaxHandedLength ? QString() : line);
}

void TForm2::BtnHiraClick() {
    // Document positions and plain-text indices agree: every line break is one character.
    const QString text = Memo1->toPlainText();
    const QTextCursor caret = Memo1->textCursor();
    const int position = caret.position();
    const int anchor = caret.anchor();
    const qsizetype lineStart = position == 0 ? 0 : text.lastIndexOf(u'\n', position - 1) + 1;
    qsizetype lineEnd = text.indexOf(u'\n', position);
    if (lineEnd < 0) lineEnd = text.size();
    const QString line = text.mid(lineStart, lineEnd - lineStart);
    if (line.isEmpty()) return;
    // A reading inserted into the header would shift every question below onto the wrong reading.
    const int block = Memo1->document()->findBlock(position).blockNumber();
    if (block < TuikaLoader::HeaderLines) {
        m_notice->setText(
            QStringLiteral("1〜%1行目は説明なので、読みは入れません。問題は%2行目から書いてください。")
                .arg(TuikaLoader::HeaderLines)
                .arg(TuikaLoader::HeaderLines + 1));
        return;
    }

    const std::optional<QString> yomi = Yomi(line);
    if (!yomi || yomi->isEmpty()) return;
    if (yomi->size() > TuikaLoader::MaxYomiLength) {
        m_dialogs.message(QStringLiteral("読みの文字数が40文字を超えています。"));
        return;
    }

    const QString inserted = u'\n' + *yomi;
    QTextCursor at(Memo1->document());
    at.setPosition(static_cast<int>(lineEnd));
    at.insertText(inserted);
    // The insertion drags a caret standing at the line's end along; put it back.
    const auto shifted = [&](int p) { return p > lineEnd ? p + static_cast<int>(inserted.size()) : p; };
    QTextCursor restored(Memo1->document());
    restored.setPosition(shifted(anchor));
    restored.setPosition(shifted(position), QTextCursor::KeepAnchor);
    Memo1->setTextCursor(restored);
    scrollIntoView(block + 1);
}

void TForm2::scrollIntoView(int block) {
    if (!Memo1->isVisible()) return; // nothing is laid out to scroll yet
    const QTextCursor inserted(Memo1->document()->findBlockByNumber(block));
    QScrollBar* bar = Memo1->verticalScrollBar();
    // The memo scrolls by whole lines; one step at a time keeps the caret's line in view above it.
    while (Memo1->cursorRect(inserted).bottom() >= Memo1->viewport()->height() &&
           bar->value() < bar->maximum())
        bar->setValue(bar->value() + 1);
}
