// Pictures the stage prepares: the glow behind a label or the title, the picture a firefly's
// frame composes from its body, light and letter, and one frame of the 24-letter flight.
#include "platform/glow_effect.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// A line of text drawn as a label draws it, with the glow's margin around it.
QImage labelPicture(int w, int h, int margin) {
    QImage img(w + 2 * margin, h + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(h * 2 / 3);
    p.setFont(f);
    p.drawText(QRect(margin, margin, w, h), Qt::AlignCenter, QStringLiteral("SCORE:0000"));
    return img;
}

void BM_Glow(benchmark::State& state) {
    GlowEffect glow([] {});
    const QImage source =
        labelPicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), glow.margin());
    for (auto _ : state)
        benchmark::DoNotOptimize(glow.apply(source));
}
// A counter label, the time label across the window, the title banner.
BENCHMARK(BM_Glow)->Args({139, 31})->Args({755, 39})->Args({665, 153})->Unit(benchmark::kMicrosecond);

// The counters' glow with its dark edge, at display scales 1 and 2: drawn again whenever a
// counter or the time changes.
void BM_LegibleGlow(benchmark::State& state) {
    const GlowEffect::Look look = GlowEffect::legibleLook();
    const int ratio = static_cast<int>(state.range(2));
    QImage source = labelPicture(static_cast<int>(state.range(0)) * ratio,
                                 static_cast<int>(state.range(1)) * ratio, look.margin() * ratio);
    source.setDevicePixelRatio(ratio);
    for (auto _ : state)
        benchmark::DoNotOptimize(look.apply(source));
}
BENCHMARK(BM_LegibleGlow)
    ->Args({139, 31, 1})
    ->Args({139, 31, 2})
    ->Args({755, 39, 1})
    ->Args({755, 39, 2})
    ->Unit(benchmark::kMicrosecond);

} // namespace
