// What the stage shows: pictures drawn at whole pixels, sprites drawn by their frame, turned
// pictures kept in device space, the still controls composed once over the background.
#include "platform/device_picture.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/shape_controls.h"
#include "platform/stage_view.h"
#include "platform/text_control.h"
#include "view_shot.h"

#include <QGraphicsScene>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

QImage render(QGraphicsScene& scene) {
    QImage out(scene.sceneRect().size().toSize(), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    scene.render(&p, QRectF(out.rect()), scene.sceneRect());
    return out;
}

QImage filled(QColor c, int w = 50, int h = 50) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return img;
}

QColor at(const QImage& img, QPointF p) {
    return img.pixelColor(p.toPoint());
}

} // namespace

TEST(Drawing, PicturesLaidEdgeToEdgeLeaveNoGapAndDoNotOverlapAtAnySizeOrPlace) {
    struct Row {
        float x, y, w, h;
    };
    const Row rows[] = {{10.4f, 20.6f, 50, 100},      {10.5f, 20.5f, 37.3f, 74.6f},
                        {3.49f, 7.51f, 25, 50},       {0.2f, 0.7f, 41.8f, 83.6f},
                        {12.0f, 9.45f, 29.9f, 59.8f}, {5.4f, 20.4f, 37.4f, 74.8f}};
    for (const bool composed : {true, false})
        for (const Row& r : rows) {
            const std::string where = std::string(composed ? "composed, " : "apart, ") + std::to_string(r.w) +
                                      "x" + std::to_string(r.h) + " at " + std::to_string(r.x) + "," +
                                      std::to_string(r.y);
            QGraphicsScene scene(0, 0, 80, 140);
            auto* frame = new RectangleControl();
            scene.addItem(frame);
            auto* upper = new ImageControl(frame);
            auto* lower = new ImageControl(frame);
            upper->setPicture(filled(Qt::red));
            lower->setPicture(filled(Qt::green));
            frame->setDrawsDescendants(composed);
            frame->setPosition(r.x, r.y);
            frame->setSize(r.w, r.h);
            upper->setBounds(0, 0, r.w, r.h / 2);
            lower->setBounds(0, r.h / 2, r.w, r.h / 2);

            const QImage img = render(scene);
            const int column = qRound(r.x + r.w / 2);
            int firstRed = -1, lastRed = -1, firstGreen = -1, lastGreen = -1;
            for (int y = 0; y < img.height(); ++y) {
                const QColor c = img.pixelColor(column, y);
                if (c == Qt::red) (firstRed < 0 ? firstRed : lastRed) = y, lastRed = y;
                if (c == Qt::green) (firstGreen < 0 ? firstGreen : lastGreen) = y, lastGreen = y;
            }
            ASSERT_GE(firstRed, 0) << where;
            ASSERT_GE(firstGreen, 0) << where;
            EXPECT_EQ(firstGreen, lastRed + 1) << where << ": the halves should touch";
            // Whole pixels: each half and the whole stay within a pixel of their true height.
            EXPECT_NEAR(lastRed - firstRed + 1, r.h / 2, 1.0) << where;
            EXPECT_NEAR(lastGreen - firstGreen + 1, r.h / 2, 1.0) << where;
            EXPECT_NEAR(lastGreen - firstRed + 1, r.h, 1.0) << where;
            EXPECT_NEAR(firstRed, r.y, 1.0) << where;
        }
}

