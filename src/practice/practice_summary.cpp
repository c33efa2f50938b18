/*
 * Shows how a practice went: the number right, how much of the list was covered, and the missed
 * proverbs with their readings. The constructor makes the fixed labels and the back button once,
 * and setResults() writes the texts and rows anew for each round.
 */
#include "practice/practice_summary.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// The most missed proverbs listed: the box must stay on the stage.
constexpr int MostListed = 8;

// Every result but a timeout reads as a wrong answer, so only misses should be passed in.
QString missText(AnswerResult result) {
    return result == AnswerResult::TimedOut ? QStringLiteral("× 時間切れ") : QStringLiteral("× まちがい");
}
} // namespace

PracticeSummary::PracticeSummary(QWidget* parent) : SummaryPanel(parent) {
    m_progress = new QLabel(this);
    m_progress->setAlignment(Qt::AlignHCenter);
    column()->addWidget(m_progress);
    column()->addSpacing(6);
    m_missedTitle = new QLabel(this);
    column()->addWidget(m_missedTitle);

    m_back = new QPushButton(QStringLiteral("ゲームにもどる"), this);
    m_back->setToolTip(QStringLiteral("練習の前のゲームにもどります（Esc キー）"));
    m_back->setAccessibleDescription(
        QStringLiteral("れんしゅうの前のゲームにもどります。Esc キーでもおせます"));
    finish({m_back});
    connect(m_back, &QPushButton::clicked, this, &PracticeSummary::backRequested);
}

void PracticeSummary::setResults(const QList<Line>& lines, int listed) {
    // Rows are added from 0 again below, so this relies on getting a grid without the last round's
    // labels.
    QGridLayout* grid = clearedLines();
    int right = 0;
    QList<Line> missed;
    for (const Line& l : lines) {
        if (l.result == AnswerResult::Right) ++right;
        if (isMiss(l.result)) missed << l;
    }
    headline()->setText(lines.isEmpty()
                            ? QStringLiteral("練習はおしまい")
                            : QStringLiteral("練習のけっか　%1問中 %2問 正解").arg(lines.size()).arg(right));
    m_progress->setText(lines.size() >= listed
                            ? QStringLiteral("リストのことわざを、ぜんぶ練習しました！")
                            : QStringLiteral("%1問のうち %2問 練習しました。").arg(listed).arg(lines.size()));
    m_missedTitle->setText(missed.isEmpty() ? QStringLiteral("まちがえたことわざは ありません。")
                                            : QStringLiteral("まちがえたことわざ（もう一度 見てみよう）"));
    // With 11 missed, rows 0 to 7 are filled and the line below them, in row 8, says that 3 more
    // remain.
    for (int row = 0; row < std::min<int>(missed.size(), MostListed); ++row) {
        auto* written = new QLabel(missed[row].written, this);
        auto* reading = new QLabel(missed[row].reading, this);
        reading->setObjectName(QStringLiteral("reading"));
        auto* result = new QLabel(missText(missed[row].result), this);
        result->setObjectName(QStringLiteral("missed"));
        grid->addWidget(written, row, 0);
        grid->addWidget(reading, row, 1);
        grid->addWidget(result, row, 2, Qt::AlignRight);
    }
    if (missed.size() > MostListed) {
        auto* more = new QLabel(QStringLiteral("ほかに %1問").arg(missed.size() - MostListed), this);
        more->setObjectName(QStringLiteral("reading"));
        grid->addWidget(more, MostListed, 0);
    }
    // The number of rows differs from round to round, so the panel's size is worked out again.
    adjustSize();
}
