#include "review/summary_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const Style = R"(
SummaryPanel { background: #1C1A3A; border: 2px solid #C9A227; border-radius: 10px; }
QLabel { color: #F0F8FF; background: transparent; }
QLabel#headline { color: #FFD700; font-weight: bold; }
QLabel#right { color: #FFD700; }
QLabel#missed { color: #FF7A6A; }
QLabel#skipped, QLabel#reading { color: #B8B4D8; }
QPushButton { color: #F0F8FF; background: #3A366E; border: 1px solid #6A64A8; border-radius: 6px;
              padding: 4px 14px; }
QPushButton:hover { background: #4A4588; }
QPushButton:focus { border: 2px solid #FFD700; }
)";
} // namespace

SummaryPanel::SummaryPanel(QWidget* parent) : QFrame(parent) {
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(Style));
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(20, 14, 20, 14);
    m_headline = new QLabel(this);
    m_headline->setObjectName(QStringLiteral("headline"));
    QFont big = f;
    big.setPixelSize(20);
    m_headline->setFont(big);
    m_headline->setAlignment(Qt::AlignHCenter);
    m_column->addWidget(m_headline);

    m_lines = new QGridLayout;
    m_lines->setHorizontalSpacing(18);
    m_lines->setVerticalSpacing(4);
    m_lines->setColumnStretch(0, 1);
}

void SummaryPanel::finish(const QList<QPushButton*>& buttons) {
    m_column->addLayout(m_lines);
    m_column->addSpacing(8);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) {
        b->setFocusPolicy(Qt::StrongFocus);
        row->addWidget(b);
    }
    row->addStretch();
    m_column->addLayout(row);
}

QGridLayout* SummaryPanel::clearedLines() {
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    return m_lines;
}

QList<QStringList> SummaryPanel::rows() const {
    QList<QStringList> out;
    for (int row = 0; row < m_lines->rowCount(); ++row) {
        QStringList texts;
        for (int col = 0; col < 3; ++col) {
            QLayoutItem* item = m_lines->itemAtPosition(row, col);
            auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
            if (label) texts << label->text();
        }
        if (!texts.isEmpty()) out << texts;
    }
    return out;
}
