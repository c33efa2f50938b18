#include "practice/practice_summary.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The review's summary's colours: the two rounds look like one family.
const char* const Style = R"(
PracticeSummary { background: #1C1A3A; border: 2px solid #C9A227; border-radius: 10px; }
QLabel { color: #F0F8FF; background: transparent; }
QLabel#headline { color: #FFD700; font-weight: bold; }
QLabel#missed { color: #FF7A6A; }
QLabel#reading { color: #B8B4D8; }
QPushButton { color: #F0F8FF; background: #3A366E; border: 1px solid #6A64A8; border-radius: 6px;
              padding: 4px 14px; }
QPushButton:hover { background: #4A4588; }
QPushButton:focus { border: 2px solid #FFD700; }
)";

// The most missed proverbs listed: the box must stay on the stage.
constexpr int MostListed = 8;

QString missText(AnswerResult result) {
    return result == AnswerResult::TimedOut ? QStringLiteral("× 時間切れ") : QStringLiteral("× まちがい");
}
} // namespace

PracticeSummary::PracticeSummary(QWidget* parent) : QFrame(parent) {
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
    m_progress = new QLabel(this);
    m_progress->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_progress);
    layout->addSpacing(6);
    m_missedTitle = new QLabel(this);
    layout->addWidget(m_missedTitle);

    m_lines = new QGridLayout;
    m_lines->setHorizontalSpacing(18);
    m_lines->setVerticalSpacing(4);
    m_lines->setColumnStretch(0, 1);
    layout->addLayout(m_lines);
    layout->addSpacing(8);

    auto* buttons = new QHBoxLayout;
    m_back = new QPushButton(QStringLiteral("ゲームにもどる"), this);
    m_back->setToolTip(QStringLiteral("練習の前のゲームにもどります（Esc キー）"));
    m_back->setAccessibleDescription(
        QStringLiteral("れんしゅうの前のゲームにもどります。Esc キーでもおせます"));
    m_back->setFocusPolicy(Qt::StrongFocus);
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(m_back, &QPushButton::clicked, this, &PracticeSummary::backRequested);
}

void PracticeSummary::setResults(const QList<Line>& lines, int listed) {
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int right = 0;
    QList<Line> missed;
    for (const Line& l : lines) {
        if (l.result == AnswerResult::Right) ++right;
        if (isMiss(l.result)) missed << l;
    }
    m_headline->setText(lines.isEmpty()
                            ? QStringLiteral("練習はおしまい")
                            : QStringLiteral("練習のけっか　%1問中 %2問 正解").arg(lines.size()).arg(right));
    m_progress->setText(lines.size() >= listed
                            ? QStringLiteral("リストのことわざを、ぜんぶ練習しました！")
                            : QStringLiteral("%1問のうち %2問 練習しました。").arg(listed).arg(lines.size()));
    m_missedTitle->setText(missed.isEmpty() ? QStringLiteral("まちがえたことわざは ありません。")
                                            : QStringLiteral("まちがえたことわざ（もう一度 見てみよう）"));
    for (int row = 0; row < std::min<int>(missed.size(), MostListed); ++row) {
        auto* written = new QLabel(missed[row].written, this);
        auto* reading = new QLabel(missed[row].reading, this);
        reading->setObjectName(QStringLiteral("reading"));
        auto* result = new QLabel(missText(missed[row].result), this);
        result->setObjectName(QStringLiteral("missed"));
        m_lines->addWidget(written, row, 0);
        m_lines->addWidget(reading, row, 1);
        m_lines->addWidget(result, row, 2, Qt::AlignRight);
    }
    if (missed.size() > MostListed) {
        auto* more = new QLabel(QStringLiteral("ほかに %1問").arg(missed.size() - MostListed), this);
        more->setObjectName(QStringLiteral("reading"));
        m_lines->addWidget(more, MostListed, 0);
    }
    adjustSize();
}

QList<QStringList> PracticeSummary::rows() const {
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
