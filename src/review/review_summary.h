#pragma once
#include "history/answer_result.h"
#include "review/summary_panel.h"

#include <QList>
#include <QString>

class QPushButton;

// The end of a review round: each proverb with how it went and when it comes back, in the game's
// dusk colours. It only shows; what its buttons lead to is its owner's business.
class ReviewSummary : public SummaryPanel {
    Q_OBJECT
public:
    struct Line {
        QString written;
        AnswerResult result = AnswerResult::Skipped;
        QString comesBack; // 明日, 3日後, …; empty when it does not come back by itself
    };

    explicit ReviewSummary(QWidget* parent = nullptr);

    // `moreDue` is how many proverbs a further round would pose; none hides もう一度.
    void setResults(const QList<Line>& lines, int moreDue);
    static QString resultText(AnswerResult result);

    QPushButton* againButton() const { return m_again; }
    QPushButton* collectionButton() const { return m_collection; }
    QPushButton* backButton() const { return m_back; }
    // rows(): written form, result, when it comes back.

signals:
    void againRequested();
    void collectionRequested();
    void backRequested();

private:
    QPushButton* m_again;
    QPushButton* m_collection;
    QPushButton* m_back;
};
