/*
 * Checks the forty firefly sprites that the form builds: their construction values, stacking,
 * proportions, and the way one flight leg leads to the next. The fixture makes a real TForm1 on
 * fake services, so tests move time with fs.animations.advance and choose random draws through
 * fs.random. A firefly is a frame holding a body and a light, with a letter inside the light; five
 * animations act on the frame and its children follow. Even fireflies chain legs from their
 * horizontal flight and odd ones from their vertical flight. Tests that need flights under their
 * own control call groundAll first, because title fireflies are already flying once the form is
 * built.
 */
#include "app/form1.h"
#include "fakes.h"
#include "platform/float_animation.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/shape_controls.h"
#include "platform/text_control.h"

#include <QGraphicsScene>
#include <gtest/gtest.h>
#include <random>

namespace {

using P = FloatAnimation::Property;

struct Sprites : ::testing::Test {
    // Declared before the form because the form is built from it; members are destroyed in
    // reverse, so the services also outlive the form.
    FakeServices fs;
    TForm1 form{fs.services, fs.playerFolder};

    // Ends every flight without letting a finish event start a new leg.
    void groundAll() {
        // A leg that ends while the game is loading starts no successor, so stopping a flight
        // under this flag cannot relaunch its firefly. Pulses and breathing are left running.
        form.Play->GameLoading = true;
        for (int i = 0; i < TForm1::HotaruCount; ++i) {
            form.Hotarus[i].FloatAniX->stop();
            form.Hotarus[i].FloatAniY->stop();
        }
        // Set to false whatever it was before, so a test that wants loading on must set it after
        // this call.
        form.Play->GameLoading = false;
    }

    // Replaces the fallback draw with a seeded generator, so a run repeats the same sequence. The
    // engine lives inside the lambda, which is mutable because drawing advances it. A draw for n
    // gives 0 to n - 1: 325 gives 0 to 324. Zero or less returns 0, since a distribution from 0 to
    // -1 would be undefined.
    void useRealRandom(uint32_t seed) {
        fs.random.fallback = [engine = std::mt19937(seed)](int n) mutable {
            return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(engine);
        };
    }

    // Positions are in the parent's coordinates, so a letter's box is measured from its light and
    // not from the frame. The rectangle's doubles are narrowed to float and compared within a few
    // units in the last place, which absorbs rounding in products such as 0.6 * w.
    void expectBounds(const Control* c, QRectF r, const std::string& what) {
        EXPECT_FLOAT_EQ(c->positionX(), r.x()) << what;
        EXPECT_FLOAT_EQ(c->positionY(), r.y()) << what;
        EXPECT_FLOAT_EQ(c->width(), r.width()) << what;
        EXPECT_FLOAT_EQ(c->height(), r.height()) << what;
    }
};

// Expected settings of one animation. With fromCurrent set, start is not compared and its value in
// a table means nothing.
struct AnimationValues {
    P property;
    float start, stop, duration, delay;
    bool loop, reverse, fromCurrent;
};

// Target and parent must both be the firefly's frame, and the tag must be the firefly's index. The
// where text names the firefly and property, as one test makes this check for up to five
// animations on forty fireflies.
void expectAnimation(const FloatAnimation* a, const AnimationValues& v, Control* frame, int i) {
    const std::string where =
        "firefly " + std::to_string(i) + ", property " + std::to_string(int(v.property));
    EXPECT_EQ(a->target(), frame) << where;
    EXPECT_EQ(a->parent(), frame) << where;
    EXPECT_EQ(a->property(), v.property) << where;
    EXPECT_EQ(a->tag(), i) << where;
    if (!v.fromCurrent) {
        EXPECT_FLOAT_EQ(a->startValue(), v.start) << where;
    }
    EXPECT_FLOAT_EQ(a->stopValue(), v.stop) << where;
    EXPECT_FLOAT_EQ(a->duration(), v.duration) << where;
    EXPECT_FLOAT_EQ(a->delay(), v.delay) << where;
    EXPECT_EQ(a->loop(), v.loop) << where;
    EXPECT_EQ(a->autoReverse(), v.reverse) << where;
    EXPECT_EQ(a->startFromCurrent(), v.fromCurrent) << where;
}

} // namespace

