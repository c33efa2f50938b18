// One firefly on its own, without a main window: the measures it moves by and its row rules.
#include "fakes.h"
#include "platform/float_animation.h"
#include "platform/shape_controls.h"
#include "sprites/hotaru.h"

#include <QGraphicsScene>
#include <QImage>
#include <gtest/gtest.h>

namespace {

using Axis = HotaruLayout::Axis;

TEST(HotaruLayout, TheLowerEdgeIsTheBarLess200AndItsRandomBoundRoundsHalvesToEven) {
    struct Row {
        float barTop;
        float edge; // the target of a flight to the lower edge
        int bound;  // the bound of a random height
    };
    const Row rows[] = {
        {525, 325, 325},       {525.5f, 325.5f, 326}, // 526 is even
        {524.5f, 324.5f, 324},                        // 524 is even
        {525.4f, 325.4f, 325}, {525.6f, 325.6f, 326},
    };
    for (const Row& r : rows) {
        const HotaruLayout layout{755, 600, r.barTop};
        EXPECT_FLOAT_EQ(layout.flightEdge(Axis::Y), r.edge) << r.barTop;
        EXPECT_EQ(layout.randomBound(Axis::Y), r.bound) << r.barTop;
        EXPECT_FLOAT_EQ(layout.flightEdge(Axis::X), 705) << r.barTop;
        EXPECT_EQ(layout.randomBound(Axis::X), 705) << r.barTop;
    }
}

TEST(HotaruLayout, UpTo20LettersFillOneRowALongerReadingTwoWithTheFirst20Above) {
    const HotaruLayout layout{755, 600, 525};
    const float w = 755.0f / 22.0f;
    struct Row {
        int slot, rowSize;
        float x, y;
    };
    const Row rows[] = {
        {0, 7, 5, 525 - 2 * w},
        {6, 7, w * 6 + 5, 525 - 2 * w},
        {19, 20, w * 19 + 5, 525 - 2 * w},
        {0, 21, 5, 525 - 4 * w},
        {19, 40, w * 19 + 5, 525 - 4 * w},
        {20, 21, 5, 525 - 2 * w},
        {39, 40, w * 19 + 5, 525 - 2 * w},
    };
    for (const Row& r : rows) {
        const QPointF at = layout.rowPlace(r.slot, r.rowSize);
        EXPECT_FLOAT_EQ(static_cast<float>(at.x()), r.x) << r.slot << " of " << r.rowSize;
        EXPECT_FLOAT_EQ(static_cast<float>(at.y()), r.y) << r.slot << " of " << r.rowSize;
    }
}

struct OneHotaru : ::testing::Test {
    AnimationClock clock; // outlives the scene, whose items' animations leave it when they go
    QGraphicsScene scene;
    ScriptedRandom random;
    HotaruLayout layout{755, 600, 525};
    QImage body{50, 50, QImage::Format_ARGB32_Premultiplied};
    QImage light{50, 50, QImage::Format_ARGB32_Premultiplied};
};

TEST_F(OneHotaru, TakenInFlightItRemembersTheEndOfItsLegAndAnUndoSendsItBackThere) {
    Hotaru h(2, scene, clock, body, light); // even: flies across
    h.RectHotaru->setPosition(100, 100);
    random.script = {0, 200, 1}; // to the right edge, height 200, 8 seconds
    h.startWandering(layout, random);
    clock.advance(4);
    ASSERT_GT(h.RectHotaru->positionX(), 100);
    ASSERT_LT(h.RectHotaru->positionX(), 705);

    // Stopping a flight puts it on its target.
    h.takeIntoRow(3, 7, layout);
    EXPECT_TRUE(h.IsHotaruOnKaitoran);
    EXPECT_FLOAT_EQ(h.HotaruOldPosX, 705);
    EXPECT_FLOAT_EQ(h.HotaruOldPosY, 200);
    EXPECT_FLOAT_EQ(h.RectHotaru->width(), layout.rowWidth());
    EXPECT_FLOAT_EQ(h.RectHotaru->height(), 2 * layout.rowWidth());
    EXPECT_EQ(clock.runningCount(), 0);

    // Right of the middle: it flies off to the left edge, keeping its last duration.
    random.script = {50};
    h.returnFromRow(FireflyMotion::Flying, layout, random);
    EXPECT_FALSE(h.IsHotaruOnKaitoran);
    EXPECT_FLOAT_EQ(h.RectHotaru->positionX(), 705);
    EXPECT_FLOAT_EQ(h.RectHotaru->positionY(), 200);
    EXPECT_FLOAT_EQ(h.FloatAniX->stopValue(), 0);
    EXPECT_FLOAT_EQ(h.FloatAniY->stopValue(), 50);
    EXPECT_FLOAT_EQ(h.FloatAniX->duration(), 8);
    EXPECT_TRUE(h.FloatAniX->isRunning() && h.FloatAniY->isRunning());
    EXPECT_TRUE(h.FloatAniWidth->isRunning() && h.FloatAniLight->isRunning());
    EXPECT_EQ(random.asked, (std::vector<int>{2, 325, 4, 325}));
}

TEST_F(OneHotaru, OnlyItsOwnAxisChainsALegAndNeverFromTheRow) {
    Hotaru odd(3, scene, clock, body, light); // flies up and down
    odd.RectHotaru->setPosition(10, 0);
    odd.nextLeg(Axis::X, layout, random);
    EXPECT_TRUE(random.asked.empty());
    EXPECT_FALSE(odd.FloatAniY->isRunning());

    random.script = {300, 3};
    odd.nextLeg(Axis::Y, layout, random);
    EXPECT_FLOAT_EQ(odd.FloatAniY->stopValue(), 325); // from exactly 0 to the far edge
    EXPECT_FLOAT_EQ(odd.FloatAniX->stopValue(), 300);
    EXPECT_FLOAT_EQ(odd.FloatAniY->duration(), 10);
    EXPECT_FLOAT_EQ(odd.FloatAniX->duration(), 10);
    EXPECT_EQ(random.asked, (std::vector<int>{705, 4}));

    odd.IsHotaruOnKaitoran = true;
    random.asked.clear();
    odd.nextLeg(Axis::Y, layout, random);
    EXPECT_TRUE(random.asked.empty());
}

} // namespace