TEST(Drawing, AFrameThatDrawsItsDescendantsShowsEveryChangeOfThem) {
    QGraphicsScene scene(0, 0, 100, 100);
    auto* frame = new RectangleControl();
    scene.addItem(frame);
    frame->setBounds(10.4f, 20.6f, 50, 60);
    auto* body = new RectangleControl(frame);
    body->setBounds(0, 0, 50, 30);
    body->setFill(Qt::red);
    auto* light = new RectangleControl(frame);
    light->setBounds(0, 30, 50, 30);
    light->setFill(Qt::green);
    auto* letter = new RectangleControl(light);
    letter->setBounds(10, 5, 30, 20);
    letter->setFill(Qt::blue);
    frame->setDrawsDescendants(true);

    // Points in scene coordinates: on the body, on the letter, on the light beside the letter.
    const QPointF bodyAt(35, 35), letterAt(35, 65), besideLetter(53, 62);
    struct Step {
        const char* what;
        std::function<void()> change;
        QPointF where;
        QColor expected;
    };
    const Step steps[] = {
        {"body as built", [] {}, bodyAt, Qt::red},
        {"letter as built", [] {}, letterAt, Qt::blue},
        {"light as built", [] {}, besideLetter, Qt::green},
        {"a child's fill", [&] { body->setFill(Qt::yellow); }, bodyAt, Qt::yellow},
        {"a grandchild hidden", [&] { letter->setVisible(false); }, letterAt, Qt::green},
        {"a grandchild shown again", [&] { letter->setVisible(true); }, letterAt, Qt::blue},
        {"a grandchild moved", [&] { letter->setPosition(15, 5); }, besideLetter, Qt::blue},
        {"a grandchild moved back", [&] { letter->setPosition(10, 5); }, besideLetter, Qt::green},
        {"a grandchild turned transparent", [&] { letter->setOpacityValue(0); }, letterAt, Qt::green},
        {"the frame moved", [&] { frame->setPosition(40.4f, 20.6f); }, bodyAt + QPointF(30, 0), Qt::yellow},
        {"where the frame was", [] {}, bodyAt, Qt::black},
        {"a child shrunk", [&] { body->setSize(10, 30); }, bodyAt + QPointF(30, 0), Qt::black},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(at(render(scene), s.where), s.expected) << s.what;
    }
    // The children keep their place in the scene for anything that asks where they are.
    EXPECT_TRUE(scene.items(QPointF(55, 70)).contains(light));
}

TEST(Drawing, ATurnedPictureFollowsItsPictureAndItsAngle) {
    QGraphicsScene scene(0, 0, 200, 200);
    auto* title = new ImageControl();
    scene.addItem(title);
    title->setBounds(50, 80, 100, 40);
    title->setPicture(filled(Qt::red, 100, 40));
    title->glow()->setGlowColor(Qt::yellow);
    title->setRotationAngle(20);
    const QPointF centre(100, 100), endAt20(140, 125), endAt0(145, 100);

    QImage img = render(scene);
    EXPECT_EQ(at(img, centre), Qt::red);
    EXPECT_EQ(at(img, endAt20), Qt::red);

    title->setPicture(filled(Qt::blue, 100, 40));
    img = render(scene);
    EXPECT_EQ(at(img, centre), Qt::blue) << "a new picture at the same angle";

    title->setRotationAngle(0);
    img = render(scene);
    EXPECT_EQ(at(img, endAt0), Qt::blue) << "the same picture at a new angle";
    EXPECT_NE(at(img, endAt20), Qt::blue);
}