// Reads the form just as its constructor left it, with no time advanced, so the sizes and
// positions are still the starting ones.
TEST_F(Sprites, FortyFirefliesAreBuiltWithEveryConstructionValue) {
    for (int i = 0; i < TForm1::HotaruCount; ++i) {
        const std::string where = "firefly " + std::to_string(i);
        RectangleControl* frame = form.Hotarus[i].RectHotaru;
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->scene(), form.Scene);
        EXPECT_EQ(frame->parentItem(), nullptr);
        EXPECT_EQ(frame->tag(), i);
        // The frame takes the hits for the whole firefly although it draws nothing itself: its
        // fill is transparent and its stroke is zero. Body, light and letter have hit testing off,
        // so they don't take a click from it.
        EXPECT_TRUE(frame->hitTest());
        EXPECT_EQ(frame->fill().alpha(), 0);
        EXPECT_EQ(frame->strokeThickness(), 0);
        EXPECT_FLOAT_EQ(frame->width(), 50);
        EXPECT_FLOAT_EQ(frame->height(), 100);

        EXPECT_EQ(form.Hotarus[i].ImgHotaru->parentItem(), frame);
        expectBounds(form.Hotarus[i].ImgHotaru, {0, 0, 50, 50}, where + " body");
        EXPECT_EQ(form.Hotarus[i].ImgHotaru->picture(), form.Image1->picture()) << where;
        EXPECT_EQ(form.Hotarus[i].ImgHotaru->wrapMode(), ImageControl::WrapMode::Stretch);
        EXPECT_FALSE(form.Hotarus[i].ImgHotaru->hitTest());

        EXPECT_EQ(form.Hotarus[i].ImgLight->parentItem(), frame);
        expectBounds(form.Hotarus[i].ImgLight, {0, 50, 50, 50}, where + " light");
        EXPECT_EQ(form.Hotarus[i].ImgLight->picture(), form.Image2->picture()) << where;
        EXPECT_EQ(form.Hotarus[i].ImgLight->wrapMode(), ImageControl::WrapMode::Stretch);
        EXPECT_FALSE(form.Hotarus[i].ImgLight->hitTest());

        EXPECT_EQ(form.Hotarus[i].TextMoji->parentItem(), form.Hotarus[i].ImgLight);
        expectBounds(form.Hotarus[i].TextMoji, {10, 5, 30, 40}, where + " letter");
        EXPECT_EQ(form.Hotarus[i].TextMoji->color(), QColor(0xFF, 0x14, 0x93)) << where;
        EXPECT_FALSE(form.Hotarus[i].TextMoji->hitTest());

        // Seconds for one breath in or out, 3 to 6 by index: firefly 5 gives 5 % 4 + 3 = 4. Width
        // and height share it, which keeps the frame twice as high as wide throughout.
        const float breath = float(i % 4 + 3);
        expectAnimation(form.Hotarus[i].FloatAniLight,
                        {P::Opacity, 1.0f, 0.2f, float(i % 3 + 1), 1.0f, true, true, false}, frame, i);
        expectAnimation(form.Hotarus[i].FloatAniWidth, {P::Width, 50, 25, breath, 0, true, true, false}, frame, i);
        expectAnimation(form.Hotarus[i].FloatAniHeight, {P::Height, 100, 50, breath, 0, true, true, false}, frame, i);
        // The title word has sent fireflies 0 to 6 on their first legs; the rest keep their
        // construction flights.
        if (i >= 7) {
            // Seconds for a construction flight, 7 to 10 by index: firefly 7 gives 7 % 4 + 7 = 10
            // and firefly 8 gives 7. Both axes share it, so they would arrive together.
            const float flight = float(i % 4 + 7);
            expectAnimation(form.Hotarus[i].FloatAniX, {P::PositionX, 0, 0, flight, 0, false, false, true}, frame, i);
            expectAnimation(form.Hotarus[i].FloatAniY, {P::PositionY, 0, 0, flight, 0, false, false, true}, frame, i);
            EXPECT_FALSE(frame->isVisible()) << where;
            EXPECT_TRUE(form.Hotarus[i].TextMoji->text().isEmpty()) << where;
            EXPECT_FLOAT_EQ(frame->positionX(), 0);
            EXPECT_FLOAT_EQ(frame->positionY(), 0);
            for (FloatAnimation* a : {form.Hotarus[i].FloatAniLight, form.Hotarus[i].FloatAniWidth, form.Hotarus[i].FloatAniHeight,
                                      form.Hotarus[i].FloatAniX, form.Hotarus[i].FloatAniY}) {
                EXPECT_FALSE(a->isRunning()) << where;
            }
        }
    }
}

