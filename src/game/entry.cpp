#include "app/form1.h"

#include "platform/face_button.h"
#include "platform/float_animation.h"
#include "platform/random_source.h"
#include "platform/shape_controls.h"
#include "platform/text_control.h"


void TForm1::HotaruMouseDown(Control* Sender, Qt::MouseButton, Qt::KeyboardModifiers, float X, float Y) {
    const int f = Sender->tag();
    if (f < 0 || f >= HotaruCount) return;
    if (Title || !Kaitochu || Hotarus[f].IsHotaruOnKaitoran) return;
    // A hint on an empty reading would reach a hidden firefly with a stale letter.
    if (f >= ShutudaiMojiCount) return;
    Hotaru& hotaru = Hotarus[f];

    if (!HintClicked && SeikaiCount >= 20) {
        // Edges belong to the zone.
        const float px = hotaru.RectHotaru->positionX() + X;
        const float py = hotaru.RectHotaru->positionY() + Y;
        const float zx = RectClickZone->positionX(), zy = RectClickZone->positionY();
        if (!(zx <= px && px <= zx + RectClickZone->width() && zy <= py && py <= zy + RectClickZone->height())) return;
    }
    const int n = static_cast<int>(KaitoranText.size());
    if (n >= HotaruCount) return;

    HintClicked = false;
    PlayEffect(SoundEffect::Click);
    hotaru.takeIntoRow(n, ShutudaiMojiCount, Layout());

    KaitoranText += hotaru.TextMoji->text();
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
    PlayEffect(SoundEffect::Click);
    const int n = static_cast<int>(KaitoranText.size());
    const int f = HotaruNoOnKaitoran[n - 1];
    if (f < 0 || f >= HotaruCount) return;
    Hotarus[f].returnFromRow(SeikaiCount >= 10, Layout(), services.random);
    HotaruNoOnKaitoran[n - 1] = -1;
    KaitoranText.chop(1);
    if (UseHintCount < 10 && KaitoranText.size() < 3) BtnHint->setEnabled(true);
    if (KaitoranText.isEmpty()) BtnUndo->setEnabled(false);
}

void TForm1::BtnHintClick() {
    const int n = static_cast<int>(KaitoranText.size());
    HintClicked = true;
    // Firefly n carries letter n of the reading. The hint counts even when this click is ignored.
    if (n < HotaruCount) HotaruMouseDown(Hotarus[n].RectHotaru, Qt::LeftButton, Qt::NoModifier, 1, 1);
    ++UseHintCount;
    ShowHintCount();
    if (UseHintCount >= 10) BtnHint->setEnabled(false);
    IsUseHint = true;
}
