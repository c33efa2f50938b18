#include "learning/meaning_caption.h"

#include "catalogue/builtin_proverbs.h"
#include "platform/label_control.h"
#include "text/u16_text.h"

namespace {
const QColor Cornsilk(0xFF, 0xF8, 0xDC);
} // namespace

MeaningCaption::MeaningCaption(LabelControl* writtenForm, std::function<int()> questionOnShow,
                               QObject* parent)
    : QObject(parent), m_writtenForm(writtenForm), m_label(new LabelControl(writtenForm)),
      m_questionOnShow(std::move(questionOnShow)) {
    // Straight under the written form and as wide, so that it follows wherever that is placed.
    m_label->setBounds(0, writtenForm->height(), writtenForm->width(), Height);
    m_label->setFontSize(FontSize);
    m_label->setColor(Cornsilk);
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_label->glow()->setLook(GlowEffect::labelLook());
    m_label->setVisible(false);

    connect(writtenForm, &QGraphicsObject::visibleChanged, this, &MeaningCaption::writtenFormShownOrHidden);
    // The written form is placed before it is shown, but may also move while shown.
    connect(writtenForm, &QGraphicsObject::yChanged, this, &MeaningCaption::arrange);
    writtenFormShownOrHidden();
}

void MeaningCaption::keepClear(Control* message) {
    m_message = message;
    connect(message, &QGraphicsObject::visibleChanged, this, &MeaningCaption::arrange);
    connect(message, &QGraphicsObject::yChanged, this, &MeaningCaption::arrange);
    arrange();
}

void MeaningCaption::writtenFormShownOrHidden() {
    if (m_writtenForm && m_writtenForm->isVisible()) {
        const std::u16string_view meaning = BuiltinMeaning(m_questionOnShow());
        m_label->setText(toQString(meaning));
        m_label->setVisible(!meaning.empty());
    }
    arrange();
}

namespace {
// The box of a control in scene coordinates; the controls here are unrotated.
QRectF sceneBox(const Control* c) {
    QPointF at(c->positionX(), c->positionY());
    for (auto* p = c->parentItem(); p; p = p->parentItem()) {
        if (auto* pc = dynamic_cast<const Control*>(p)) at += QPointF(pc->positionX(), pc->positionY());
    }
    return {at, QSizeF(c->width(), c->height())};
}
} // namespace

QRectF MeaningCaption::captionBox() const {
    return sceneBox(m_label);
}

void MeaningCaption::arrange() {
    if (!m_writtenForm || m_moving) return;
    m_label->setPositionY(m_writtenForm->height()); // straight under the written form
    if (!m_message) return;
    // Wherever the message stands, unless it is where this caption put it, is its own place.
    const float y = m_message->positionY();
    if (!m_messageMoved || y != m_movedTo) m_messageHome = y;
    float at = m_messageHome;
    if (m_message->isVisible() && m_writtenForm->isVisible() && m_label->isVisible()) {
        const QRectF caption = sceneBox(m_label);
        const QRectF message = sceneBox(m_message);
        const QRectF home = message.translated(0, m_messageHome - y);
        if (home.intersects(caption)) at = m_messageHome + static_cast<float>(caption.bottom() - home.top());
    }
    m_moving = true;
    m_message->setPositionY(at);
    m_moving = false;
    m_messageMoved = at != m_messageHome;
    m_movedTo = at;
}
