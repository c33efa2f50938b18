// The main window's fireflies: building the pool and chaining flight legs while the game lets them fly.
#include "app/form1.h"

#include "platform/float_animation.h"
#include "platform/image_control.h"
#include "platform/shape_controls.h"

void TForm1::CreateHotaru() {
    // Every body and every light shares the template's picture data.
    Hotarus.create(*Scene, services.animations, Image1->picture(), Image2->picture(), this);
    for (Hotaru* h : Hotarus) {
        connect(h->RectHotaru, &Control::mousePressed, this, &TForm1::HotaruMouseDown);
        connect(h->FloatAniX, &FloatAnimation::finished, this, &TForm1::FloatAniXFinish);
        connect(h->FloatAniY, &FloatAnimation::finished, this, &TForm1::FloatAniYFinish);
    }
}

HotaruLayout TForm1::Layout() const {
    return {ClientWidth, ClientHeight, Rectangle3->positionY()};
}

namespace {

// Flight legs chain on the title screen and from stage 2, but not while a game is saved or
// restored: those stop every flight and place the fireflies themselves.
bool legsChain(const TForm1& f) {
    return (f.Title || f.Mode->firefliesFly()) && !f.GameLoading && !f.GameSaving;
}

} // namespace

void TForm1::FloatAniXFinish(FloatAnimation* Sender) {
    const int i = Sender->tag();
    if (i < 0 || i >= HotaruCount || !legsChain(*this)) return;
    Hotarus[i].nextLeg(Hotaru::Axis::X, Layout(), services.random);
}

void TForm1::FloatAniYFinish(FloatAnimation* Sender) {
    const int i = Sender->tag();
    if (i < 0 || i >= HotaruCount || !legsChain(*this)) return;
    Hotarus[i].nextLeg(Hotaru::Axis::Y, Layout(), services.random);
}
