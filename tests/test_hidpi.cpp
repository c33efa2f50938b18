// Dense screens: the picture form chosen for the device pixel ratio, and the stage drawn from it
// pixel for pixel, with text, glows and composed sprites made at the device's density.
#include "platform/device_picture.h"
#include "platform/embedded_picture.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/picture_scale.h"
#include "platform/shape_controls.h"
#include "platform/stage_view.h"
#include "platform/text_control.h"
#include "view_shot.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

// The scene as a view on a screen of that device pixel ratio paints it.
QImage renderAt(QGraphicsScene& scene, qreal ratio) {
    const QSize units = scene.sceneRect().size().toSize();
    QImage out(units * ratio, QImage::Format_RGB32);
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::black);
    QPainter p(&out);
    scene.render(&p, QRectF(QPointF(0, 0), QSizeF(units)), scene.sceneRect());
    return out;
}

// Black, with one white line across, `thickness` pixels thick from row `row`.
QImage lined(QSize size, int row, int thickness) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    for (int y = row; y < row + thickness; ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixelColor(x, y, Qt::white);
    return img;
}

// The rows of column x that are not black, as (first, last), with the grey ones counted apart:
// a sharp line has none.
struct Line {
    int first = -1, last = -1, grey = 0;
};
Line lineAt(const QImage& img, int x) {
    Line l;
    for (int y = 0; y < img.height(); ++y) {
        const int v = qGray(img.pixel(x, y));
        if (v == 0) continue;
        if (l.first < 0) l.first = y;
        l.last = y;
        if (v != 255) ++l.grey;
    }
    return l;
}

// A picture pair as the generator writes it: "name.png" with a 1-pixel line, "name@2x.png" with
// the same line drawn at twice the size.
struct PicturePair {
    QTemporaryDir dir;
    QString path;
    PicturePair() {
        path = dir.filePath(QStringLiteral("line.png"));
        lined({40, 30}, 10, 1).save(path);
        lined({80, 60}, 20, 2).save(PictureScale::filePath(path, 2));
    }
};

} // namespace

