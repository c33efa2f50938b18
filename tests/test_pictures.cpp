// The window's own pictures as plain pixels, and the stage's background scaled on another thread.
#include "platform/embedded_picture.h"
#include "platform/stage_view.h"

#include <QDir>
#include <QGraphicsScene>
#include <QPainter>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QImage filled(QColor c, QSize size = {64, 48}) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

} // namespace

TEST(EmbeddedPicture, KeepsEveryPixelAndTheFormat) {
    QImage clear(7, 3, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < clear.height(); ++y)
        for (int x = 0; x < clear.width(); ++x)
            clear.setPixel(x, y, qPremultiply(qRgba(x * 30, y * 80, 200, x * 36)));
    const QImage straight = clear.convertToFormat(QImage::Format_ARGB32);
    for (const QImage& img : {clear, straight, filled(Qt::darkCyan, {5, 9})}) {
        const QByteArray bytes = EmbeddedPicture::encode(img);
        const QImage back =
            EmbeddedPicture::decode(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
        EXPECT_EQ(back.format(), img.format());
        EXPECT_EQ(back, img);
    }
}

TEST(EmbeddedPicture, RefusesWhatIsNotAWholePicture) {
    const QByteArray good = EmbeddedPicture::encode(filled(Qt::red, {4, 2}));
    auto decode = [](const QByteArray& b) {
        return EmbeddedPicture::decode(reinterpret_cast<const uchar*>(b.constData()), b.size());
    };
    auto with = [&](int at, quint32 value) {
        QByteArray b = good;
        qToLittleEndian<quint32>(value, b.data() + at);
        return b;
    };
    ASSERT_FALSE(decode(good).isNull());
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"header only", good.left(16)},
        {"a row short", good.chopped(16)},
        {"a byte long", good + 'x'},
        {"another magic", QByteArray("PNG!") + good.mid(4)},
        {"only the magic", good.left(4)},
        {"magic in lower case", QByteArray("hpx1") + good.mid(4)},
        {"zero width", with(4, 0)},
        {"zero height", with(8, 0)},
        {"width one past the bound", with(4, 8193)},
        {"width negative as an int", with(4, 0xFFFFFFFF)},
        {"huge height", with(8, 0x40000000)},
        {"width times height wraps", with(4, 0x40000001)},
        {"invalid format", with(12, QImage::Format_Invalid)},
        {"indexed format", with(12, QImage::Format_Indexed8)},
        {"3-byte format", with(12, QImage::Format_RGB888)},
        {"unknown format", with(12, 999)},
        {"format with the top bit set", with(12, 0x80000004)},
        {"2x2 with format 9988",
         QByteArray::fromBase64("SFBYMQIAAAACAAAABCcAAAAAAAAAAAAAAAAAAAAAAAA=")},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(decode(c.bytes).isNull()) << c.what;
    EXPECT_TRUE(EmbeddedPicture::decode(nullptr, 0).isNull());
    EXPECT_TRUE(EmbeddedPicture::load(QStringLiteral("no_such_picture")).isNull());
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
