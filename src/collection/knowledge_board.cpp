/*
 * Shows how well each built-in proverb is known as a grid of coloured, marked cells with a key
 * below. setRows copies the states and texts into lists indexed by number - 1, which painting and
 * tooltips then read. cellRect turns a number into pixels and numberAt turns pixels back through
 * it, so drawing, clicks and tooltips agree on where a cell is. The static paint takes its states
 * as arguments and reads no member.
 */
#include "collection/knowledge_board.h"

#include "catalogue/builtin_proverbs.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

namespace {
// The grid takes 10 * 17 = 170 pixels and 6 more separate it from the key, which starts at 176.
constexpr int KeyTop = KnowledgeBoard::Rows * KnowledgeBoard::Pitch + 6;
constexpr int KeyHeight = 18;
} // namespace

// Both lists get their full length here, and setRows refills them without resizing, so indexing by
// number - 1 relies on this.
KnowledgeBoard::KnowledgeBoard(QWidget* parent)
    : QWidget(parent), m_knowledge(BuiltinProverbCount, Knowledge::Unanswered),
      m_written(BuiltinProverbCount) {
    setFixedSize(naturalSize());
    setMouseTracking(false);
    setAccessibleName(QStringLiteral("覚えぐあいの表"));
}

// Everything is reset first, so a proverb missing from `rows` goes back to unanswered with no
// text. The framed cell stays as it was.
void KnowledgeBoard::setRows(const QList<ProverbRow>& rows) {
    m_known = 0;
    m_knowledge.fill(Knowledge::Unanswered);
    m_written.fill(QString());
    for (const ProverbRow& r : rows) {
        // This is the only check before indexing: a built-in row must carry a number from 1 to
        // BuiltinProverbCount.
        if (!r.isBuiltin()) continue;
        m_knowledge[r.number - 1] = r.knowledge;
        m_written[r.number - 1] = r.written;
        if (r.knowledge == Knowledge::Known) ++m_known;
    }
    update();
}

// Emits nothing, so a handler of proverbClicked may call it without setting off another click.
void KnowledgeBoard::setCurrent(int number) {
    if (number == m_current) return;
    m_current = number;
    update();
}

Knowledge KnowledgeBoard::knowledge(int number) const {
    if (number < 1 || number > BuiltinProverbCount) return Knowledge::Unanswered;
    return m_knowledge[number - 1];
}

QColor KnowledgeBoard::colour(Knowledge k) {
    switch (k) {
    case Knowledge::Unanswered:
        return QColor(0x4A, 0x47, 0x7A);
    case Knowledge::Missed:
        // Darker than a plain red, so that without red and green it still stands apart from
        // the answered green (and the marks tell them apart too).
        return QColor(0xD0, 0x34, 0x2C);
    case Knowledge::Answered:
        return QColor(0x3F, 0xC3, 0x9A);
    case Knowledge::Known:
        return QColor(0xFF, 0xD7, 0x00);
    }
    return {};
}

QString KnowledgeBoard::name(Knowledge k) {
    switch (k) {
    case Knowledge::Unanswered:
        return QStringLiteral("まだ");
    case Knowledge::Missed:
        return QStringLiteral("この前まちがえた");
    case Knowledge::Answered:
        return QStringLiteral("正解した");
    case Knowledge::Known:
        return QStringLiteral("覚えた");
    }
    return {};
}

QSize KnowledgeBoard::naturalSize() {
    return {Columns * Pitch, KeyTop + KeyHeight};
}

QRect KnowledgeBoard::cellRect(int number) {
    if (number < 1 || number > BuiltinProverbCount) return {};
    const int i = number - 1;
    // Number 19 has i = 18, so column 1 and row 1, and its cell starts at (17, 17). The pitch
    // leaves a gap of 3 pixels between cells.
    return QRect((i % Columns) * Pitch, (i / Columns) * Pitch, Cell, Cell);
}

int KnowledgeBoard::numberAt(QPoint pos) const {
    if (pos.x() < 0 || pos.y() < 0) return 0;
    const int column = pos.x() / Pitch, row = pos.y() / Pitch;
    if (column >= Columns || row >= Rows) return 0;
    const int number = row * Columns + column + 1;
    // Positions in the gap belong to no cell: x = 15 falls in column 0, but that cell ends at x =
    // 13.
    return cellRect(number).contains(pos) ? number : 0;
}

