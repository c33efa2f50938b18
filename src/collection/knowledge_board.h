#pragma once
#include "catalogue/builtin_proverbs.h"
#include "collection/proverb_collection.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class QPainter;

// One small cell per built-in proverb, in the order of their numbers, coloured by how well the
// player knows it; a key of the colours below. Clicking a cell asks for that proverb.
class KnowledgeBoard : public QWidget {
    Q_OBJECT
public:
    static constexpr int Columns = 17;
    static constexpr int Rows = 10;
    static_assert(Columns * Rows == BuiltinProverbCount, "the board has one cell per built-in proverb");
    static constexpr int Cell = 14;
    static constexpr int Pitch = 17;

    explicit KnowledgeBoard(QWidget* parent = nullptr);

    // The rows of the built-in proverbs; the player's questions have no cell.
    void setRows(const QList<ProverbRow>& rows);
    void setCurrent(int number); // framed; 0 for none
    int knownCount() const { return m_known; }
    Knowledge knowledge(int number) const;

    static QColor colour(Knowledge k);
    // The mark each state has besides its colour: none, a cross, a dot, a star.
    static void drawMark(QPainter& p, const QRect& cell, Knowledge k);
    static QString name(Knowledge k);
    // Where proverb `number` is drawn; empty for a number with no cell.
    static QRect cellRect(int number);
    // The board with its key, as it fills the widget.
    static QSize naturalSize();
    // The whole board, cells by number - 1 with `current` framed (0 for none), at its natural
    // size from `area`'s top left: the widget and the progress report draw it alike.
    static void paint(QPainter& p, const QRect& area, const QList<Knowledge>& cells, int current,
                      const QFont& font, const QColor& text);
    // 0 where there is no cell.
    int numberAt(QPoint pos) const;

signals:
    void proverbClicked(int number);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // By number - 1.
    QList<Knowledge> m_knowledge;
    QStringList m_written;
    int m_known = 0;
    int m_current = 0;
};
