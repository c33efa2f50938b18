#include "learning/furigana_caption.h"

#include "platform/glow_effect.h"
#include "platform/label_control.h"
#include "text/furigana.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>

FuriganaCaption::FuriganaCaption(LabelControl* writtenForm, std::function<QString()> furiganaOnShow,
                                 QObject* parent)
    : QObject(parent), m_writtenForm(writtenForm), m_furiganaOnShow(std::move(furiganaOnShow)) {
    connect(writtenForm, &QGraphicsObject::visibleChanged, this, &FuriganaCaption::arrange);
    arrange();
}

void FuriganaCaption::setShown(bool on) {
    if (on == m_shown) return;
    m_shown = on;
    arrange();
}

void FuriganaCaption::arrange() {
    for (LabelControl* l : m_readings)
        delete l;
    m_readings.clear();
    if (!m_shown || !m_writtenForm || !m_writtenForm->isVisible()) return;
    const QList<Furigana::Run> runs = Furigana::parse(m_furiganaOnShow());
    if (Furigana::written(runs) != m_writtenForm->text()) return; // not this written form's

    // Measured as the label draws: the application's font at the label's pixel size, one line
    // centred in its box.
    QFont font = QGuiApplication::font();
    font.setPixelSize(std::max(1, qRound(m_writtenForm->fontSize())));
    const QFontMetricsF main(font);
    QFont small = QGuiApplication::font();
    small.setPixelSize(qRound(FontSize));
    const QFontMetricsF ruby(small);

    const QString written = m_writtenForm->text();
    const float boxWidth = m_writtenForm->width();
    const qreal left = (boxWidth - main.horizontalAdvance(written)) / 2;
    const qreal baseline = (m_writtenForm->height() - main.height()) / 2 + main.ascent();
    const qreal inkTop = baseline + main.tightBoundingRect(written).top();

    qreal x = left;
    qreal rightmost = -1e9; // the right edge of the last reading placed: readings never overlap
    for (const Furigana::Run& run : runs) {
        const qreal runWidth = main.horizontalAdvance(run.text);
        if (!run.reading.isEmpty()) {
            const qreal width = ruby.horizontalAdvance(run.reading) + 2;
            qreal at = x + runWidth / 2 - width / 2;
            at = std::max(at, rightmost);
            rightmost = at + width + 2; // a little air between neighbours
            // The reading's ink ends a pixel above the kanji's.
            const qreal rubyBaseline = inkTop - 1 - ruby.tightBoundingRect(run.reading).bottom();
            auto* label = new LabelControl(m_writtenForm);
            label->setBounds(static_cast<float>(at), static_cast<float>(rubyBaseline - ruby.ascent()),
                             static_cast<float>(width), static_cast<float>(ruby.height()));
            label->setFontSize(FontSize);
            label->setColor(m_writtenForm->color());
            label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            label->glow()->setLook(m_writtenForm->glow()->look());
            label->setText(run.reading);
            m_readings.append(label);
        }
        x += runWidth;
    }
}
