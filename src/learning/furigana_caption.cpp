#include "learning/furigana_caption.h"

#include "platform/glow_effect.h"
#include "platform/label_control.h"
#include "text/furigana.h"
#include "text/furigana_layout.h"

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
    if (!m_writtenForm) return;
    m_writtenForm->setSpaceBefore({});
    if (!m_shown || !m_writtenForm->isVisible()) return;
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

    const FuriganaLayout layout(
        runs, [&main](const QString& t) { return main.horizontalAdvance(t); },
        [&ruby](const QString& t) { return ruby.horizontalAdvance(t); }, FontSize);
    m_writtenForm->setSpaceBefore(layout.spaceBefore());

    const QString written = m_writtenForm->text();
    const qreal left = (m_writtenForm->width() - layout.width()) / 2;
    const qreal baseline = (m_writtenForm->height() - main.height()) / 2 + main.ascent();
    const qreal inkTop = baseline + main.tightBoundingRect(written).top();
    for (const FuriganaLayout::Reading& r : layout.readings()) {
        // The reading's ink ends a pixel above the kanji's.
        const qreal rubyBaseline = inkTop - 1 - ruby.tightBoundingRect(r.text).bottom();
        auto* label = new LabelControl(m_writtenForm);
        label->setBounds(static_cast<float>(left + r.left), static_cast<float>(rubyBaseline - ruby.ascent()),
                         static_cast<float>(r.width), static_cast<float>(ruby.height()));
        label->setFontSize(FontSize);
        label->setLetterSpacing(r.letterSpacing);
        label->setColor(m_writtenForm->color());
        // From its box's left: a tighter reading's last letter ends where the box does.
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        label->glow()->setLook(m_writtenForm->glow()->look());
        label->setText(r.text);
        m_readings.append(label);
    }
}
