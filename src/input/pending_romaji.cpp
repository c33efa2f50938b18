#include "input/pending_romaji.h"

#include "platform/float_animation.h"
#include "platform/glow_effect.h"
#include "platform/label_control.h"

#include <QGraphicsScene>

PendingRomaji::PendingRomaji(QGraphicsScene& scene, AnimationClock& clock, QObject* parent)
    : QObject(parent) {
    m_label = new LabelControl();
    scene.addItem(m_label);
    m_label->setBounds(0, 0, Width, Height);
    m_label->setFontSize(FontSize);
    // Near white with a dark halo: it reads over the dusk and over the water's bright patches.
    m_label->setColor(QColor(0xF0, 0xF8, 0xFF));
    m_label->glow()->setLook(GlowEffect::labelLook(Qt::black));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setZValue(1); // above the fireflies' row

    m_swing = new FloatAnimation(m_label, clock, FloatAnimation::Property::PositionX);
    m_swing->setDuration(SwingSeconds);
    m_swing->setAutoReverse(true);
    m_swing->setLoop(true);
    m_fade = new FloatAnimation(m_label, clock, FloatAnimation::Property::Opacity);
    m_fade->setStartValue(1);
    m_fade->setStopValue(0.4f);
    m_fade->setDuration(ShakeSeconds);
    connect(m_fade, &FloatAnimation::finished, this, &PendingRomaji::shakeEnded);
}

void PendingRomaji::setPlace(QPointF leftMiddle) {
    m_x = static_cast<float>(leftMiddle.x());
    m_label->setPositionY(static_cast<float>(leftMiddle.y()) - Height / 2);
    if (!isShaking()) m_label->setPositionX(m_x);
}

void PendingRomaji::setText(const QString& text) {
    m_text = text;
    m_label->setText(text);
}

bool PendingRomaji::isShaking() const {
    return m_fade->isRunning();
}

void PendingRomaji::shake(const QString& missed) {
    m_label->setText(missed);
    m_swing->setStartValue(m_x - SwingPixels);
    m_swing->setStopValue(m_x + SwingPixels);
    // A shake under way starts over.
    m_swing->start();
    m_fade->start();
}

void PendingRomaji::clear() {
    m_text.clear();
    m_fade->stop(); // ends a shake through shakeEnded
    m_label->setText(m_text);
}

void PendingRomaji::shakeEnded() {
    m_swing->stop();
    m_label->setPositionX(m_x);
    m_label->setOpacityValue(1);
    m_label->setText(m_text);
}
