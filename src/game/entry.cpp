#include "app/form1.h"

#include "platform/face_button.h"
#include "platform/float_animation.h"
#include "platform/random_source.h"
#include "platform/shape_controls.h"
#include "platform/text_control.h"


bool TForm1::PressCounts(float x, float y) const {
    if (!Mode->onlyZoneCounts()) return true;
    const float zx = RectClickZone->positionX(), zy = RectClickZone->positionY();
    return zx <= x && x <= zx + RectClickZone->width() && zy <= y && y <= zy + RectClickZone->height();
}

void TForm1::HotaruMouseDown(Control* Sender, Qt::MouseButton, Qt::KeyboardModifiers, float X, float Y) {
    const int f = Sender->tag();
    if (f < 0 || f >= HotaruCount) return;
    if (Title || !Round.Kaitochu || Hotarus[f].IsHotaruOnKaitoran) return;
    // A hint on an empty reading would reach a hidden firefly with a stale letter.
    if (f >= Round.ShutudaiMojiCount) return;
    Hotaru& hotaru = Hotarus[f];

    // The hint's own press counts wherever its firefly is.
    if (!Round.HintClicked && !PressCounts(hotaru.RectHotaru->positionX() + X, hotaru.RectHotaru->positionY() + Y))
        return;
    if (!Round.rowHasRoom()) return;

    Round.HintClicked = false;
    PlayEffect(SoundEffect::Click);
    hotaru.takeIntoRow(Round.rowLength(), Round.ShutudaiMojiCount, Layout());

    Round.take(f, hotaru.TextMoji->text());
    ShowHintButton();
    BtnUndo->setEnabled(true);
    if (Round.rowFull()) Judge();
}

void TForm1::BtnUndoClick() {
    // Nothing to take back: the press is ignored (the button is also kept disabled then).
    if (Round.KaitoranText.isEmpty()) {
        BtnUndo->setEnabled(false);
        return;
    }
    PlayEffect(SoundEffect::Click);
    const int f = Round.undo();
    if (f < 0 || f >= HotaruCount) return;
    Hotarus[f].returnFromRow(Mode->firefliesFly(), Layout(), services.random);
    ShowHintButton();
    if (Round.KaitoranText.isEmpty()) BtnUndo->setEnabled(false);
}

void TForm1::ShowHintButton() {
    BtnHint->setEnabled(Mode->hintUsable(Round));
}

void TForm1::BtnHintClick() {
    // The same rule as the button's: a press that could give no letter uses nothing up.
    if (!Mode->hintUsable(Round)) return;
    emit hintOnQuestion();
    const int n = Round.rowLength();
    Round.HintClicked = true;
    // Firefly n carries letter n of the reading. The hint counts even when this click is ignored
    // (the player took firefly n out of order), and only after it: a hint that completes the row
    // is judged as an answer without one.
    if (n < HotaruCount) HotaruMouseDown(Hotarus[n].RectHotaru, Qt::LeftButton, Qt::NoModifier, 1, 1);
    Present(Mode->hintUsed());
    ShowHintButton();
}
