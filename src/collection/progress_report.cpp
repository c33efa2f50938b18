#include "collection/progress_report.h"

#include "catalogue/builtin_proverbs.h"
#include "collection/daily_chart.h"
#include "collection/knowledge_board.h"
#include "text/u16_text.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <utility>

namespace {

constexpr qint64 DayMs = 24 * 3600 * 1000;
constexpr int Dpi = 300;

// The game's dusk behind the board and the chart, so that they look as they do on screen.
const QColor Dusk(0x1C, 0x1A, 0x3A);
const QColor DuskInk(0xF0, 0xF8, 0xFF);
const QColor Ink(0x10, 0x0E, 0x22);
const QColor Heading(0x2A, 0x27, 0x50);
const QColor Faint(0x6A, 0x66, 0x88);

qreal mm(qreal millimetres) {
    return millimetres * Dpi / 25.4;
}

QString dateText(QDate day) {
    return QStringLiteral("%1年%2月%3日").arg(day.year()).arg(day.month()).arg(day.day());
}

// The pages as they fill from the top: a list that reaches the bottom goes on under a small
// header on the next page, its heading said again.
class ReportPages {
public:
    ReportPages(QPdfWriter& writer, QPainter& painter, QString header)
        : m_writer(writer), m_p(painter), m_header(std::move(header)) {}

    qreal width() const { return m_writer.width(); }
    qreal y() const { return m_y; }
    void advance(qreal by) { m_y += by; }

    // Starts a new page when `height` no longer fits on this one; true when it did.
    bool makeRoom(qreal height) {
        if (m_y + height <= m_writer.height()) return false;
        m_writer.newPage();
        ++m_page;
        m_y = 0;
        QFont f = font(8);
        m_p.setFont(f);
        m_p.setPen(Faint);
        const qreal h = QFontMetricsF(f, &m_writer).height();
        m_p.drawText(QRectF(0, 0, width(), h), Qt::AlignLeft | Qt::AlignVCenter, m_header);
        m_p.drawText(QRectF(0, 0, width(), h), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("%1ページ").arg(m_page));
        m_p.setPen(QPen(Faint, mm(0.2)));
        m_p.drawLine(QPointF(0, h + mm(1)), QPointF(width(), h + mm(1)));
        m_y = h + mm(5);
        return true;
    }

    // One line of text in `size` points, cut short with … when it is wider than the page.
    void line(const QString& text, qreal size, const QColor& colour, bool bold = false, qreal indent = 0) {
        QFont f = font(size);
        f.setBold(bold);
        const QFontMetricsF fm(f, &m_writer);
        const qreal h = fm.height() * 1.25;
        makeRoom(h);
        m_p.setFont(f);
        m_p.setPen(colour);
        const qreal w = width() - indent;
        m_p.drawText(QRectF(indent, m_y, w, h), Qt::AlignLeft | Qt::AlignVCenter,
                     fm.elidedText(text, Qt::ElideRight, w));
        m_y += h;
    }

    // A heading, and its entries under it, each a short lead (a mark, a day) in a column of its
    // own and its text; on a page after the first, the heading comes again.
    using Entry = std::pair<QString, QString>;
    void section(const QString& heading, const QString& note, const QList<Entry>& entries,
                 const QString& none) {
        const QFont hf = font(13);
        const QFont lf = font(10.5);
        const qreal headingHeight = QFontMetricsF(hf, &m_writer).height() * 1.25;
        const qreal lineHeight = QFontMetricsF(lf, &m_writer).height() * 1.25;
        m_y += mm(4);
        // A heading never stands alone at the foot of a page.
        makeRoom(headingHeight + 2 * lineHeight);
        line(heading, 13, Heading, true);
        if (!note.isEmpty()) line(note, 9, Faint);
        if (entries.isEmpty()) line(none, 10.5, Ink, false, mm(4));
        qreal lead = 0;
        const QFontMetricsF fm(lf, &m_writer);
        for (const Entry& e : entries)
            lead = std::max(lead, fm.horizontalAdvance(e.first));
        for (const Entry& e : entries) {
            if (makeRoom(lineHeight)) line(heading + QStringLiteral("（つづき）"), 11, Heading, true);
            const qreal top = m_y;
            line(e.second, 10.5, Ink, false, mm(4) + lead + mm(3));
            m_p.drawText(QRectF(mm(4), top, lead, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, e.first);
        }
    }

    static QFont font(qreal points) {
        // The game's own font, as its windows take it: Japanese glyph forms, embedded in the file.
        QFont f = QGuiApplication::font();
        f.setPointSizeF(points);
        f.setBold(false);
        return f;
    }

private:
    QPdfWriter& m_writer;
    QPainter& m_p;
    QString m_header;
    qreal m_y = 0;
    int m_page = 1;
};

// `natural` drawn by `draw` into `target` on a dusk panel, scaled evenly and centred.
template <typename Draw>
void onPanel(QPainter& p, const QRectF& panel, QSizeF natural, qreal padding, Draw draw) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Dusk);
    p.drawRoundedRect(panel, mm(3), mm(3));
    const QRectF inner = panel.adjusted(padding, padding, -padding, -padding);
    const qreal scale = std::min(inner.width() / natural.width(), inner.height() / natural.height());
    p.translate(inner.center() - QPointF(natural.width(), natural.height()) * scale / 2);
    p.scale(scale, scale);
    draw();
    p.restore();
}

