// The fireflies' share of a frame in stage 2: 24 of them breathing, pulsing and flying, advanced
// by one tick of the animation clock, and that tick followed by painting the scene at a device
// pixel ratio of 1 or 2.
#include "platform/animation_clock.h"
#include "platform/float_animation.h"
#include "platform/random_source.h"
#include "platform/shape_controls.h"
#include "platform/text_control.h"
#include "sprites/hotaru.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

class SteppingRandom : public RandomSource {
public:
    void seed(uint32_t value) override { m_next = value; }
    int Random(int n) override { return n <= 0 ? 0 : static_cast<int>((m_next = m_next * 1103515245u + 12345u) >> 8) % n; }

private:
    uint32_t m_next = 1;
};

QImage roundPicture(QColor colour) {
    QImage img(50, 50, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawEllipse(2, 2, 46, 46);
    return img;
}

struct Stage {
    static constexpr int Letters = 24;
    QGraphicsScene scene{0, 0, 800, 600};
    AnimationClock clock;
    SteppingRandom random;
    QObject owner;
    HotaruPool pool;
    HotaruLayout layout{800, 600, 525};

    Stage() {
        scene.setItemIndexMethod(QGraphicsScene::NoIndex);
        pool.create(scene, clock, roundPicture(QColor(40, 60, 20)), roundPicture(QColor(255, 255, 160)), &owner);
        const QString reading = QStringLiteral("それでもちきゅうはまわっているそれでもちきゅうは");
        for (int i = 0; i < Letters; ++i) {
            Hotaru& h = pool[i];
            h.TextMoji->setText(reading.mid(i, 1));
            h.RectHotaru->setVisible(true);
            h.startBreathing();
            h.FloatAniLight->start();
            h.startWandering(layout, random);
            // Leg after leg, as the window chains them.
            QObject::connect(h.FloatAniX, &FloatAnimation::finished, &owner,
                             [this, &h] { h.nextLeg(Hotaru::Axis::X, layout, random); });
            QObject::connect(h.FloatAniY, &FloatAnimation::finished, &owner,
                             [this, &h] { h.nextLeg(Hotaru::Axis::Y, layout, random); });
        }
        // Past the pulses' delay, with every firefly part way through its breath.
        for (int i = 0; i < 90; ++i)
            clock.advance(1.0 / 60);
    }
};

void BM_FirefliesTick(benchmark::State& state) {
    Stage stage;
    for (auto _ : state)
        stage.clock.advance(1.0 / 60);
}
BENCHMARK(BM_FirefliesTick)->Unit(benchmark::kMicrosecond);

void BM_FirefliesTickAndPaint(benchmark::State& state) {
    Stage stage;
    const int ratio = static_cast<int>(state.range(0));
    QImage screen(800 * ratio, 600 * ratio, QImage::Format_ARGB32_Premultiplied);
    screen.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        stage.clock.advance(1.0 / 60);
        screen.fill(Qt::black);
        QPainter p(&screen);
        stage.scene.render(&p, QRectF(0, 0, 800, 600), QRectF(0, 0, 800, 600));
    }
}
BENCHMARK(BM_FirefliesTickAndPaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
