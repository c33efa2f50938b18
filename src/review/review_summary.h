#pragma once
#include "history/answer_result.h"

#include <QFrame>
#include <QList>
#include <QString>

class QGridLayout;
class QLabel;
class QPushButton;

// The end of a review round: each proverb with how it went and when it comes back, in the game's
// dusk colours. It only shows; what its buttons lead to is its owner's business.
class ReviewSummary : public QFrame {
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

    QLabel* headline() const { return m_headline; }
    QPushButton* againButton() const { return m_again; }
    QPushButton* collectionButton() const { return m_collection; }
    QPushButton* backButton() const { return m_back; }
    // The texts of the list, row by row: written form, result, when it comes back.
    QList<QStringList> rows() const;

signals:
    void againRequested();
    void collectionRequested();
    void backRequested();

private:
    QLabel* m_headline;
    QGridLayout* m_lines;
    QPushButton* m_again;
    QPushButton* m_collection;
    QPushButton* m_back;
};
