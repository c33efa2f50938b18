#pragma once
#include <QFrame>
#include <QList>
#include <QStringList>

class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The panel at the end of a round played over the game, in the game's dusk colours: a headline,
// a list of proverbs in three columns, and a row of buttons. Each round says what goes in them.
class SummaryPanel : public QFrame {
    Q_OBJECT
public:
    QLabel* headline() const { return m_headline; }
    // The texts of the list, row by row.
    QList<QStringList> rows() const;

protected:
    explicit SummaryPanel(QWidget* parent = nullptr);
    // Under the headline: a round adds its own lines here, then finishes the panel with its
    // buttons, which come under the list.
    QVBoxLayout* column() const { return m_column; }
    void finish(const QList<QPushButton*>& buttons);
    // The list, emptied for new results.
    QGridLayout* clearedLines();

private:
    QVBoxLayout* m_column;
    QLabel* m_headline;
    QGridLayout* m_lines;
};
