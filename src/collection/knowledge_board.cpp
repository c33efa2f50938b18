#include "collection/knowledge_board.h"

#include "catalogue/builtin_proverbs.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {
constexpr int KeyTop = KnowledgeBoard::Rows * KnowledgeBoard::Pitch + 6;
constexpr int KeyHeight = 18;
} // namespace

KnowledgeBoard::KnowledgeBoard(QWidget* parent) : QWidget(parent), m_cells(BuiltinProverbCount) {
    setFixedSize(Columns * Pitch, KeyTop + KeyHeight);
    setMouseTracking(false);
    setAccessibleName(QStringLiteral("覚えぐあいの表"));
}

void KnowledgeBoard::setRows(const QList<ProverbRow>& rows) {
    m_known = 0;
    m_cells.fill(CellInfo{});
    for (const ProverbRow& r : rows) {
        if (!r.isBuiltin()) continue;
        m_cells[r.number - 1] = {r.knowledge, r.written};
        if (r.knowledge == Knowledge::Known) ++m_known;
    }
    update();
}

void KnowledgeBoard::setCurrent(int number) {
    if (number == m_current) return;
    m_current = number;
    update();
}

Knowledge KnowledgeBoard::knowledge(int number) const {
    if (number < 1 || number > BuiltinProverbCount) return Knowledge::Unanswered;
    return m_cells[number - 1].knowledge;
}

QColor KnowledgeBoard::colour(Knowledge k) {
    switch (k) {
    case Knowledge::Unanswered:
        return QColor(0x4A, 0x47, 0x7A);
    case Knowledge::Missed:
        return QColor(0xE8, 0x4A, 0x3C);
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

QRect KnowledgeBoard::cellRect(int number) const {
    if (number < 1 || number > BuiltinProverbCount) return {};
    const int i = number - 1;
    return QRect((i % Columns) * Pitch, (i / Columns) * Pitch, Cell, Cell);
}

int KnowledgeBoard::numberAt(QPoint pos) const {
    if (pos.x() < 0 || pos.y() < 0) return 0;
    const int column = pos.x() / Pitch, row = pos.y() / Pitch;
    if (column >= Columns || row >= Rows) return 0;
    const int number = row * Columns + column + 1;
    return cellRect(number).contains(pos) ? number : 0;
}

void KnowledgeBoard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Plain fills: a cell is one exact colour, which a screenshot can be checked against.
    for (int n = 1; n <= BuiltinProverbCount; ++n)
        p.fillRect(cellRect(n), colour(m_cells[n - 1].knowledge));
    if (m_current > 0) {
        p.setPen(QPen(QColor(0xF0, 0xF8, 0xFF), 2));
        p.drawRect(cellRect(m_current).adjusted(-1, -1, 1, 1));
    }
    QFont f = font();
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(palette().color(QPalette::WindowText));
    int x = 0;
    for (Knowledge k : {Knowledge::Unanswered, Knowledge::Missed, Knowledge::Answered, Knowledge::Known}) {
        p.fillRect(x, KeyTop + 4, 10, 10, colour(k));
        const QString text = name(k);
        const int w = p.fontMetrics().horizontalAdvance(text);
        p.drawText(QRect(x + 13, KeyTop, w + 2, KeyHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += 13 + w + 10;
    }
}

void KnowledgeBoard::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    if (const int n = numberAt(event->position().toPoint())) {
        setCurrent(n);
        emit proverbClicked(n);
    }
}

bool KnowledgeBoard::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int n = numberAt(help->pos());
        if (n > 0)
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("%1. %2（%3）")
                                   .arg(n)
                                   .arg(m_cells[n - 1].written, name(m_cells[n - 1].knowledge)),
                               this, cellRect(n));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
