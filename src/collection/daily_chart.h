#pragma once
#include "history/history_store.h"

#include <QList>
#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<DayStats> m_days;
};