QString withReading(const QString& written, const QString& reading) {
    return reading.isEmpty() || reading == written ? written
                                                   : QStringLiteral("%1（%2）").arg(written, reading);
}

} // namespace

ProgressFacts ProgressFacts::gather(QList<ProverbRow> rows, QList<DayStats> lastDays,
                                    const QList<AnswerEntry>& history, qint64 nowMs, int utcOffsetSeconds) {
    ProgressFacts facts;
    facts.rows = std::move(rows);
    facts.lastDays = std::move(lastDays);
    const qint64 offsetMs = qint64(utcOffsetSeconds) * 1000;
    const qint64 recentFrom = nowMs - ProgressReport::RecentDays * DayMs;
    QSet<qint64> days;
    QSet<QString> missed;
    // Newest first, so that each proverb's latest miss is the one kept.
    for (auto e = history.crbegin(); e != history.crend(); ++e) {
        if (e->result == AnswerResult::Skipped) continue;
        ++facts.answers;
        const qint64 local = e->answeredAtMs + offsetMs;
        days.insert(local >= 0 ? local / DayMs : (local - DayMs + 1) / DayMs);
        if (!isMiss(e->result) || e->answeredAtMs < recentFrom || e->answeredAtMs > nowMs) continue;
        const QuestionKey& q = e->question;
        const bool builtin = q.builtinNo >= 1 && q.builtinNo <= BuiltinProverbCount;
        const QString key = builtin ? QString::number(q.builtinNo) : q.written + u'\n' + q.reading;
        if (missed.contains(key)) continue;
        missed.insert(key);
        if (builtin) {
            const BuiltinProverb& p = BuiltinProverbs[size_t(q.builtinNo - 1)];
            facts.recentMisses.append({toQString(p.written), toQString(p.reading), e->answeredAtMs});
        } else {
            facts.recentMisses.append({q.written, q.reading, e->answeredAtMs});
        }
    }
    facts.daysAnswered = int(days.size());
    // The history is in the order answers were recorded; a clock set back may disorder it.
    std::stable_sort(facts.recentMisses.begin(), facts.recentMisses.end(),
                     [](const Miss& a, const Miss& b) { return a.atMs > b.atMs; });
    return facts;
}

QString ProgressReport::fileName(const QString& playerName, QDate day) {
    // Whatever a file name on any of the player's disks could not hold, and what would hide it
    // or make it a path.
    QString name;
    for (QChar c : playerName.trimmed())
        name += c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c) ? u'_' : c;
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    if (name.isEmpty()) name = QStringLiteral("プレイヤー");
    return QStringLiteral("ひらり文字玉2-きろく-%1-%2.pdf").arg(name, day.toString(Qt::ISODate));
}

