#include "app/form1.h"

#include "platform/face_button.h"
#include "platform/float_animation.h"
#include "platform/random_source.h"
#include "platform/shape_controls.h"
#include "platform/text_control.h"

#include <cmath>

void TForm1::HotaruMouseDown(Control* Sender, Qt::MouseButton, Qt::KeyboardModifiers, float X, float Y) {
    const int f = Sender->tag();
    if (f < 0 || f >= HotaruCount) return;
    if (Title || !Kaitochu || IsHotaruOnKaitoran[f]) return;
    // A hint on an empty reading would reach a hidden firefly with a stale letter.
    if (f >= ShutudaiMojiCount) return;
    RectangleControl* hotaru = RectHotaru[f];

    if (!HintClicked && SeikaiCount >= 20) {
        // Edges belong to the zone.
        const float px = hotaru->positionX() + X;
        const float py = hotaru->positionY() + Y;
        const float zx = RectClickZone->positionX(), zy = RectClickZone->positionY();
        if (!(zx <= px && px <= zx + RectClickZone->width() && zy <= py && py <= zy + RectClickZone->height())) return;
    }
    const int n = static_cast<int>(KaitoranText.size());
    if (n >= HotaruCount) return;

    HintClicked = false;
    PlayEffect(QStringLiteral("click.wav"));
    // Marked before the stops, so the finish events they raise start no new flight leg.
    IsHotaruOnKaitoran[f] = true;
    FloatAniWidth[f]->stop();
    FloatAniHeight[f]->stop();
    FloatAniX[f]->stop();
    FloatAniY[f]->stop();
    FloatAniLight[f]->stop();
    hotaru->setOpacityValue(1);
    HotaruOldPosX[f] = hotaru->positionX();
    HotaruOldPosY[f] = hotaru->positionY();

    const float w = static_cast<float>(ClientWidth) / 22.0f;
    hotaru->setWidth(w);
    hotaru->setHeight(hotaru->width() * 2);
    const float h = hotaru->height();
    const float b = Rectangle3->positionY();
    if (ShutudaiMojiCount <= 20) {
        hotaru->setPosition(w * n + 5, b - h);
    } else if (n < 20) {
        hotaru->setPosition(w * n + 5, b - 2 * h);
    } else {
        hotaru->setPosition(w * (n - 20) + 5, b - h);
    }

    KaitoranText += TextMoji[f]->text();
    HotaruNoOnKaitoran[n] = f;
    if (KaitoranText.size() >= 3) BtnHint->setEnabled(false);
    BtnUndo->setEnabled(true);
    if (KaitoranText.size() == ShutudaiMojiCount) Judge();
}

void TForm1::BtnUndoClick() {
    // Nothing to take back: the press is ignored (the button is also kept disabled then).
    if (KaitoranText.isEmpty()) {
        BtnUndo->setEnabled(false);
        return;
    }
    PlayEffect(QStringLiteral("click.wav"));
    const int n = static_cast<int>(KaitoranText.size());
    const int f = HotaruNoOnKaitoran[n - 1];
    if (f < 0 || f >= HotaruCount) return;
    RectangleControl* hotaru = RectHotaru[f];
    hotaru->setPosition(HotaruOldPosX[f], HotaruOldPosY[f]);
    if (SeikaiCount < 10) {
        hotaru->setWidth(50);
        hotaru->setHeight(100);
    } else {
        FloatAniWidth[f]->start();
        FloatAniHeight[f]->start();
        const float b = Rectangle3->positionY();
        const int r = static_cast<int>(std::lrint(b)); // halves to even
        if (f % 2 == 0) {
            FloatAniX[f]->setStopValue(ClientWidth / 2 < hotaru->positionX() ? 0.0f : ClientWidth - 50.0f);
            FloatAniY[f]->setStopValue(static_cast<float>(services.random.Random(r - 200)));
        } else {
            FloatAniY[f]->setStopValue(ClientHeight / 2 < hotaru->positionY() ? 0.0f : b - 200);
            FloatAniX[f]->setStopValue(static_cast<float>(services.random.Random(ClientWidth - 50)));
        }
        FloatAniX[f]->start();
        FloatAniY[f]->start();
    }
    FloatAniLight[f]->start();
    IsHotaruOnKaitoran[f] = false;
    HotaruNoOnKaitoran[n - 1] = -1;
    KaitoranText.chop(1);
    if (UseHintCount < 10 && KaitoranText.size() < 3) BtnHint->setEnabled(true);
    if (KaitoranText.isEmpty()) BtnUndo->setEnabled(false);
}

void TForm1::BtnHintClick() {
    const int n = static_cast<int>(KaitoranText.size());
    HintClicked = true;
    // Firefly n carries letter n of the reading. The hint counts even when this click is ignored.
    if (n < HotaruCount) HotaruMouseDown(RectHotaru[n], Qt::LeftButton, Qt::NoModifier, 1, 1);
    ++UseHintCount;
    ShowHintCount();
    if (UseHintCount >= 10) BtnHint->setEnabled(false);
    IsUseHint = true;
}
