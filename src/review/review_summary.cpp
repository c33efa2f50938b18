#include "review/review_summary.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const Style = R"(
ReviewSummary { background: #1C1A3A; border: 2px solid #C9A227; border-radius: 10px; }
QLabel { color: #F0F8FF; background: transparent; }
QLabel#headline { color: #FFD700; font-weight: bold; }
QLabel#right { color: #FFD700; }
QLabel#missed { color: #FF7A6A; }
QLabel#skipped { color: #B8B4D8; }
QPushButton { color: #F0F8FF; background: #3A366E; border: 1px solid #6A64A8; border-radius: 6px;
              padding: 4px 14px; }
QPushButton:hover { background: #4A4588; }
QPushButton:focus { border: 2px solid #FFD700; }
)";
} // namespace

ReviewSummary::ReviewSummary(QWidget* parent) : QFrame(parent) {
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(Style));
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 14);
    m_headline = new QLabel(this);
    m_headline->setObjectName(QStringLiteral("headline"));
    QFont big = f;
    big.setPixelSize(20);
    m_headline->setFont(big);
    m_headline->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_headline);

    m_lines = new QGridLayout;
    m_lines->setHorizontalSpacing(18);
    m_lines->setVerticalSpacing(4);
    m_lines->setColumnStretch(0, 1);
    layout->addLayout(m_lines);
    layout->addSpacing(8);

    auto* buttons = new QHBoxLayout;
    m_again = new QPushButton(this);
    m_collection = new QPushButton(QStringLiteral("図鑑へ"), this);
    m_collection->setAccessibleName(QStringLiteral("ずかんへ"));
    m_back = new QPushButton(QStringLiteral("ゲームにもどる"), this);
    // Escape takes the summary back to the game too (its owner's key).
    m_back->setAccessibleDescription(
        QStringLiteral("ふくしゅうの前のゲームにもどります。Esc キーでもおせます"));
    m_again->setToolTip(QStringLiteral("まだ復習が必要なことわざで、もう一回あそびます"));
    m_collection->setToolTip(QStringLiteral("ことわざ図鑑で、これまでの答えを見ます"));
    m_back->setToolTip(QStringLiteral("復習の前のゲームにもどります（Esc キー）"));
    buttons->addStretch();
    for (QPushButton* b : {m_again, m_collection, m_back}) {
        b->setFocusPolicy(Qt::StrongFocus);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(m_again, &QPushButton::clicked, this, &ReviewSummary::againRequested);
    connect(m_collection, &QPushButton::clicked, this, &ReviewSummary::collectionRequested);
    connect(m_back, &QPushButton::clicked, this, &ReviewSummary::backRequested);
}

QString ReviewSummary::resultText(AnswerResult result) {
    switch (result) {
    case AnswerResult::Right: return QStringLiteral("○ 正解");
    case AnswerResult::Wrong: return QStringLiteral("× まちがい");
    case AnswerResult::TimedOut: return QStringLiteral("× 時間切れ");
    case AnswerResult::Skipped: return QStringLiteral("― とばした");
    }
    return {};
}

void ReviewSummary::setResults(const QList<Line>& lines, int moreDue) {
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int right = 0;
    for (int row = 0; row < lines.size(); ++row) {
        const Line& l = lines[row];
        if (l.result == AnswerResult::Right) ++right;
        auto* written = new QLabel(l.written, this);
        auto* result = new QLabel(resultText(l.result), this);
        result->setObjectName(l.result == AnswerResult::Right ? QStringLiteral("right")
                              : isMiss(l.result)               ? QStringLiteral("missed")
                                                               : QStringLiteral("skipped"));
        auto* back = new QLabel(l.comesBack.isEmpty() ? QString() : QStringLiteral("次は ") + l.comesBack, this);
        m_lines->addWidget(written, row, 0);
        m_lines->addWidget(result, row, 1);
        m_lines->addWidget(back, row, 2, Qt::AlignRight);
    }
    m_headline->setText(lines.isEmpty() ? QStringLiteral("復習はおしまい")
                                        : QStringLiteral("復習のけっか　%1問中 %2問 正解").arg(lines.size()).arg(right));
    m_again->setText(QStringLiteral("もう一度（%1 問）").arg(moreDue));
    m_again->setVisible(moreDue > 0);
    adjustSize();
}

QList<QStringList> ReviewSummary::rows() const {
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
