#include "sprites/hotaru.h"

#include "platform/animation_clock.h"
#include "platform/float_animation.h"
#include "platform/image_control.h"
#include "platform/random_source.h"
#include "platform/shape_controls.h"
#include "platform/text_control.h"

#include <QGraphicsScene>
#include <cmath>

float HotaruLayout::flightEdge(Axis axis) const {
    return axis == Axis::X ? static_cast<float>(clientWidth - 50) : barTop - 200;
}

int HotaruLayout::randomBound(Axis axis) const {
    if (axis == Axis::X) return clientWidth - 50;
    return static_cast<int>(std::nearbyint(barTop)) - 200; // the default rounding: halves to even
}

int HotaruLayout::middle(Axis axis) const {
    return (axis == Axis::X ? clientWidth : clientHeight) / 2;
}

float HotaruLayout::rowWidth() const {
    return static_cast<float>(clientWidth) / 22.0f;
}

QPointF HotaruLayout::rowPlace(int slot, int rowSize) const {
    // Up to 20 letters fill one row; a longer reading takes two, the first 20 above.
    const float w = rowWidth();
    const float h = w * 2;
    if (rowSize <= 20) return {w * slot + 5, barTop - h};
    if (slot < 20) return {w * slot + 5, barTop - 2 * h};
    return {w * (slot - 20) + 5, barTop - h};
}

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

Hotaru::Hotaru(int i, QGraphicsScene& scene, AnimationClock& clock, const QImage& body, const QImage& light,
               QObject* parent)
    : QObject(parent), m_index(i) {
    using P = FloatAnimation::Property;

    RectHotaru = new RectangleControl();
    scene.addItem(RectHotaru);
    RectHotaru->setSize(50, 100);
    RectHotaru->setVisible(false);
    RectHotaru->setHitTest(true);
    RectHotaru->setTag(i);

    ImgHotaru = new ImageControl(RectHotaru);
    ImgHotaru->setBounds(0, 0, 50, 50);
    ImgHotaru->setPicture(body);

    ImgLight = new ImageControl(RectHotaru);
    ImgLight->setBounds(0, 50, 50, 50);
    ImgLight->setPicture(light);

    TextMoji = new TextControl(ImgLight);
    TextMoji->setBounds(10, 5, 30, 40);
    TextMoji->setProportional(true);
    TextMoji->setColor(DeepPink);
    // The frame draws body, light and letter: one item for the scene to repaint per firefly.
    RectHotaru->setDrawsDescendants(true);
    connect(RectHotaru, &Control::resized, this, &Hotaru::HotaruResize);

    FloatAniLight =
        makeAnimation(RectHotaru, clock, P::Opacity, i, 1.0f, 0.2f, static_cast<float>(i % 3 + 1));
    FloatAniLight->setDelay(1.0f);
    FloatAniWidth = makeAnimation(RectHotaru, clock, P::Width, i, 50, 25, static_cast<float>(i % 4 + 3));
    FloatAniHeight = makeAnimation(RectHotaru, clock, P::Height, i, 100, 50, static_cast<float>(i % 4 + 3));
    for (FloatAnimation* a : {FloatAniLight, FloatAniWidth, FloatAniHeight}) {
        a->setLoop(true);
        a->setAutoReverse(true);
    }
    FloatAniX = makeAnimation(RectHotaru, clock, P::PositionX, i, 0, 0, static_cast<float>(i % 4 + 7));
    FloatAniY = makeAnimation(RectHotaru, clock, P::PositionY, i, 0, 0, static_cast<float>(i % 4 + 7));
    FloatAniX->setStartFromCurrent(true);
    FloatAniY->setStartFromCurrent(true);
}

void Hotaru::HotaruResize() {
    // Width and height at once: the body has no resize handler to see the step between.
    ImgHotaru->setSize(RectHotaru->width(), RectHotaru->height() * 0.5f);
    ImgLight->setBounds(0, ImgHotaru->height(), ImgHotaru->width(), ImgHotaru->height());
}

float Hotaru::position(Axis a) const {
    return a == Axis::X ? RectHotaru->positionX() : RectHotaru->positionY();
}

void Hotaru::startBreathing() {
    FloatAniWidth->start();
    FloatAniHeight->start();
}

