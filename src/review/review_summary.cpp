#include "review/review_summary.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

ReviewSummary::ReviewSummary(QWidget* parent) : SummaryPanel(parent) {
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
    finish({m_again, m_collection, m_back});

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
    QGridLayout* grid = clearedLines();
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
        grid->addWidget(written, row, 0);
        grid->addWidget(result, row, 1);
        grid->addWidget(back, row, 2, Qt::AlignRight);
    }
    headline()->setText(lines.isEmpty() ? QStringLiteral("復習はおしまい")
                                        : QStringLiteral("復習のけっか　%1問中 %2問 正解").arg(lines.size()).arg(right));
    m_again->setText(QStringLiteral("もう一度（%1 問）").arg(moreDue));
    m_again->setVisible(moreDue > 0);
    adjustSize();
}
