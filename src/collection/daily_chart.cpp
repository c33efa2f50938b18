/*
 * Draws answer counts per day as bars and the share of right answers as a line over one plot area.
 * setDays keeps the list and schedules a repaint, and paintEvent passes it on with the widget's
 * rectangle, font and text colour to the static paint, which reads no member. Bars are scaled
 * against axisTop of the busiest day, while the line takes the full plot height as 100%.
 */
#include "collection/daily_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {
const QColor BarColour(0x6C, 0x8E, 0xE8);
const QColor LineColour(0xFF, 0xD7, 0x00);
const QColor GridColour(0xFF, 0xFF, 0xFF, 40);
} // namespace

DailyChart::DailyChart(QWidget* parent) : QWidget(parent) {
    setMinimumSize(380, 200);
    setAccessibleName(QStringLiteral("日ごとの解答数と正答率のグラフ"));
}

void DailyChart::setDays(QList<DayStats> days) {
    m_days = std::move(days);
    update();
}

int DailyChart::axisTop(int mostAnswers) {
    // Steps of 1, 2 or 5 times a power of ten, four of them to the top.
    int step = 1;
    for (int scale = 1;; scale *= 10) {
        for (int m : {1, 2, 5}) {
            step = m * scale;
            // For 23 answers, 5 * 4 = 20 falls short and 10 * 4 = 40 is returned. No answers give
            // 4, so paint never divides by zero, and a multiple of four keeps the five count
            // labels whole.
            if (step * 4 >= mostAnswers) return std::max(4, step * 4);
        }
    }
}

void DailyChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, rect(), m_days, font(), palette().color(QPalette::WindowText));
}

void DailyChart::paint(QPainter& p, const QRectF& area, const QList<DayStats>& days, const QFont& font,
                       const QColor& text) {
    // The margins hold the counts (left), the percentages (right), the title (above) and the dates
    // with their caption (below). At 380 by 200 the plot is 296 by 142.
    const QRectF plot(40, 24, area.width() - 40 - 44, area.height() - 24 - 34);
    // Too small an area draws nothing; leaving before save() keeps the painter's state balanced.
    if (plot.width() < 20 || plot.height() < 20) return;
    p.save();
    p.translate(area.topLeft());
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = font;
    f.setPixelSize(11);
    p.setFont(f);
    const QFontMetrics fm(f);

    p.setPen(text);
    QFont titleFont = f;
    titleFont.setPixelSize(13);
    p.setFont(titleFont);
    p.drawText(QRectF(0, 0, area.width(), 20), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("この30日の解答数と正答率"));
    p.setFont(f);

    const int n = static_cast<int>(days.size());
    int most = 0;
    for (const DayStats& d : days)
        most = std::max(most, d.answered);
    const int top = axisTop(most);

    // Grid and both axes' labels: counts on the left, the share of right answers on the right.
    for (int i = 0; i <= 4; ++i) {
        // Both scales share these lines, from the bottom up: with a top of 40, the second line
        // reads 10 and 25%.
        const double y = plot.bottom() - plot.height() * i / 4;
        p.setPen(GridColour);
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(BarColour.lighter(130));
        p.drawText(QRectF(0, y - 8, plot.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(top * i / 4));
        p.setPen(LineColour);
        p.drawText(QRectF(plot.right() + 4, y - 8, 40, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("%1%").arg(25 * i));
    }
    p.setPen(BarColour.lighter(130));
    p.drawText(QRectF(0, 4, 60, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("解答数"));
    p.setPen(LineColour);
    p.drawText(QRectF(area.width() - 60, 4, 60, 16), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("正答率"));
    // An empty list still gets its title and axes, but must stop before the division by n below.
    if (n == 0) {
        p.restore();
        return;
    }

    const double slot = plot.width() / n;
    const double barWidth = std::max(2.0, slot * 0.62);
    const auto centre = [&](int i) { return plot.left() + slot * (i + 0.5); };
    p.setPen(Qt::NoPen);
    p.setBrush(BarColour);
    for (int i = 0; i < n; ++i) {
        if (days[i].answered == 0) continue;
        const double h = plot.height() * days[i].answered / top;
        p.drawRect(QRectF(centre(i) - barWidth / 2, plot.bottom() - h, barWidth, h));
    }

    // The line joins neighbouring days with answers only: a day without any has no share to
    // show, and a line across it would make one up.
    QPainterPath line;
    // A day without an answered neighbour adds only a moveTo, which draws no line, so its dot is
    // what shows it.
    QList<QPointF> points;
    for (int i = 0; i < n; ++i) {
        if (days[i].answered == 0) continue;
        const QPointF pt(centre(i), plot.bottom() - plot.height() * days[i].accuracy());
        if (i > 0 && days[i - 1].answered > 0)
            line.lineTo(pt);
        else
            line.moveTo(pt);
        points.append(pt);
    }
    // The bars' brush is still set and would fill the shape under the line.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(LineColour, 2));
    p.drawPath(line);
    p.setBrush(LineColour);
    for (const QPointF& pt : points)
        p.drawEllipse(pt, 3, 3);

    // Dates under the axis: every fifth day and the last one, month/day.
    p.setPen(text);
    for (int i = 0; i < n; ++i) {
        // Counted back from the end so that the last day is labelled whatever the length: 30 days
        // label indexes 4, 9, and so on up to 29.
        if ((n - 1 - i) % 5 != 0) continue;
        const QString label = days[i].day.toString(QStringLiteral("M/d"));
        const double w = fm.horizontalAdvance(label) + 4;
        p.drawText(QRectF(centre(i) - w / 2, plot.bottom() + 3, w, 14), Qt::AlignCenter, label);
    }
    p.drawText(QRectF(plot.left(), plot.bottom() + 17, plot.width(), 14), Qt::AlignCenter,
               QStringLiteral("日付（右はしが今日）"));
    p.restore();
}