TEST_F(Sprites, FirefliesLieAboveTheDesignedControlsAndBelowTheTitleAndCredit) {
    // The stage keeps no index of its items, and without one the scene lists them unsorted.
    form.Scene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    // Topmost item first, so in the checks below a smaller index means nearer the viewer.
    const QList<QGraphicsItem*> topFirst = form.Scene->items(Qt::DescendingOrder);
    form.Scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    auto at = [&](QGraphicsItem* item) { return topFirst.indexOf(item); };
    EXPECT_LT(at(form.ImgLogo), at(form.ImgTitle));
    EXPECT_LT(at(form.ImgTitle), at(form.Hotarus[39].RectHotaru));
    // Later fireflies lie above earlier ones. Together with the title above firefly 39 and the
    // designed controls below firefly 0, this chain places all forty between the two.
    for (int i = 1; i < TForm1::HotaruCount; ++i)
        EXPECT_LT(at(form.Hotarus[i].RectHotaru), at(form.Hotarus[i - 1].RectHotaru));
    for (Control* designed :
         std::initializer_list<Control*>{form.RectClickZone, form.LblMsg, form.Rectangle3})
        EXPECT_GT(at(designed), at(form.Hotarus[0].RectHotaru));
}

// The word has seven characters of one UTF-16 unit each, so mid(i, 1) is the letter of firefly i.
TEST_F(Sprites, TheTitleWordFliesOnFirefliesZeroToSix) {
    const QString word = QStringLiteral("ひらりもじたま");
    for (int i = 0; i < TForm1::HotaruCount; ++i) {
        EXPECT_EQ(form.Hotarus[i].RectHotaru->isVisible(), i < 7) << i;
        if (i >= 7) continue;
        EXPECT_EQ(form.Hotarus[i].TextMoji->text(), word.mid(i, 1));
        for (FloatAnimation* a : {form.Hotarus[i].FloatAniLight, form.Hotarus[i].FloatAniWidth, form.Hotarus[i].FloatAniHeight,
                                  form.Hotarus[i].FloatAniX, form.Hotarus[i].FloatAniY})
            EXPECT_TRUE(a->isRunning()) << i;
    }
}

TEST_F(Sprites, TheBodyFillsTheUpperHalfAndTheLightTheLowerHalfAtEverySize) {
    struct Row {
        float w, h;
        QRectF letter;
    };
    // The letter box is 20% in, 10% down, 60% wide and 80% high within the light, which is as wide
    // as the frame and half as high. A 40 by 80 frame has a 40 by 40 light, so the letter gets 8,
    // 4, 24, 32. The first row differs from the construction size of 50 by 100, so returning to
    // that size in the second row is a real change.
    const Row rows[] = {{25, 50, {5, 2.5, 15, 20}},
                        {50, 100, {10, 5, 30, 40}},
                        {40, 80, {8, 4, 24, 32}},
                        {37.5f, 75, {7.5, 3.75, 22.5, 30}}};
    // Every firefly: each has its own resize connection.
    for (int i = 0; i < TForm1::HotaruCount; ++i)
    for (const Row& r : rows) {
        const std::string where = "firefly " + std::to_string(i) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
        form.Hotarus[i].RectHotaru->setSize(r.w, r.h);
        expectBounds(form.Hotarus[i].ImgHotaru, {0, 0, r.w, r.h / 2}, where + " body");
        expectBounds(form.Hotarus[i].ImgLight, {0, r.h / 2, r.w, r.h / 2}, where + " light");
        expectBounds(form.Hotarus[i].TextMoji, r.letter, where + " letter");
    }
}