void Hotaru::keepStill() {
    for (FloatAnimation* a : {FloatAniWidth, FloatAniHeight, FloatAniLight})
        a->stop();
    RectHotaru->setSize(50, 100);
    RectHotaru->setOpacityValue(1);
}

void Hotaru::flyTo(float ownTarget, const HotaruLayout& layout, RandomSource& random, bool newDuration) {
    const Axis other = axis() == Axis::X ? Axis::Y : Axis::X;
    flight(axis())->setStopValue(ownTarget);
    flight(other)->setStopValue(static_cast<float>(random.Random(layout.randomBound(other))));
    if (newDuration) {
        const auto seconds = static_cast<float>(7 + random.Random(4));
        FloatAniX->setDuration(seconds);
        FloatAniY->setDuration(seconds);
    }
    FloatAniX->start();
    FloatAniY->start();
}

void Hotaru::startWandering(const HotaruLayout& layout, RandomSource& random) {
    const float target = random.Random(2) != 0 ? 0.0f : layout.flightEdge(axis());
    flyTo(target, layout, random, true);
}

void Hotaru::nextLeg(Axis finished, const HotaruLayout& layout, RandomSource& random) {
    if (IsHotaruOnKaitoran || finished != axis()) return;
    // Stopping the other flight raises its finish event, which does nothing for this firefly.
    FloatAniX->stop();
    FloatAniY->stop();
    const float target = position(axis()) == 0 ? layout.flightEdge(axis()) : 0.0f;
    flyTo(target, layout, random, true);
}

void Hotaru::settleInRow(const HotaruLayout& layout) {
    for (FloatAnimation* a : {FloatAniWidth, FloatAniHeight, FloatAniX, FloatAniY, FloatAniLight})
        a->stop();
    RectHotaru->setOpacityValue(1);
    RectHotaru->setWidth(layout.rowWidth());
    RectHotaru->setHeight(RectHotaru->width() * 2);
}

void Hotaru::takeIntoRow(int slot, int rowSize, const HotaruLayout& layout) {
    IsHotaruOnKaitoran = true;
    settleInRow(layout);
    // Where the stopped flight left it: the end of its leg. An undo sends it back there.
    HotaruOldPosX = RectHotaru->positionX();
    HotaruOldPosY = RectHotaru->positionY();
    const QPointF at = layout.rowPlace(slot, rowSize);
    RectHotaru->setPosition(static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void Hotaru::returnFromRow(FireflyMotion motion, const HotaruLayout& layout, RandomSource& random) {
    RectHotaru->setPosition(HotaruOldPosX, HotaruOldPosY);
    if (motion != FireflyMotion::Flying) {
        RectHotaru->setWidth(50);
        RectHotaru->setHeight(100);
    } else {
        startBreathing();
        const float target =
            static_cast<float>(layout.middle(axis())) < position(axis()) ? 0.0f : layout.flightEdge(axis());
        flyTo(target, layout, random, false);
    }
    // In the row it was settled at full light.
    if (motion != FireflyMotion::Still) FloatAniLight->start();
    IsHotaruOnKaitoran = false;
}

void HotaruPool::create(QGraphicsScene& scene, AnimationClock& clock, const QImage& body, const QImage& light,
                        QObject* owner) {
    for (int i = 0; i < Count; ++i)
        m_hotaru[static_cast<size_t>(i)] = new Hotaru(i, scene, clock, body, light, owner);
}

void HotaruPool::stopFlights() {
    for (Hotaru* h : m_hotaru) {
        if (!h) continue;
        h->FloatAniX->stop();
        h->FloatAniY->stop();
    }
}

void HotaruPool::chainLegs(std::function<bool()> chains, std::function<HotaruLayout()> layout, RandomSource& random) {
    for (Hotaru* h : m_hotaru) {
        for (const Hotaru::Axis axis : {Hotaru::Axis::X, Hotaru::Axis::Y}) {
            FloatAnimation* flight = axis == Hotaru::Axis::X ? h->FloatAniX : h->FloatAniY;
            QObject::connect(flight, &FloatAnimation::finished, h, [h, axis, chains, layout, &random] {
                if (chains()) h->nextLeg(axis, layout(), random);
            });
        }
    }
}
