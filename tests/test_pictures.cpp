// Pictures decoded ahead of time, and the stage's background scaled on another thread.
#include "platform/picture_preloader.h"
#include "platform/stage_view.h"

#include <QDir>
#include <QGraphicsScene>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QImage filled(QColor c, QSize size = {64, 48}) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

} // namespace

TEST(PicturePreloader, HandsOutEachPictureOfTheFolderOnceThenLoadsItAnew) {
    QTemporaryDir dir;
    ASSERT_TRUE(filled(Qt::red).save(dir.filePath(QStringLiteral("a.png"))));
    ASSERT_TRUE(filled(Qt::blue, {30, 20}).save(dir.filePath(QStringLiteral("b.png"))));
    PicturePreloader::start(dir.path());

    const QString a = dir.path() + QStringLiteral("/a.png"), b = dir.path() + QStringLiteral("/b.png");
    EXPECT_EQ(PicturePreloader::take(b).convertToFormat(QImage::Format_RGB32), filled(Qt::blue, {30, 20}));
    // Changed on disk after the decoding: the first answer is the preloaded picture...
    ASSERT_TRUE(filled(Qt::green).save(a));
    EXPECT_EQ(PicturePreloader::take(a).convertToFormat(QImage::Format_RGB32), filled(Qt::red));
    // ...and every later one is read from the file as it is now.
    EXPECT_EQ(PicturePreloader::take(a).convertToFormat(QImage::Format_RGB32), filled(Qt::green));
    EXPECT_TRUE(PicturePreloader::take(dir.path() + QStringLiteral("/missing.png")).isNull());
}

TEST(StageView, ShowsEachBackgroundStretchedOverTheSceneAsSoonAsItIsSet) {
    QGraphicsScene scene(0, 0, 755, 600);
    StageView view(&scene);
    view.resize(755, 600);
    for (QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        view.setBackgroundPicture(filled(c, {640, 480}));
        EXPECT_EQ(view.backgroundPicture(), filled(c, {640, 480}));
        QImage shown(755, 600, QImage::Format_RGB32);
        shown.fill(Qt::black);
        QPainter p(&shown);
        view.render(&p, QRectF(shown.rect()), QRect(0, 0, 755, 600));
        p.end();
        EXPECT_EQ(shown.pixelColor(0, 0), c);
        EXPECT_EQ(shown.pixelColor(754, 599), c) << "stretched over the whole scene";
    }
}