TEST_F(Sprites, BreathingKeepsTheHalvesAndTheLetterBoxInProportion) {
    const int i = 0; // breathes over 3 s each way
    groundAll();
    form.Hotarus[i].FloatAniWidth->start();
    form.Hotarus[i].FloatAniHeight->start();
    struct Row {
        double after; // seconds since the start
        float w;
    };
    // The waits add up, so the rows look at 1.5, 3, 4.5, 6, 9, 609 and 612 seconds. A full breath
    // takes 6 s, 50 down to 25 and back. The 600 s step is a hundred whole breaths and must leave
    // the width at 25, which shows that one large step loops correctly.
    const Row rows[] = {{1.5, 37.5f}, {1.5, 25}, {1.5, 37.5f}, {1.5, 50}, {3, 25}, {600, 25}, {3, 50}};
    for (const Row& r : rows) {
        fs.animations.advance(r.after);
        const float w = r.w, h = 2 * r.w;
        const std::string where = "width " + std::to_string(r.w);
        EXPECT_FLOAT_EQ(form.Hotarus[i].RectHotaru->width(), w) << where;
        EXPECT_FLOAT_EQ(form.Hotarus[i].RectHotaru->height(), h) << where;
        expectBounds(form.Hotarus[i].ImgHotaru, {0, 0, w, h / 2}, where + " body");
        expectBounds(form.Hotarus[i].ImgLight, {0, h / 2, w, h / 2}, where + " light");
        expectBounds(form.Hotarus[i].TextMoji, {0.2 * w, 0.1 * h / 2, 0.6 * w, 0.8 * h / 2}, where + " letter");
    }
}

TEST_F(Sprites, PulsesBeginAfterOneSecondAndLastOneTwoThreeSecondsByIndex) {
    const double halfPeriod[] = {1, 2, 3, 1, 2, 3};
    for (int i = 0; i < 6; ++i) {
        FloatAnimation* pulse = form.Hotarus[i].FloatAniLight;
        pulse->stop();
        // A value that is neither end of the pulse, so the check during the delay shows that
        // nothing is written to the frame before the delay is over.
        form.Hotarus[i].RectHotaru->setOpacityValue(0.5f);
        pulse->start();
        fs.animations.advance(0.999);
        EXPECT_FLOAT_EQ(form.Hotarus[i].RectHotaru->opacityValue(), 0.5f) << i << ": still waiting";
        // The 0.001 completes the one second delay; the rest is half the way from 1.0 to 0.2,
        // which is 0.6. For firefly 1, with 2 s each way, the checks fall at 0.999, 2, 3 and 5 s.
        // The comparisons allow 1e-5 because such sums of seconds are not exact in binary.
        fs.animations.advance(0.001 + halfPeriod[i] / 2);
        EXPECT_NEAR(form.Hotarus[i].RectHotaru->opacityValue(), 0.6f, 1e-5) << i << ": half way down";
        fs.animations.advance(halfPeriod[i] / 2);
        EXPECT_NEAR(form.Hotarus[i].RectHotaru->opacityValue(), 0.2f, 1e-5) << i << ": down";
        fs.animations.advance(halfPeriod[i]);
        EXPECT_NEAR(form.Hotarus[i].RectHotaru->opacityValue(), 1.0f, 1e-5) << i << ": up again";
        pulse->stop();
    }
}

namespace {

enum class Axis { X, Y };

struct LegCase {
    const char* name;
    int firefly;
    Axis ends;      // the flight whose leg ends
    float endsAt;   // where that leg ends
    float expectTo; // the new target on the same axis
    int crossDraw;  // scripted draw for the other axis
    // Scripted draw out of 4, so 0 to 3; the new leg lasts 7 s plus this on both axes.
    int durationDraw;
};

} // namespace