void KnowledgeBoard::drawMark(QPainter& p, const QRect& cell, Knowledge k) {
    // Dark ink on the light fills, light ink on the dark one; two pixels of each edge stay clear.
    const QColor ink = k == Knowledge::Missed ? QColor(0xFF, 0xF0, 0xE0) : QColor(0x10, 0x0E, 0x22);
    const QRectF inner = QRectF(cell).adjusted(3.5, 3.5, -3.5, -3.5);
    const QPointF c = inner.center();
    switch (k) {
    case Knowledge::Unanswered:
        return;
    case Knowledge::Missed:
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(inner.topLeft(), inner.bottomRight());
        p.drawLine(inner.topRight(), inner.bottomLeft());
        return;
    case Knowledge::Answered:
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(c, 2.2, 2.2);
        // Cleared because paint draws the current cell's frame with drawRect, which would
        // otherwise fill the cell with ink.
        p.setBrush(Qt::NoBrush);
        return;
    case Knowledge::Known: {
        QPolygonF star;
        // In a 14-pixel cell `inner` is 7 wide, so the star's points reach 4 pixels from the
        // centre and its notches 1.8.
        const qreal outer = inner.width() / 2 + 0.5, in = outer * 0.45;
        for (int i = 0; i < 10; ++i) {
            const qreal r = i % 2 == 0 ? outer : in;
            // Ten corners, 36 degrees apart, alternate between the two radii. The first points
            // straight up, as y grows downwards.
            const qreal a = -M_PI / 2 + i * M_PI / 5;
            star << c + QPointF(r * std::cos(a), r * std::sin(a));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(star);
        p.setBrush(Qt::NoBrush);
        return;
    }
    }
}

void KnowledgeBoard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, rect(), m_knowledge, m_current, font(), palette().color(QPalette::WindowText));
}

void KnowledgeBoard::paint(QPainter& p, const QRect& area, const QList<Knowledge>& cells, int current,
                           const QFont& font, const QColor& text) {
    p.save();
    p.translate(area.topLeft());
    // Plain fills, each with its mark in the middle: a cell's edge is one exact colour, which a
    // screenshot can be checked against, and the mark tells the states apart without colour.
    p.setRenderHint(QPainter::Antialiasing);
    // A list shorter than the board draws only the cells it has, and extra entries are ignored.
    for (int n = 1; n <= BuiltinProverbCount && n <= cells.size(); ++n) {
        const Knowledge k = cells[n - 1];
        p.fillRect(cellRect(n), colour(k));
        drawMark(p, cellRect(n), k);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    if (current > 0) {
        p.setPen(QPen(QColor(0xF0, 0xF8, 0xFF), 2));
        // Growing the rectangle by one pixel puts the two-pixel pen in the gap, so the frame does
        // not cover the state's colour.
        p.drawRect(cellRect(current).adjusted(-1, -1, 1, 1));
    }
    QFont f = font;
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(text);
    int x = 0;
    for (Knowledge k : {Knowledge::Unanswered, Knowledge::Missed, Knowledge::Answered, Knowledge::Known}) {
        p.fillRect(x, KeyTop + 2, 14, 14, colour(k));
        p.setRenderHint(QPainter::Antialiasing);
        drawMark(p, QRect(x, KeyTop + 2, 14, 14), k);
        p.setRenderHint(QPainter::Antialiasing, false);
        // drawMark leaves its own pen behind, and after a dot or a star that is no pen at all,
        // with which the label would not be drawn.
        p.setPen(text);
        const QString label = name(k);
        const int w = p.fontMetrics().horizontalAdvance(label);
        p.drawText(QRect(x + 17, KeyTop, w + 2, KeyHeight), Qt::AlignLeft | Qt::AlignVCenter, label);
        // Each entry takes 14 pixels of swatch, 3 of space, its label and 10 before the next, so
        // the key's length depends on the font.
        x += 17 + w + 10;
    }
    p.restore();
}

// The frame moves before the signal goes out, so handlers find the clicked cell already current. A
// left click in a gap does nothing, and other buttons go to the base class.
void KnowledgeBoard::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    if (const int n = numberAt(event->position().toPoint())) {
        setCurrent(n);
        emit proverbClicked(n);
    }
}

// Tooltips are handled here because the cells are not widgets with tips of their own. Passing the
// cell's rectangle to showText makes the tip vanish once the pointer leaves that cell, and a gap
// hides it at once.
bool KnowledgeBoard::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int n = numberAt(help->pos());
        if (n > 0)
            QToolTip::showText(
                help->globalPos(),
                QStringLiteral("%1. %2（%3）").arg(n).arg(m_written[n - 1], name(m_knowledge[n - 1])), this,
                cellRect(n));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
