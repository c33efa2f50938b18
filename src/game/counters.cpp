#include "app/form1.h"

#include "platform/float_animation.h"
#include "platform/glow_effect.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/stage_view.h"

LabelControl* TForm1::CounterLabel(Counter counter) const {
    switch (counter) {
    case Counter::Seikai: return LblSeikaiCount;
    case Counter::RenzokuSeikai: return LblRenzokuSeikaiCount;
    case Counter::Fuseikai: return LblFuseikaiCount;
    case Counter::Score: return LblScore;
    case Counter::HighScore: return LblHighScore;
    case Counter::Hint: return LblHintCount;
    case Counter::Time: return LblTimeCount;
    }
    return LblTimeCount;
}

void TForm1::ShowSeikaiCount() {
    LblSeikaiCount->setText(Mode->counterText(Counter::Seikai));
}

void TForm1::ShowRenzokuSeikaiCount() {
    LblRenzokuSeikaiCount->setText(Mode->counterText(Counter::RenzokuSeikai));
}

void TForm1::ShowFuseikaiCount() {
    LblFuseikaiCount->setText(Mode->counterText(Counter::Fuseikai));
}

void TForm1::ShowScore() {
    LblScore->setText(Mode->counterText(Counter::Score));
}

void TForm1::ShowHighScore() {
    LblHighScore->setText(Mode->counterText(Counter::HighScore));
}

void TForm1::ShowHintCount() {
    LblHintCount->setText(Mode->counterText(Counter::Hint));
}

void TForm1::ShowTimeCount() {
    LblTimeCount->setText(Mode->counterText(Counter::Time));
}

void TForm1::ShowEventPicture(const QString& name, float angle, uint32_t glowArgb) {
    EventPictureName = name;
    ImgTitle->loadPicture(PicturePath(name), devicePixelRatio());
    ImgTitle->setRotationAngle(angle);
    GlowEffectTitle->setGlowColor(QColor::fromRgba(glowArgb));
    ImgTitle->prepareAhead();
    ImgTitle->setVisible(true);
}

void TForm1::LoadHaikei(const QString& name) {
    View->loadBackgroundPicture(PicturePath(name));
}

void TForm1::StopFuseikaiBlink() {
    FloatAniFuseikaiCount->stop();
    LblFuseikaiCount->setOpacityValue(1);
}
