#pragma once
// One firefly: a clickable frame with its body, light and letter, its five animations, and the
// rules that move one firefly. The game decides when; the firefly knows how.
#include "platform/firefly_count.h"
#include "platform/firefly_motion.h"

#include <QObject>
#include <QPointF>
#include <array>
#include <functional>

class AnimationClock;
class FloatAnimation;
class ImageControl;
class QGraphicsScene;
class QImage;
class RandomSource;
class RectangleControl;
class TextControl;

// The window's measures the fireflies move by: the flight area (x 0 to clientWidth − 50, y 0 to
// the top of the button bar − 200) and the answer row above the bar.
struct HotaruLayout {
    enum class Axis { X, Y };

    int clientWidth = 0;
    int clientHeight = 0;
    float barTop = 0;

    // The far edge of the flight area along an axis; the lower edge is the bar's top, unrounded,
    // less 200.
    float flightEdge(Axis axis) const;
    // The bound of a random place along an axis: the lower edge from the bar's top rounded
    // halves to even.
    int randomBound(Axis axis) const;
    // The window's middle along an axis, in whole pixels.
    int middle(Axis axis) const;

    // A firefly's width in the answer row, and where slot n of a row of rowSize letters lies.
    float rowWidth() const;
    QPointF rowPlace(int slot, int rowSize) const;
};

class Hotaru : public QObject {
    Q_OBJECT
public:
    using Axis = HotaruLayout::Axis;

    // A hidden firefly of 50 × 100 at 0, 0, with every animation idle; body and light share the
    // given pictures.
    Hotaru(int index, QGraphicsScene& scene, AnimationClock& clock, const QImage& body, const QImage& light,
           QObject* parent = nullptr);

    int index() const { return m_index; }
    // Even fireflies shuttle between the left and right edges, odd ones between top and bottom.
    Axis axis() const { return m_index % 2 == 0 ? Axis::X : Axis::Y; }

    RectangleControl* RectHotaru = nullptr; // the frame: takes presses, carries the tag
    ImageControl* ImgHotaru = nullptr;      // body, upper half of the frame
    ImageControl* ImgLight = nullptr;       // light, lower half
    TextControl* TextMoji = nullptr;        // the letter on the light
    FloatAnimation* FloatAniLight = nullptr;
    FloatAnimation* FloatAniWidth = nullptr;
    FloatAnimation* FloatAniHeight = nullptr;
    FloatAnimation* FloatAniX = nullptr;
    FloatAnimation* FloatAniY = nullptr;

    bool IsHotaruOnKaitoran = false; // set into the answer row
    float HotaruOldPosX = 0;         // where it was taken from into the row
    float HotaruOldPosY = 0;

    // Keeps body and light the upper and lower half of the frame.
    void HotaruResize();

    void startBreathing();
    // Neither breathes nor pulses: whole, at full light, where it is.
    void keepStill();
    // The first leg of a flight: towards a random one of its two edges, arriving at a random
    // place along the other axis, in 7 to 10 seconds.
    void startWandering(const HotaruLayout& layout, RandomSource& random);
    // The leg after one that ended on the given axis: only the firefly's own axis chains, and
    // never in the answer row. From exactly 0 it flies to the far edge, from anywhere else to 0.
    void nextLeg(Axis finished, const HotaruLayout& layout, RandomSource& random);

    // Stops every animation, shows it whole and gives it the answer row's size.
    void settleInRow(const HotaruLayout& layout);
    // Marked before anything stops, so the finish events of the stops start no leg.
    void takeIntoRow(int slot, int rowSize, const HotaruLayout& layout);
    // Back where it was taken from. A flying firefly breathes again and flies off to the edge
    // away from the window's middle along its axis; the pulse starts again unless it keeps still.
    void returnFromRow(FireflyMotion motion, const HotaruLayout& layout, RandomSource& random);

private:
    FloatAnimation* flight(Axis a) const { return a == Axis::X ? FloatAniX : FloatAniY; }
    float position(Axis a) const;
    // Sets the targets of both flights, own axis first, and starts them.
    void flyTo(float ownTarget, const HotaruLayout& layout, RandomSource& random, bool newDuration);

    int m_index;
};

// The fixed pool of fireflies the window owns; firefly j carries letter j of a posed text.
class HotaruPool {
public:
    static constexpr int Count = FireflyCount;

    void create(QGraphicsScene& scene, AnimationClock& clock, const QImage& body, const QImage& light,
                QObject* owner);

    Hotaru& operator[](int i) { return *m_hotaru[static_cast<size_t>(i)]; }
    const Hotaru& operator[](int i) const { return *m_hotaru[static_cast<size_t>(i)]; }
    bool isCreated() const { return m_hotaru[0] != nullptr; }

    auto begin() { return m_hotaru.begin(); }
    auto end() { return m_hotaru.end(); }
    auto begin() const { return m_hotaru.begin(); }
    auto end() const { return m_hotaru.end(); }

    // Stops every flight, horizontal then vertical, firefly by firefly.
    void stopFlights();
    // From now on a flight leg that ends starts the next one while `chains` says so.
    void chainLegs(std::function<bool()> chains, std::function<HotaruLayout()> layout, RandomSource& random);

private:
    std::array<Hotaru*, Count> m_hotaru{}; // owned by the QObject owner given to create()
};
