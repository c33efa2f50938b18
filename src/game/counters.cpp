#include "app/form1.h"

#include "platform/float_animation.h"
#include "platform/glow_effect.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/stage_view.h"

QString TForm1::ZeroPad(int32_t Value, int32_t Width) {
    if (Value < 0) return QString::number(Value);
    int64_t limit = 10;
    for (int32_t i = 1; i <= Width; ++i, limit *= 10) {
        if (Value < limit) return QString(Width - i, u'0') + QString::number(Value);
    }
    return QString(std::max(Width, 0), u'-');
}

void TForm1::ShowSeikaiCount() {
    LblSeikaiCount->setText(QStringLiteral("正解:") + ZeroPad(SeikaiCount, 2));
}

void TForm1::ShowRenzokuSeikaiCount() {
    LblRenzokuSeikaiCount->setText(QStringLiteral("連続正解:") + ZeroPad(RenzokuSeikaiCount, 2));
}

void TForm1::ShowFuseikaiCount() {
    LblFuseikaiCount->setText(QStringLiteral("不正解:") + ZeroPad(FuseikaiCount, 2));
}

void TForm1::ShowScore() {
    LblScore->setText(QStringLiteral("SCORE:") + ZeroPad(Score, 4));
}

void TForm1::ShowHighScore() {
    LblHighScore->setText(QStringLiteral("HIGHSCORE:") + ZeroPad(HighScore, 4));
}

void TForm1::ShowHintCount() {
    LblHintCount->setText(QStringLiteral("HINT:") + ZeroPad(10 - UseHintCount, 4));
}

void TForm1::ShowTimeCount() {
    LblTimeCount->setText(ZeroPad(TimeCount / 1000, 4));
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
