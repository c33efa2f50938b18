#include "input/keyboard_play.h"

#include "input/pending_romaji.h"
#include "platform/shape_controls.h"
#include "platform/text_control.h"
#include "sprites/hotaru.h"
#include "text/kana.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

// Letters that count as the same on a firefly: Latin in either case, full-width forms of ASCII
// and the ideographic space as an input method commits them, katakana as hiragana.
QChar folded(QChar c) {
    char16_t u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E)
        u = static_cast<char16_t>(u - 0xFEE0);
    else if (u == 0x3000)
        u = u' ';
    return Kana::toHiragana(QChar(u)).toLower();
}

bool isRomajiKey(QChar c) {
    const QChar l = c.toLower();
    return (l >= u'a' && l <= u'z') || l == u'\'' || l == u'-';
}

bool isLatinLetter(QChar c) {
    const QChar l = folded(c);
    return l >= u'a' && l <= u'z';
}

} // namespace

KeyboardPlay::KeyboardPlay(QGraphicsView& view, KeyboardStage stage, AnimationClock& clock, QObject* parent)
    : QObject(parent), m_view(view), m_stage(std::move(stage)),
      m_pending(new PendingRomaji(*view.scene(), clock, this)) {
    // The view takes the keys whatever has focus inside it; the window itself only when
    // nothing in it has focus. A key passed on by the view reaches the window too, and is
    // passed on again there: every key left alone is left alone without side effects.
    view.installEventFilter(this);
    if (QWidget* window = view.window(); window != &view) window->installEventFilter(this);
    // Committed text comes to the view only while it accepts an input method. The scene turns
    // that off whenever its focus moves to an item that does not take text, such as a button;
    // it is turned back on once the scene is done.
    view.setAttribute(Qt::WA_InputMethodEnabled);
    connect(
        view.scene(), &QGraphicsScene::focusItemChanged, this,
        [this] { m_view.setAttribute(Qt::WA_InputMethodEnabled); }, Qt::QueuedConnection);
    showPending();
}

void KeyboardPlay::clearPending() {
    m_converter.clear();
    m_pending->clear();
}

bool KeyboardPlay::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        // A key that reaches the window itself while it is not the active one is a stray, such
        // as the rest of an Enter held down on a message box that has just closed over it.
        if (watched != &m_view && !m_view.window()->isActiveWindow()) return false;
        return keyPressed(*static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod:
        committed(static_cast<QInputMethodEvent*>(event)->commitString());
        return true; // the preedit is the input method's own to show
    default:
        return false;
    }
}

bool KeyboardPlay::keyPressed(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Held down it would skip question after question.
        if (!key.isAutoRepeat()) emit poseRequested();
        return true;
    case Qt::Key_Backspace:
        if (m_converter.dropPending())
            showPending();
        else
            emit undoRequested();
        return true;
    default:
        break;
    }
    const QString text = key.text();
    if (text.size() != 1 || !text[0].isPrint()) return false;
    if (text[0] == HintKey) {
        if (!key.isAutoRepeat()) emit hintRequested();
        return true;
    }
    return typed(text[0]);
}

bool KeyboardPlay::typed(QChar c) {
    if (!m_stage.answering()) return false;
    if (c == u' ' && !questionHas(c)) return false;
    if (latinQuestion() || !isRomajiKey(c)) {
        m_converter.clear();
        showPending();
        take(QString(c), QString(c));
        return true;
    }
    const QString spelled = m_converter.pending() + c.toLower();
    const QString kana = m_converter.feed(c);
    showPending();
    if (!kana.isEmpty())
        take(kana, spelled);
    else if (m_converter.pending() != spelled)
        m_pending->shake(spelled); // a spelling that cannot go on was dropped
    return true;
}

void KeyboardPlay::committed(const QString& text) {
    if (text.isEmpty()) return;
    m_converter.clear();
    showPending();
    for (QChar c : text) {
        if (folded(c) == HintKey) {
            emit hintRequested();
            continue;
        }
        // The rest of a commit follows only a letter that was taken.
        if (!take(QString(c), QString(c))) return;
    }
}

bool KeyboardPlay::take(const QString& letters, const QString& shownOnMiss) {
    for (QChar letter : letters) {
        // A full row is judged at once: what is left of the key comes too late.
        if (!m_stage.answering()) return false;
        Hotaru* h = freeFireflyWith(letter);
        if (!h) {
            m_pending->shake(shownOnMiss);
            return false;
        }
        // Its centre, which is what was found inside the click zone.
        emit fireflyChosen(h->RectHotaru, h->RectHotaru->width() / 2, h->RectHotaru->height() / 2);
        if (!h->IsHotaruOnKaitoran) return false;
    }
    return true;
}

Hotaru* KeyboardPlay::freeFireflyWith(QChar letter) const {
    const QChar wanted = folded(letter);
    for (Hotaru* h : *m_stage.fireflies) {
        const RectangleControl* r = h->RectHotaru;
        if (!r->isVisible() || h->IsHotaruOnKaitoran) continue;
        const QString bears = h->TextMoji->text();
        if (bears.size() != 1 || folded(bears[0]) != wanted) continue;
        // Its centre, in single precision as the press is judged.
        if (!m_stage.takesPressAt(r->positionX() + r->width() / 2, r->positionY() + r->height() / 2)) continue;
        return h;
    }
    return nullptr;
}

bool KeyboardPlay::questionHas(QChar letter) const {
    const QChar wanted = folded(letter);
    for (const Hotaru* h : *m_stage.fireflies) {
        const QString bears = h->TextMoji->text();
        if (h->RectHotaru->isVisible() && bears.size() == 1 && folded(bears[0]) == wanted) return true;
    }
    return false;
}

bool KeyboardPlay::latinQuestion() const {
    for (const Hotaru* h : *m_stage.fireflies) {
        const QString bears = h->TextMoji->text();
        if (h->RectHotaru->isVisible() && bears.size() == 1 && isLatinLetter(bears[0])) return true;
    }
    return false;
}

void KeyboardPlay::showPending() {
    const HotaruLayout layout = m_stage.layout();
    const int n = std::max(1, m_stage.rowSize());
    const QPointF last = layout.rowPlace(n - 1, n);
    // Just right of the row's last slot, level with the middle of the letters.
    m_pending->setPlace({last.x() + layout.rowWidth() + 4, last.y() + layout.rowWidth()});
    m_pending->setText(m_converter.pending());
}
