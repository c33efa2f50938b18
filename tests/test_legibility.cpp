// The counters, the time and the typed romaji stand out from every stage picture behind them,
// at both display scales, and the wrong-answer counter stays readable through its blink.
#include "app/form1.h"
#include "game_fixture.h"
#include "input/keyboard_play.h"
#include "input/pending_romaji.h"
#include "platform/embedded_picture.h"
#include "platform/float_animation.h"
#include "platform/label_control.h"
#include "platform/picture_scale.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

double channel(int c) {
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double luminance(QRgb c) {
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The stage picture as the view shows it: stretched over the whole window at the device's density.
QImage stage(const QString& name, qreal ratio) {
    const QImage picture = name.isEmpty()
                               ? PictureScale::embedded(QStringLiteral("background"), ratio)
                               : PictureScale::file(QStringLiteral(HIRARI_BUILD_DIR "/Data/") + name, ratio);
    const QSize size(qRound(TForm1::ClientWidth * ratio), qRound(TForm1::ClientHeight * ratio));
    QImage img = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(ratio);
    return img;
}

// The label painted where it sits, with the opacity it shows with.
void paintLabel(QImage& onto, LabelControl* label) {
    QPainter p(&onto);
    p.setTransform(label->sceneTransform());
    p.setOpacity(label->effectiveOpacity());
    label->paint(&p, nullptr, nullptr);
}

// The measure. The letters' own pixels are those the text alone, with no glow, covers at least
// nine tenths; the ring around them is every pixel within two units of a letter pixel that the
// text alone does not touch at all: what the eye sees right at a letter's edge. Each letter pixel
// as shown is compared with the darkest and with the brightest pixel of its ring, and the label
// scores the worst of these ratios. A glow that fades out further away does not count: the
// letters must stand out from what is right next to them.
double worstContrast(LabelControl* label, const QImage& background) {
    const qreal ratio = background.devicePixelRatio();
    QImage shown = background.copy();
    shown.setDevicePixelRatio(ratio);
    paintLabel(shown, label);

    const GlowEffect::Look look = label->glow()->look();
    GlowEffect::Look bare = look;
    bare.enabled = false;
    const float opacity = label->opacityValue();
    label->glow()->setLook(bare);
    label->setOpacityValue(1);
    QImage text(background.size(), QImage::Format_ARGB32_Premultiplied);
    text.setDevicePixelRatio(ratio);
    text.fill(Qt::transparent);
    paintLabel(text, label);
    label->glow()->setLook(look);
    label->setOpacityValue(opacity);

    const int reach = qRound(2 * ratio);
    const int w = text.width(), h = text.height();
    double worst = 1e9;
    int letterPixels = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (qAlpha(text.pixel(x, y)) < 230) continue;
            ++letterPixels;
            const QRgb own = shown.pixel(x, y);
            double darkest = 2, brightest = -1;
            QRgb dark = own, bright = own;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int tx = x + dx, ty = y + dy;
                    if (tx < 0 || ty < 0 || tx >= w || ty >= h || dx * dx + dy * dy > reach * reach) continue;
                    if (qAlpha(text.pixel(tx, ty)) != 0) continue;
                    const QRgb c = shown.pixel(tx, ty);
                    const double l = luminance(c);
                    if (l < darkest) darkest = l, dark = c;
                    if (l > brightest) brightest = l, bright = c;
                }
            if (brightest < 0) continue; // deep inside a thick stroke
            worst = std::min({worst, contrast(own, dark), contrast(own, bright)});
        }
    EXPECT_GT(letterPixels, 20) << label->text().toStdString() << ": no letters drawn";
    return worst;
}

struct Shown {
    const char* name;
    LabelControl* label;
};

std::vector<Shown> counters(TForm1& form) {
    return {{"正解", form.LblSeikaiCount},     {"連続正解", form.LblRenzokuSeikaiCount},
            {"不正解", form.LblFuseikaiCount}, {"HINT", form.LblHintCount},
            {"SCORE", form.LblScore},          {"HIGHSCORE", form.LblHighScore},
            {"時間", form.LblTimeCount},       {"ローマ字", form.Keyboard->pendingText()->label()}};
}

// Text of 24 px and more counts as large, and needs less.
double needed(const LabelControl* label) {
    return label->fontSize() >= 24 ? 3.0 : 4.5;
}

const char* const Pictures[] = {"", "Haikei0.jpg", "Haikei1.jpg", "Haikei2.jpg"};

} // namespace

TEST(Legibility, EveryCounterStandsOutFromEveryStagePictureAtBothScales) {
    GameFixture g;
    g.pose(1, QStringLiteral("あいうえお"), QStringLiteral("あいうえお"));
    g.form->Play->SetMondai();
    g.form->Keyboard->pendingText()->setText(QStringLiteral("kyo"));
    for (qreal ratio : {1.0, 2.0})
        for (const char* picture : Pictures) {
            const QImage background = stage(QString::fromLatin1(picture), ratio);
            ASSERT_FALSE(background.isNull()) << picture;
            for (const Shown& c : counters(*g.form)) {
                const double worst = worstContrast(c.label, background);
                EXPECT_GE(worst, needed(c.label))
                    << c.name << " scores " << worst << " over "
                    << (*picture ? picture : "the start's picture") << " at scale " << ratio;
            }
        }
}

// Through its blink the counter is seen at every opacity the animation gives it; large or not,
// it must keep 3 : 1 at the faintest of them, and blink no more than three times a second.
TEST(Legibility, TheWrongAnswerCounterStaysReadableThroughItsBlink) {
    GameFixture g;
    FloatAnimation* blink = g.form->FloatAniFuseikaiCount;
    const float faintest = std::min(blink->startValue(), blink->stopValue());
    const float period = blink->duration() * (blink->autoReverse() ? 2 : 1);
    EXPECT_GE(period, 1.0f / 3) << "flashes more than three times a second";
    LabelControl* label = g.form->LblFuseikaiCount;
    label->setOpacityValue(faintest);
    for (qreal ratio : {1.0, 2.0})
        for (const char* picture : Pictures) {
            const double worst = worstContrast(label, stage(QString::fromLatin1(picture), ratio));
            EXPECT_GE(worst, 3.0) << "scores " << worst << " at opacity " << faintest << " over "
                                  << (*picture ? picture : "the start's picture") << " at scale " << ratio;
        }
}