TEST(PictureScale, RoundsTheDeviceRatioToTheNearestPictureForm) {
    const struct {
        qreal ratio;
        int scale;
    } cases[] = {{1, 1}, {1.25, 1}, {1.49, 1}, {1.5, 2}, {1.75, 2}, {2, 2}, {3, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(PictureScale::forRatio(c.ratio), c.scale) << c.ratio;
}

TEST(PictureScale, NamesTheDenseFormBesideTheOrdinaryOne) {
    const struct {
        const char *path, *dense;
    } cases[] = {
        {"/opt/game/Data/seikai.png", "/opt/game/Data/seikai@2x.png"},
        {"Data/Haikei0.jpg", "Data/Haikei0@2x.jpg"},
        {"/home/a.b/Data/noextension", "/home/a.b/Data/noextension@2x"},
        {"/home/a/.hidden", "/home/a/.hidden@2x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureScale::filePath(QString::fromUtf8(c.path), 2).toStdString(), c.dense);
    EXPECT_EQ(PictureScale::filePath(QStringLiteral("Data/seikai.png"), 1), QStringLiteral("Data/seikai.png"));
}

TEST(PictureScale, LoadsTheDenseFileOnlyWhenTheRatioAsksAndItExists) {
    PicturePair pair;
    const QString alone = pair.dir.filePath(QStringLiteral("alone.png"));
    lined({40, 30}, 5, 1).save(alone);
    const struct {
        const char* what;
        QString path;
        qreal ratio;
        QSize pixels;
        qreal pictureRatio;
    } cases[] = {
        {"ordinary screen", pair.path, 1, {40, 30}, 1},
        {"a quarter denser rounds down", pair.path, 1.25, {40, 30}, 1},
        {"half denser rounds up", pair.path, 1.5, {80, 60}, 2},
        {"twice as dense", pair.path, 2, {80, 60}, 2},
        {"no dense form", alone, 2, {40, 30}, 1},
    };
    for (const auto& c : cases) {
        const QImage img = PictureScale::file(c.path, c.ratio);
        EXPECT_EQ(img.size(), c.pixels) << c.what;
        EXPECT_EQ(img.devicePixelRatio(), c.pictureRatio) << c.what;
        EXPECT_EQ(img.deviceIndependentSize(), QSizeF(40, 30)) << c.what << ": same size in the window";
    }
    EXPECT_TRUE(PictureScale::file(pair.dir.filePath(QStringLiteral("none.png")), 2).isNull());
}

TEST(PictureScale, TakesTheCompiledInDenseFormOnlyForADenseScreen) {
    for (const char* name : {"background", "firefly_body", "title", "btn_shutudai"}) {
        const QImage ordinary = EmbeddedPicture::load(QLatin1String(name));
        ASSERT_FALSE(ordinary.isNull()) << name;
        EXPECT_EQ(PictureScale::embedded(QLatin1String(name), 1), ordinary) << name;
        EXPECT_EQ(PictureScale::embedded(QLatin1String(name), 1.25), ordinary) << name;
        const QImage dense = PictureScale::embedded(QLatin1String(name), 2);
        EXPECT_EQ(dense.size(), ordinary.size() * 2) << name;
        EXPECT_EQ(dense.deviceIndependentSize(), QSizeF(ordinary.size())) << name;
    }
}

TEST(HiDpi, AOnePixelLineOfAPictureShowsAsTwoSharpDevicePixelsAtRatioTwo) {
    PicturePair pair;
    // Through each way the stage shows a picture: stretched by itself, composed by a sprite's
    // frame, turned and glowing like the title, and as the view's background.
    enum class Way { Stretched, Composed, Background };
    for (const Way way : {Way::Stretched, Way::Composed, Way::Background}) {
        for (const qreal ratio : {1.0, 2.0}) {
            const std::string what = std::to_string(int(way)) + " at ratio " + std::to_string(ratio);
            QGraphicsScene scene(0, 0, 60, 50);
            QImage shown;
            const QImage picture = PictureScale::file(pair.path, ratio);
            if (way == Way::Background) {
                scene.setSceneRect(0, 0, 40, 30);
                StageView view(&scene);
                view.resize(40, 30);
                view.setBackgroundPicture(picture);
                shown = viewShot(view, 40, 30, ratio);
            } else {
                auto* frame = new RectangleControl();
                scene.addItem(frame);
                frame->setBounds(10.3f, 6.2f, 40, 30);
                auto* image = new ImageControl(frame);
                image->setBounds(0, 0, 40, 30);
                image->setPicture(picture);
                frame->setDrawsDescendants(way == Way::Composed);
                shown = renderAt(scene, ratio);
            }
            const int top = way == Way::Background ? 0 : 6;
            const Line l = lineAt(shown, shown.width() / 2);
            EXPECT_EQ(l.first, qRound((top + 10) * ratio)) << what;
            EXPECT_EQ(l.last - l.first + 1, int(ratio)) << what << ": one unit thick";
            EXPECT_EQ(l.grey, 0) << what << ": no blur";
        }
    }
}

TEST(HiDpi, ASpriteComposedAtRatioTwoShowsWhatItsPiecesShowDrawnApart) {
    PicturePair pair;
    const QImage picture = PictureScale::file(pair.path, 2);
    QImage apart, composed;
    for (const bool compose : {false, true}) {
        QGraphicsScene scene(0, 0, 70, 100);
        auto* frame = new RectangleControl();
        scene.addItem(frame);
        frame->setBounds(7.4f, 3.3f, 50, 90);
        auto* body = new ImageControl(frame);
        body->setBounds(0, 0, 40, 30);
        body->setPicture(picture);
        auto* light = new ImageControl(frame);
        light->setBounds(0, 30, 40, 30);
        light->setPicture(picture);
        auto* caption = new LabelControl(light);
        caption->setBounds(2, 2, 36, 20);
        caption->setText(QStringLiteral("あ"));
        caption->setColor(Qt::magenta);
        caption->setFontSize(16);
        frame->setDrawsDescendants(compose);
        (compose ? composed : apart) = renderAt(scene, 2);
    }
    EXPECT_EQ(composed, apart);
}

TEST(HiDpi, ABreathingFireflyShowsAtEverySizeItsPiecesDrawnOntoASeeThroughPictureBlendedAsOne) {
    // The firefly's own pieces and pictures, as the game builds them. The composed one keeps
    // its picture from frame to frame and makes it again only when a piece's whole-pixel box
    // changes. What it must show: its pieces drawn one over the other onto a see-through
    // picture at its whole-pixel place, and that picture blended at the firefly's opacity.
    for (const qreal ratio : {1.0, 2.0}) {
        QGraphicsScene composedScene(0, 0, 120, 140), apartScene(0, 0, 120, 140);
        auto build = [ratio](QGraphicsScene& scene, bool compose) {
            auto* frame = new RectangleControl();
            scene.addItem(frame);
            auto* body = new ImageControl(frame);
            body->setPicture(PictureScale::embedded(QStringLiteral("firefly_body"), ratio));
            auto* light = new ImageControl(frame);
            light->setPicture(PictureScale::embedded(QStringLiteral("firefly_light"), ratio));
            auto* letter = new TextControl(light);
            letter->setText(QStringLiteral("ほ"));
            letter->setColor(QColor(0xFF, 0x14, 0x93));
            frame->setSize(50, 100);
            body->setBounds(0, 0, 50, 50);
            light->setBounds(0, 50, 50, 50);
            letter->setBounds(10, 5, 30, 40);
            letter->setProportional(true);
            QObject::connect(frame, &Control::resized, frame, [=] {
                body->setSize(frame->width(), frame->height() * 0.5f);
                light->setBounds(0, body->height(), body->width(), body->height());
            });
            frame->setDrawsDescendants(compose);
            return frame;
        };
        RectangleControl* composed = build(composedScene, true);
        RectangleControl* apart = build(apartScene, false);
        const QSize pixels = QSize(120, 140) * ratio;
        int steps = 0;
        // Out and back, in steps that fall between whole pixels, moving and fading as it flies.
        for (float t = 0; t <= 2; t += 0.013f, ++steps) {
            const float w = 50 - 25 * (t <= 1 ? t : 2 - t);
            const float x = 7.3f + 31 * t, y = 4.6f + 3 * t, opacity = 1 - 0.4f * t;
            composed->setSize(w, 2 * w);
            composed->setPosition(x, y);
            composed->setOpacityValue(opacity);
            apart->setSize(w, 2 * w);
            apart->setPosition(static_cast<float>(qRound(x * ratio) / ratio),
                               static_cast<float>(qRound(y * ratio) / ratio));
            QImage pieces(pixels, QImage::Format_ARGB32_Premultiplied);
            pieces.setDevicePixelRatio(ratio);
            pieces.fill(Qt::transparent);
            {
                QPainter p(&pieces);
                apartScene.render(&p, QRectF(0, 0, 120, 140), apartScene.sceneRect());
            }
            pieces.setDevicePixelRatio(1); // blended pixel for pixel
            QImage expected(pixels, QImage::Format_RGB32);
            expected.fill(Qt::black);
            {
                QPainter p(&expected);
                p.setOpacity(opacity);
                p.drawImage(QPoint(0, 0), pieces);
            }
            QImage shown = renderAt(composedScene, ratio);
            shown.setDevicePixelRatio(1);
            ASSERT_EQ(shown, expected) << "width " << w << " at ratio " << ratio;
        }
        EXPECT_GT(steps, 150);
    }
}

TEST(HiDpi, TextIsDrawnInDevicePixelsAndItsGlowReachesAsFarInUnits) {
    // How far the glow reaches beyond the text, in units, and how much of the text's edge is
    // partly covered: sharp text at twice the density has half as much edge for its area.
    struct Look {
        int glowReach = 0;
        double edgeShare = 0;
    };
    auto lookAt = [](qreal ratio, bool glowing) {
        QGraphicsScene scene(0, 0, 120, 80);
        auto* label = new LabelControl();
        scene.addItem(label);
        label->setBounds(10, 10, 100, 60);
        label->setText(QStringLiteral("あ"));
        label->setColor(Qt::white);
        label->setFontSize(40);
        label->setAlignment(Qt::AlignCenter);
        if (glowing) label->glow()->setGlowColor(Qt::blue);
        const QImage img = renderAt(scene, ratio);
        Look look;
        int full = 0, part = 0, lowest = img.height(), highest = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                if (c == qRgb(0, 0, 0)) continue;
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
                if (qRed(c) == 255) ++full;
                else if (qRed(c) > 0) ++part;
            }
        look.glowReach = qRound((highest - lowest + 1) / ratio);
        look.edgeShare = full ? double(part) / full : 1.0;
        return look;
    };
    const Look plain1 = lookAt(1, false), plain2 = lookAt(2, false);
    EXPECT_LT(plain2.edgeShare, plain1.edgeShare * 0.75)
        << "edge share " << plain1.edgeShare << " at 1, " << plain2.edgeShare << " at 2";
    const Look glow1 = lookAt(1, true), glow2 = lookAt(2, true);
    EXPECT_GT(glow1.glowReach, plain1.glowReach) << "the glow shows";
    EXPECT_NEAR(glow2.glowReach, glow1.glowReach, 2) << "the glow reaches as far at both ratios";
}

TEST(HiDpi, TheBackgroundKeepsOnlyItsScaledCopyAndAsksItsSourceAgainForAnotherDensity) {
    auto show = [](StageView& view, qreal ratio) { return viewShot(view, 40, 30, ratio); };
    QGraphicsScene scene(0, 0, 40, 30);
    {
        // A stage picture is smaller than the window it fills (four times as large at ratio 2):
        // once scaled, the view holds only the copy it shows.
        const QImage small = lined({32, 24}, 8, 1);
        StageView view(&scene);
        view.resize(40, 30);
        ASSERT_TRUE(view.setBackgroundSource([&](qreal) { return small; }));
        show(view, 1);
        EXPECT_TRUE(small.isDetached()) << "the view still holds the picture it was scaled from";
        EXPECT_EQ(view.backgroundPicture(), small);
        EXPECT_FALSE(view.setBackgroundSource([](qreal) { return QImage(); }));
        EXPECT_EQ(view.backgroundPicture(), small) << "a source with no picture changes nothing";
    }
    // Moved to a dense screen: the dense picture, not the ordinary one enlarged.
    QImage dense = lined({80, 60}, 20, 2);
    dense.setDevicePixelRatio(2);
    std::vector<qreal> asked;
    StageView view(&scene);
    view.resize(40, 30);
    ASSERT_TRUE(view.setBackgroundSource([&](qreal ratio) {
        asked.push_back(ratio);
        return ratio > 1.5 ? dense : lined({40, 30}, 10, 1);
    }));
    show(view, 1);
    const Line l = lineAt(show(view, 2), 40);
    EXPECT_EQ(asked.back(), 2.0);
    EXPECT_EQ(l.first, 20);
    EXPECT_EQ(l.last - l.first + 1, 2);
    EXPECT_EQ(l.grey, 0) << "the ordinary picture, enlarged";
}