TEST_F(Sprites, AFinishedLegChainsTheNextOneFromTheEdgeItEndedOn) {
    // A leg that ended exactly on 0 heads for the far edge, 705 across or 325 down; from anywhere
    // else it heads for 0. The 0.001 row pins down that the comparison is exact. Cross draws stay
    // below the size of the other axis, as a real draw would.
    const LegCase cases[] = {
        {"even at the left edge goes right", 4, Axis::X, 0, 705, 123, 0},
        {"even at the right edge goes left", 4, Axis::X, 705, 0, 0, 3},
        {"even anywhere else goes left", 6, Axis::X, 300.5f, 0, 324, 1},
        {"even just off the edge goes left", 2, Axis::X, 0.001f, 0, 5, 2},
        {"odd at the top goes down", 5, Axis::Y, 0, 325, 704, 2},
        {"odd at the bottom goes up", 5, Axis::Y, 325, 0, 0, 1},
        {"odd anywhere else goes up", 3, Axis::Y, 17, 0, 42, 3},
    };
    for (const LegCase& c : cases) {
        // Other fireflies must be still: one that finished a leg during the advance would take
        // draws from the same script and add to the asked list.
        groundAll();
        const int i = c.firefly;
        FloatAnimation* ending = c.ends == Axis::X ? form.Hotarus[i].FloatAniX : form.Hotarus[i].FloatAniY;
        FloatAnimation* other = c.ends == Axis::X ? form.Hotarus[i].FloatAniY : form.Hotarus[i].FloatAniX;
        // The ending flight starts from here, while the other axis stands still and must keep its
        // 200 or 100 until the new leg begins.
        form.Hotarus[i].RectHotaru->setPosition(200, 100);
        ending->setStopValue(c.endsAt);
        ending->setDuration(1);
        ending->start();
        fs.random.asked.clear();
        fs.random.script = {c.crossDraw, c.durationDraw};
        fs.animations.advance(1);

        const float x = c.ends == Axis::X ? c.endsAt : 200, y = c.ends == Axis::Y ? c.endsAt : 100;
        EXPECT_FLOAT_EQ(form.Hotarus[i].RectHotaru->positionX(), x) << c.name;
        EXPECT_FLOAT_EQ(form.Hotarus[i].RectHotaru->positionY(), y) << c.name;
        // Exactly two draws in this order: the target on the other axis, then the duration.
        // Swapping them would hand the scripted numbers to the wrong use.
        EXPECT_EQ(fs.random.asked, (std::vector<int>{c.ends == Axis::X ? 325 : 705, 4})) << c.name;
        EXPECT_TRUE(ending->isRunning()) << c.name;
        EXPECT_TRUE(other->isRunning()) << c.name;
        EXPECT_FLOAT_EQ(ending->stopValue(), c.expectTo) << c.name;
        EXPECT_FLOAT_EQ(other->stopValue(), float(c.crossDraw)) << c.name;
        EXPECT_FLOAT_EQ(ending->duration(), float(7 + c.durationDraw)) << c.name;
        EXPECT_FLOAT_EQ(other->duration(), float(7 + c.durationDraw)) << c.name;

        // Both coordinates arrive together, exactly on target.
        fs.random.script = {0, 0};
        // Stops 0.01 s short of the end, then steps 0.01 s past it. The arrival starts another
        // leg, yet both coordinates must still read as on target, so the leftover time may not
        // move the firefly along the new leg.
        fs.animations.advance(7 + c.durationDraw - 0.01);
        EXPECT_TRUE(ending->isRunning()) << c.name;
        fs.animations.advance(0.02);
        EXPECT_FLOAT_EQ(c.ends == Axis::X ? form.Hotarus[i].RectHotaru->positionX() : form.Hotarus[i].RectHotaru->positionY(),
                        c.expectTo)
            << c.name;
        EXPECT_FLOAT_EQ(c.ends == Axis::X ? form.Hotarus[i].RectHotaru->positionY() : form.Hotarus[i].RectHotaru->positionX(),
                        float(c.crossDraw))
            << c.name;
    }
}

