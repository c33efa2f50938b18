#include "learning/furigana_line.h"

#include "text/furigana_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

FuriganaLine::FuriganaLine(QWidget* parent)
    : QWidget(parent), m_readingColor(palette().color(QPalette::WindowText)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

FuriganaLine::~FuriganaLine() = default;

void FuriganaLine::setAnnotated(const QString& annotated) {
    m_runs = Furigana::parse(annotated);
    setAccessibleName(written());
    updateGeometry();
    update();
}

void FuriganaLine::setReadingColor(QColor c) {
    m_readingColor = c;
    update();
}

QFont FuriganaLine::writtenFont() const {
    QFont f = font();
    f.setPixelSize(WrittenSize);
    f.setBold(true);
    return f;
}

QFont FuriganaLine::readingFont() const {
    QFont f = font();
    f.setPixelSize(ReadingSize);
    return f;
}

FuriganaLayout FuriganaLine::lineLayout() const {
    const QFontMetricsF main(writtenFont());
    const QFontMetricsF ruby(readingFont());
    return FuriganaLayout(
        m_runs, [main](const QString& t) { return main.horizontalAdvance(t); },
        [ruby](const QString& t) { return ruby.horizontalAdvance(t); }, ReadingSize);
}

QSize FuriganaLine::sizeHint() const {
    // The readings' row is kept even without readings: the entry does not jump as they come and go.
    const QFontMetricsF main(writtenFont());
    const QFontMetricsF ruby(readingFont());
    return QSize(qCeil(lineLayout().width()) + 2, qCeil(ruby.height() + main.height()));
}

void FuriganaLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const FuriganaLayout layout = lineLayout();
    const QFontMetricsF ruby(readingFont());
    const qreal baseline = ruby.height() + QFontMetricsF(writtenFont()).ascent();
    p.setFont(writtenFont());
    p.setPen(palette().color(QPalette::WindowText));
    // Letters with no space opened between them are drawn together, as text is.
    const QString written = layout.written();
    qsizetype from = 0;
    for (qsizetype i = 1; i <= written.size(); ++i) {
        if (i < written.size() && layout.spaceBefore()[i] == 0) continue;
        p.drawText(QPointF(layout.letterX(from), baseline), written.mid(from, i - from));
        from = i;
    }
    QFont small = readingFont();
    p.setPen(m_readingColor);
    for (const FuriganaLayout::Reading& r : layout.readings()) {
        small.setLetterSpacing(QFont::AbsoluteSpacing, r.letterSpacing);
        p.setFont(small);
        p.drawText(QPointF(r.left, ruby.ascent()), r.text);
    }
}