QString ProgressReport::write(const QString& pdfPath, const QString& playerName, const ProgressFacts& facts,
                              const QDateTime& now) {
    const QString failed =
        QStringLiteral("きろくを 保存できませんでした。ほかの 場所を えらんで、もう一度 ためしてください。");
    // Written whole beside the old file and put in its place only when complete.
    QSaveFile file(pdfPath);
    if (!file.open(QIODevice::WriteOnly)) return failed;

    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setResolution(Dpi);
    writer.setTitle(QStringLiteral("ひらり文字玉2 きろく %1").arg(playerName));
    writer.setCreator(QStringLiteral("ひらり文字玉2"));
    QPainter p;
    if (!p.begin(&writer)) return failed;

    const QString day = dateText(now.date());
    ReportPages pages(writer, p, QStringLiteral("%1 さんの きろく（%2）").arg(playerName, day));
    const qreal w = pages.width();

    // The title, the name and the day.
    pages.line(QStringLiteral("ひらり文字玉2　ことわざの きろく"), 18, Heading, true);
    pages.line(QStringLiteral("なまえ：%1　　　%2").arg(playerName, day), 12, Ink);
    pages.advance(mm(3));

    QList<Knowledge> cells(BuiltinProverbCount, Knowledge::Unanswered);
    int known = 0;
    for (const ProverbRow& r : facts.rows) {
        if (!r.isBuiltin()) continue;
        cells[r.number - 1] = r.knowledge;
        if (r.knowledge == Knowledge::Known) ++known;
    }

    // The board on the left, what it adds up to beside it.
    const QFont boardFont = ReportPages::font(10);
    const QSize boardSize = KnowledgeBoard::naturalSize();
    const QRectF boardPanel(0, pages.y(), mm(100), mm(100) * boardSize.height() / boardSize.width() + mm(2));
    onPanel(p, boardPanel, boardSize, mm(4),
            [&] { KnowledgeBoard::paint(p, QRect(QPoint(0, 0), boardSize), cells, 0, boardFont, DuskInk); });
    {
        const qreal x = boardPanel.right() + mm(6);
        QFont big = ReportPages::font(20);
        big.setBold(true);
        p.setFont(big);
        p.setPen(Ink);
        const qreal bigHeight = QFontMetricsF(big, &writer).height() * 1.3;
        p.drawText(QRectF(x, boardPanel.top(), w - x, bigHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("覚えた %1 / %2").arg(known).arg(BuiltinProverbCount));
        QFont small = ReportPages::font(11);
        p.setFont(small);
        const QString summary =
            facts.answers == 0
                ? QStringLiteral("まだ 一つも 答えていません。ゲームで あそぶと、ここに きろくが のります。")
                : QStringLiteral("これまでに %1日、ぜんぶで %2問 答えました。")
                      .arg(facts.daysAnswered)
                      .arg(facts.answers);
        p.drawText(QRectF(x, boardPanel.top() + bigHeight, w - x, boardPanel.height() - bigHeight),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   summary + QStringLiteral("\n\n★は、3回 正解して、さいごも 正解だった ことわざです。"));
    }
    pages.advance(boardPanel.height() + mm(4));

    // The chart over the page's width, drawn as the window draws it.
    const QSizeF chartSize(520, 210);
    const QRectF chartPanel(0, pages.y(), w, w * chartSize.height() / chartSize.width() + mm(4));
    onPanel(p, chartPanel, chartSize, mm(3), [&] {
        DailyChart::paint(p, QRectF(QPointF(0, 0), chartSize), facts.lastDays, boardFont, DuskInk);
    });
    pages.advance(chartPanel.height());

    QList<ReportPages::Entry> knownLines;
    QList<const ProverbRow*> due;
    for (const ProverbRow& r : facts.rows) {
        if (r.knowledge == Knowledge::Known)
            knownLines.append({QStringLiteral("★"), withReading(r.written, r.reading)});
        if (r.dueMs > 0) due.append(&r);
    }
    pages.section(QStringLiteral("おぼえた ことわざ（%1）").arg(knownLines.size()), {}, knownLines,
                  QStringLiteral("まだ ありません。"));

    QList<ReportPages::Entry> missedLines;
    for (const ProgressFacts::Miss& m : facts.recentMisses) {
        const QDate on =
            QDateTime::fromMSecsSinceEpoch(m.atMs, Qt::OffsetFromUTC, now.offsetFromUtc()).date();
        missedLines.append(
            {QStringLiteral("%1月%2日").arg(on.month()).arg(on.day()), withReading(m.written, m.reading)});
    }
    pages.section(
        QStringLiteral("さいきん まちがえた ことわざ"),
        QStringLiteral("この%1日に まちがえた ものです。あたらしい じゅんに ならべました。").arg(RecentDays),
        missedLines, QStringLiteral("この%1日は、まちがえた ことわざは ありません。").arg(RecentDays));

    std::stable_sort(due.begin(), due.end(),
                     [](const ProverbRow* a, const ProverbRow* b) { return a->dueMs < b->dueMs; });
    QList<ReportPages::Entry> dueLines;
    for (const ProverbRow* r : due)
        dueLines.append({r->comesBack, withReading(r->written, r->reading)});
    pages.section(QStringLiteral("つぎに ふくしゅうする ことわざ"),
                  QStringLiteral("もう一度 答えると よい 日の、早い じゅんです。"), dueLines,
                  QStringLiteral("まだ ありません。答えた ことわざが ここに ならびます。"));

    if (!p.end()) return failed;
    if (!file.commit()) return failed;
    return {};
}
