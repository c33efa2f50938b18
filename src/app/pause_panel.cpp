#include "app/pause_panel.h"

#include "platform/glow_effect.h"
#include "platform/label_control.h"

namespace {
const QColor Night(0x0E, 0x14, 0x30);
const QColor Moonlight(0xF0, 0xF8, 0xFF);
const QColor SoftBlue(0x8C, 0xB4, 0xFF);

LabelControl* line(PausePanel* panel, float y, float h, float size, QColor colour) {
    auto* l = new LabelControl(panel);
    l->setBounds(0, y, panel->width(), h);
    l->setFontSize(size);
    l->setColor(colour);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // A faint halo of its own colour: calm, nothing that glitters.
    l->glow()->setLook(GlowEffect::labelLook(SoftBlue));
    return l;
}
} // namespace

PausePanel::PausePanel(QGraphicsItem* parent) : RectangleControl(parent) {
    // The stage above the button bar, where the fireflies fly and the answer row lies.
    setBounds(0, 0, 755, 525);
    // Opaque: not a letter, nor the picture behind, shows through.
    setFill(Night);
    setHitTest(true);
    m_title = line(this, 190, 80, 56, Moonlight);
    m_title->setText(QStringLiteral("ひとやすみ中"));
    m_timeHeld = line(this, 280, 40, 22, SoftBlue);
    m_timeHeld->setText(QStringLiteral("じかんは とまっています"));
    m_howToGoOn = line(this, 330, 40, 22, Moonlight);
    setKeyName(QStringLiteral("Esc"));
    setVisible(false);
    connect(this, &Control::mousePressed, this, [this] { emit goOnRequested(); });
}

void PausePanel::setKeyName(const QString& key) {
    m_howToGoOn->setText(QStringLiteral("クリックするか、%1 キーを おすと つづきが できます").arg(key));
}