// The gate is tested where a leg ends: either both flights start again after random draws, or
// neither starts and nothing is drawn.
TEST_F(Sprites, NoNewLegOutsideTheFlyingStagesWhileLoadingOrSavingOrInTheAnswerRow) {
    struct Case {
        const char* name;
        int firefly;
        Axis ends;
        bool title;
        int seikai;
        bool loading, saving, inRow;
        bool flies;
    };
    // A SeikaiCount of 9 still grounds the fireflies and 10 lets them fly, while the title screen
    // flies even at 0. The last two rows end the flight that does not chain for that parity: both
    // flights of a leg end together, so if each could chain, one arrival would start two legs.
    const Case cases[] = {
        {"title screen", 0, Axis::X, true, 0, false, false, false, true},
        {"stage 2", 1, Axis::Y, false, 10, false, false, false, true},
        {"stage 3", 0, Axis::X, false, 27, false, false, false, true},
        {"stage 1", 0, Axis::X, false, 9, false, false, false, false},
        {"stage 1, odd", 1, Axis::Y, false, 0, false, false, false, false},
        {"loading", 0, Axis::X, true, 0, true, false, false, false},
        {"saving", 1, Axis::Y, false, 15, false, true, false, false},
        {"in the answer row", 2, Axis::X, true, 0, false, false, true, false},
        {"in the answer row, odd", 3, Axis::Y, false, 20, false, false, true, false},
        {"horizontal flight of an odd firefly", 1, Axis::X, true, 0, false, false, false, false},
        {"vertical flight of an even firefly", 2, Axis::Y, true, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        groundAll();
        const int i = c.firefly;
        form.Play->Title = c.title;
        form.Play->Game.SeikaiCount = c.seikai;
        form.Hotarus[i].IsHotaruOnKaitoran = c.inRow;
        FloatAnimation* ending = c.ends == Axis::X ? form.Hotarus[i].FloatAniX : form.Hotarus[i].FloatAniY;
        ending->setStopValue(0);
        ending->setDuration(1);
        ending->start();
        // Set after groundAll, which clears GameLoading, and before the advance that ends the leg.
        form.Play->GameLoading = c.loading;
        form.Play->GameSaving = c.saving;
        fs.random.asked.clear();
        fs.animations.advance(1);
        EXPECT_EQ(form.Hotarus[i].FloatAniX->isRunning(), c.flies) << c.name;
        EXPECT_EQ(form.Hotarus[i].FloatAniY->isRunning(), c.flies) << c.name;
        EXPECT_EQ(fs.random.asked.empty(), !c.flies) << c.name;
        // The form is shared by all rows and groundAll does not clear GameSaving or the row flag.
        // Firefly 2 returns in the last row, where a leftover flag would ground it for the wrong
        // reason.
        form.Play->GameLoading = form.Play->GameSaving = false;
        form.Hotarus[i].IsHotaruOnKaitoran = false;
    }
}

TEST_F(Sprites, OnTheTitleScreenFirefliesFlyLegAfterLegInsideTheFlightArea) {
    useRealRandom(7);
    groundAll();
    form.Play->Title = true;
    // Sends fireflies 0 to 6 off again after groundAll. The title flag and the generator are set
    // first, so these legs already use both.
    form.Play->SetMondai();
    int edgeArrivals = 0;
    // Sixty seconds in steps of one sixtieth, with positions checked after each step and not just
    // at the ends of legs.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        fs.animations.advance(1.0 / 60);
        for (int i = 0; i < 7; ++i) {
            const float x = form.Hotarus[i].RectHotaru->positionX(), y = form.Hotarus[i].RectHotaru->positionY();
            // ASSERT ends the test at the first stray firefly; otherwise one fault could be
            // reported thousands of times.
            ASSERT_TRUE(x >= 0 && x <= 705 && y >= 0 && y <= 325) << i << " at " << x << "," << y;
            ASSERT_TRUE(form.Hotarus[i].FloatAniX->isRunning() && form.Hotarus[i].FloatAniY->isRunning()) << i;
            // Counts arrivals on the chaining axis alone, as the other axis ends at a random
            // place. The exact comparison works because a finished leg rests on its target until
            // the next step.
            if (i % 2 == 0 ? (x == 0 || x == 705) : (y == 0 || y == 325)) ++edgeArrivals;
        }
    }
    // A minute of legs of 7 to 10 s for 7 fireflies: at least 6 legs each.
    EXPECT_GE(edgeArrivals, 7 * 6);
}
