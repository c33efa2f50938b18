#pragma once
#include "history/answer_result.h"
#include "review/summary_panel.h"

#include <QList>
#include <QString>

class QLabel;
class QPushButton;

// The end of a practice round: how many were right, whether the whole list was played, and the
// proverbs missed, to look at once more. It only shows; its button is its owner's business.
class PracticeSummary : public SummaryPanel {
    Q_OBJECT
public:
    struct Line {
        QString written;
        QString reading;
        AnswerResult result = AnswerResult::Skipped;
    };

    explicit PracticeSummary(QWidget* parent = nullptr);

    // `lines` are the proverbs posed, in order; `listed` how many the list held.
    void setResults(const QList<Line>& lines, int listed);

    QLabel* progress() const { return m_progress; }
    QPushButton* backButton() const { return m_back; }
    // rows(): the missed proverbs as listed, written form, reading, result.

signals:
    void backRequested();

private:
    QLabel* m_progress;
    QLabel* m_missedTitle;
    QPushButton* m_back;
};