TEST(Drawing, OnlyTheSeeThroughPartsOfAPictureAreLeftOut) {
    struct Case {
        const char* what;
        std::vector<QPoint> dots; // visible pixels of a 40x50 picture
    };
    const Case cases[] = {
        {"one dot in each corner", {{0, 0}, {39, 0}, {0, 49}, {39, 49}}},
        {"a diagonal",
         {{0, 0}, {5, 6}, {10, 12}, {15, 18}, {20, 24}, {25, 30}, {30, 36}, {35, 42}, {39, 48}}},
        {"empty bands between dots", {{3, 2}, {37, 47}}},
        {"a dot on the last row of a band and the first of the next", {{20, 15}, {21, 16}}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        QImage picture(40, 50, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        for (QPoint d : c.dots)
            picture.setPixelColor(d, Qt::white);
        QImage expected(60, 70, QImage::Format_RGB32), got(60, 70, QImage::Format_RGB32);
        expected.fill(Qt::black);
        got.fill(Qt::black);
        QPainter(&expected).drawImage(QPoint(7, 9), picture);
        {
            QPainter p(&got);
            p.translate(6.6, 9.4); // rounds to 7, 9
            DevicePicture onDevice;
            onDevice.draw(&p, QPointF(0, 0), picture);
        }
        EXPECT_EQ(got, expected) << c.what;
    }
}

TEST(Drawing, ALetterKeepsNoScaledCopiesOnceItIsReplacedOrGone) {
    // A firefly breathes its letter through a score of sizes, and every question gives it a new
    // letter: the copies of the old one must not pile up over a game.
    QGraphicsScene scene(0, 0, 100, 100);
    QImage screen(100, 100, QImage::Format_ARGB32_Premultiplied);
    auto* letter = new TextControl();
    scene.addItem(letter);
    letter->setText(QStringLiteral("ほ"));
    auto breathe = [&] {
        for (int w = 30; w >= 15; --w) {
            letter->setSize(static_cast<float>(w), static_cast<float>(w) * 4 / 3);
            QPainter p(&screen);
            letter->paint(&p, nullptr, nullptr);
        }
    };
    const qsizetype before = DevicePicture::scaledCopies();
    breathe();
    EXPECT_EQ(DevicePicture::scaledCopies(), before + 16);
    breathe(); // the same sizes again are shared, not made anew
    EXPECT_EQ(DevicePicture::scaledCopies(), before + 16);

    letter->setText(QStringLiteral("た"));
    EXPECT_EQ(DevicePicture::scaledCopies(), before);
    breathe();
    letter->setColor(Qt::yellow);
    EXPECT_EQ(DevicePicture::scaledCopies(), before);
    breathe();
    delete letter;
    EXPECT_EQ(DevicePicture::scaledCopies(), before);
}

TEST(Drawing, LettersAlikeShareTheirScaledCopiesUntilTheLastOfThemChanges) {
    QGraphicsScene scene(0, 0, 100, 100);
    QImage screen(100, 100, QImage::Format_ARGB32_Premultiplied);
    std::vector<TextControl*> letters;
    for (int i = 0; i < 3; ++i) {
        letters.push_back(new TextControl());
        scene.addItem(letters.back());
        letters.back()->setText(QStringLiteral("の"));
    }
    auto breathe = [&](TextControl* letter) {
        for (int w = 30; w >= 21; --w) {
            letter->setSize(static_cast<float>(w), static_cast<float>(w) * 4 / 3);
            QPainter p(&screen);
            letter->paint(&p, nullptr, nullptr);
        }
    };
    const qsizetype before = DevicePicture::scaledCopies();
    for (TextControl* l : letters)
        breathe(l);
    EXPECT_EQ(DevicePicture::scaledCopies(), before + 10) << "one copy for each size, shared by all three";
    letters[0]->setColor(Qt::yellow);
    breathe(letters[0]);
    EXPECT_EQ(DevicePicture::scaledCopies(), before + 20) << "another colour is another letter";
    letters[1]->setText(QStringLiteral("は"));
    EXPECT_EQ(DevicePicture::scaledCopies(), before + 20) << "the third still shows the first";
    delete letters[2];
    EXPECT_EQ(DevicePicture::scaledCopies(), before + 10) << "the last of them is gone";
    delete letters[0];
    delete letters[1];
    EXPECT_EQ(DevicePicture::scaledCopies(), before);
}

namespace {

// A small stage: a background, counters in a box, a dashed zone and a sprite flying over them.
struct Stage {
    QGraphicsScene scene{0, 0, 120, 90};
    StageView view{&scene};
    RectangleControl* box = new RectangleControl();
    LabelControl* counter = new LabelControl(box);
    LabelControl* other = new LabelControl(box);
    RectangleControl* zone = new RectangleControl();
    RectangleControl* sprite = new RectangleControl();

    explicit Stage(bool backdrop) {
        view.resize(120, 90);
        view.setBackgroundPicture(filled(QColor(20, 30, 90), 60, 45));
        scene.addItem(box);
        box->setBounds(4, 4, 70, 50);
        box->setFill(QColor(0, 0, 0, 90));
        for (LabelControl* l : {counter, other}) {
            l->setFontSize(14);
            l->setColor(Qt::white);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->glow()->setLook(GlowEffect::labelLook());
        }
        counter->setBounds(2, 2, 64, 20);
        counter->setText(QStringLiteral("正解:00"));
        other->setBounds(2, 26, 64, 20);
        other->setText(QStringLiteral("HINT:10"));
        scene.addItem(zone);
        zone->setBounds(30, 30, 70, 50);
        zone->setStroke(QColor(0xF0, 0xE6, 0x8C), 5, Qt::DashLine);
        zone->setVisible(false);
        scene.addItem(sprite);
        sprite->setBounds(50.4f, 10.6f, 20, 30);
        sprite->setFill(QColor(255, 0, 128, 160));
        if (backdrop) {
            view.backdrop().add(box);
            view.backdrop().add(zone);
        }
    }

    QImage shown(qreal ratio) { return viewShot(view, 120, 90, ratio); }
};

} // namespace

TEST(Backdrop, ShowsEveryChangeOfWhatItDrawsExactlyAsTheSceneDrawsIt) {
    struct Change {
        const char* what;
        std::function<void(Stage&)> apply;
    };
    const Change changes[] = {
        {"a counter's text", [](Stage& s) { s.counter->setText(QStringLiteral("正解:01")); }},
        {"a counter's colour", [](Stage& s) { s.counter->setColor(QColor(0xFF, 0x45, 0x00)); }},
        {"its glow", [](Stage& s) { s.other->glow()->setGlowColor(Qt::green); }},
        {"the zone shown", [](Stage& s) { s.zone->setVisible(true); }},
        {"a counter half see-through", [](Stage& s) { s.counter->setOpacityValue(0.5f); }},
        {"a counter hidden", [](Stage& s) { s.other->setVisible(false); }},
        {"the box moved", [](Stage& s) { s.box->setPosition(40, 30); }},
        {"the zone put under the box", [](Stage& s) { s.zone->setZValue(-1); }},
        {"the box shrunk", [](Stage& s) { s.box->setSize(30, 20); }},
        {"the zone hidden", [](Stage& s) { s.zone->setVisible(false); }},
        {"a new background",
         [](Stage& s) { s.view.setBackgroundPicture(filled(QColor(90, 40, 10), 60, 45)); }},
        {"the sprite moved over it", [](Stage& s) { s.sprite->setPosition(10.2f, 8.7f); }},
    };
    for (const qreal ratio : {1.0, 2.0}) {
        Stage composed(true), drawn(false);
        QImage before = drawn.shown(ratio);
        ASSERT_EQ(composed.shown(ratio), before) << "as built, at ratio " << ratio;
        for (const Change& c : changes) {
            c.apply(composed);
            c.apply(drawn);
            const QImage expected = drawn.shown(ratio);
            EXPECT_NE(expected, before) << c.what << " shows";
            EXPECT_EQ(composed.shown(ratio), expected) << c.what << ", at ratio " << ratio;
            before = expected;
        }
        const qreal other = ratio == 1 ? 2 : 1;
        EXPECT_EQ(composed.shown(other), drawn.shown(other)) << "moved to a screen of ratio " << other;
    }
}

TEST(Backdrop, IsComposedOnlyWhenSomethingInItChanges) {
    Stage s(true);
    s.shown(1);
    s.shown(1); // the scene's first paint polishes its items, which tells each that it is shown
    const int composed = s.view.backdrop().compositions();
    s.sprite->setPosition(20, 20);
    s.sprite->setFill(Qt::cyan);
    s.zone->setPositionX(31); // hidden: nothing of it shows
    s.shown(1);
    EXPECT_EQ(s.view.backdrop().compositions(), composed) << "only the sprite and a hidden control changed";
    s.counter->setText(QStringLiteral("正解:02"));
    s.shown(1);
    s.shown(1);
    EXPECT_EQ(s.view.backdrop().compositions(), composed + 1);
}

TEST(Backdrop, ItsControlsShowBeforeTheStageHasAPicture) {
    QGraphicsScene scene(0, 0, 40, 30);
    StageView view(&scene);
    view.resize(40, 30);
    auto* box = new RectangleControl();
    scene.addItem(box);
    box->setBounds(5, 5, 20, 10);
    box->setFill(Qt::red);
    for (const qreal ratio : {1.0, 2.0}) {
        const QImage drawn = viewShot(view, 40, 30, ratio);
        ASSERT_EQ(drawn.pixelColor(QPoint(10, 10) * ratio), QColor(Qt::red));
        if (view.backdrop().isEmpty()) view.backdrop().add(box);
        EXPECT_EQ(viewShot(view, 40, 30, ratio), drawn) << "at ratio " << ratio;
    }
}
