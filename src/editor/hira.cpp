#include "catalogue/tuika_loader.h"
#include "editor/form2.h"
#include "platform/dialogs.h"

#include <QPlainTextEdit>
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
}
