// The 40 fireflies: construction, the resize rule and the chain of flight legs.
#include "app/form1.h"

#include "platform/animation_clock.h"
#include "platform/float_animation.h"
#include "platform/image_control.h"
#include "platform/random_source.h"
#include "platform/shape_controls.h"
#include "platform/text_control.h"

#include <QGraphicsScene>
#include <cmath>

namespace {

const QColor DeepPink(0xFF, 0x14, 0x93);

FloatAnimation* makeAnimation(RectangleControl* frame, AnimationClock& clock,
                              FloatAnimation::Property property, int tag, float start, float stop,
                              float duration) {
    auto* a = new FloatAnimation(frame, clock, property);
    a->setStartValue(start);
    a->setStopValue(stop);
    a->setDuration(duration);
    a->setTag(tag);
    return a;
}

} // namespace

void TForm1::CreateHotaru() {
    // Every body and every light shares the template's picture data.
    const QImage body = Image1->picture();
    const QImage light = Image2->picture();
    AnimationClock& clock = services.animations;
    using P = FloatAnimation::Property;

    for (int i = 0; i < HotaruCount; ++i) {
        auto* frame = new RectangleControl();
        Scene->addItem(frame);
        frame->setSize(50, 100);
        frame->setVisible(false);
        frame->setHitTest(true);
        frame->setTag(i);
        frame->onResize = [this](Control* sender) { HotaruResize(sender); };
        frame->onMouseDown = [this](Control* s, Qt::MouseButton b, Qt::KeyboardModifiers m, float x, float y) {
            HotaruMouseDown(s, b, m, x, y);
        };
        RectHotaru[i] = frame;

        auto* imgBody = new ImageControl(frame);
        imgBody->setBounds(0, 0, 50, 50);
        imgBody->setPicture(body);
        ImgHotaru[i] = imgBody;

        auto* imgLight = new ImageControl(frame);
        imgLight->setBounds(0, 50, 50, 50);
        imgLight->setPicture(light);
        ImgLight[i] = imgLight;

        auto* text = new TextControl(imgLight);
        text->setBounds(10, 5, 30, 40);
        text->setProportional(true);
        text->setColor(DeepPink);
        TextMoji[i] = text;
        // The frame draws body, light and letter: one item for the scene to repaint per firefly.
        frame->setDrawsDescendants(true);

        FloatAnimation* pulse =
            makeAnimation(frame, clock, P::Opacity, i, 1.0f, 0.2f, static_cast<float>(i % 3 + 1));
        pulse->setDelay(1.0f);
        FloatAnimation* width =
            makeAnimation(frame, clock, P::Width, i, 50, 25, static_cast<float>(i % 4 + 3));
        FloatAnimation* height =
            makeAnimation(frame, clock, P::Height, i, 100, 50, static_cast<float>(i % 4 + 3));
        for (FloatAnimation* a : {pulse, width, height}) {
            a->setLoop(true);
            a->setAutoReverse(true);
        }
        FloatAnimation* x = makeAnimation(frame, clock, P::PositionX, i, 0, 0, static_cast<float>(i % 4 + 7));
        FloatAnimation* y = makeAnimation(frame, clock, P::PositionY, i, 0, 0, static_cast<float>(i % 4 + 7));
        x->setStartFromCurrent(true);
        y->setStartFromCurrent(true);
        x->setOnFinish([this](FloatAnimation* sender) { FloatAniXFinish(sender); });
        y->setOnFinish([this](FloatAnimation* sender) { FloatAniYFinish(sender); });
        FloatAniLight[i] = pulse;
        FloatAniWidth[i] = width;
        FloatAniHeight[i] = height;
        FloatAniX[i] = x;
        FloatAniY[i] = y;
    }
}

void TForm1::HotaruResize(Control* Sender) {
    const int i = Sender->tag();
    if (i < 0 || i >= HotaruCount || !ImgHotaru[i]) return;
    // Width and height at once: the body has no resize handler to see the step between.
    ImgHotaru[i]->setSize(RectHotaru[i]->width(), RectHotaru[i]->height() * 0.5f);
    ImgLight[i]->setBounds(0, ImgHotaru[i]->height(), ImgHotaru[i]->width(), ImgHotaru[i]->height());
}

namespace {

// Halves to even, as the flight area's bottom edge is taken.
int roundHalfEven(float v) {
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

void TForm1::FloatAniXFinish(FloatAnimation* Sender) {
    const int i = Sender->tag();
    if (!Title && SeikaiCount < 10) return;
    if (GameLoading || GameSaving) return;
    if (IsHotaruOnKaitoran[i]) return;
    if (i % 2 != 0) return;
    // Stopping the vertical flight raises its finish event, which does nothing for an even firefly.
    FloatAniX[i]->stop();
    FloatAniY[i]->stop();
    FloatAniX[i]->setStopValue(RectHotaru[i]->positionX() == 0 ? ClientWidth - 50 : 0);
    FloatAniY[i]->setStopValue(services.random.Random(roundHalfEven(Rectangle3->positionY()) - 200));
    const int seconds = 7 + services.random.Random(4);
    FloatAniX[i]->setDuration(seconds);
    FloatAniY[i]->setDuration(seconds);
    FloatAniX[i]->start();
    FloatAniY[i]->start();
}

void TForm1::FloatAniYFinish(FloatAnimation* Sender) {
    const int i = Sender->tag();
    if (!Title && SeikaiCount < 10) return;
    if (GameLoading || GameSaving) return;
    if (IsHotaruOnKaitoran[i]) return;
    if (i % 2 == 0) return;
    FloatAniX[i]->stop();
    FloatAniY[i]->stop();
    FloatAniY[i]->setStopValue(RectHotaru[i]->positionY() == 0 ? Rectangle3->positionY() - 200 : 0);
    FloatAniX[i]->setStopValue(services.random.Random(ClientWidth - 50));
    const int seconds = 7 + services.random.Random(4);
    FloatAniX[i]->setDuration(seconds);
    FloatAniY[i]->setDuration(seconds);
    FloatAniX[i]->start();
    FloatAniY[i]->start();
}
