#pragma once
#include "history/history_store.h"

#include <QList>
#include <QWidget>

class QPainter;

// Answers per day as bars and the share of right answers as a line, over the days it is given
// (oldest first).
class DailyChart : public QWidget {
    Q_OBJECT
public:
    explicit DailyChart(QWidget* parent = nullptr);

    void setDays(QList<DayStats> days);
    const QList<DayStats>& days() const { return m_days; }

    // The top of the count axis: a round number at or above the busiest day.
    static int axisTop(int mostAnswers);
    // The chart of `days` filling `area`: the widget and the progress report draw it alike.
    static void paint(QPainter& p, const QRectF& area, const QList<DayStats>& days, const QFont& font,
                      const QColor& text);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<DayStats> m_days;
};
