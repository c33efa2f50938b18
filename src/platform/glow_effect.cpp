#include "platform/glow_effect.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

void GlowEffect::setGlowColor(QColor c) {
    if (c == m_look.color) return;
    m_look.color = c;
    if (m_changed) m_changed();
}

void GlowEffect::setSoftness(float s) {
    m_look.softness = s;
    if (m_changed) m_changed();
}

void GlowEffect::setOpacity(float o) {
    m_look.opacity = o;
    if (m_changed) m_changed();
}

void GlowEffect::setEnabled(bool on) {
    m_look.enabled = on;
    if (m_changed) m_changed();
}

void GlowEffect::setLook(const Look& look) {
    m_look = look;
    if (m_changed) m_changed();
}

int GlowEffect::Look::margin() const {
    if (!enabled) return 0;
    return std::max(
        {2, static_cast<int>(std::lround(softness * 10)), static_cast<int>(std::ceil(outlineWidth)) + 1});
}

namespace {

// One horizontal and one vertical running-sum pass over an alpha plane. The vertical pass walks
// row by row with one running sum per column, so that it reads memory in order.
// `tmp` and `sums` are scratch space of the plane's and of a row's size, kept across the passes:
// fresh buffers for every pass cost more in page faults than the blur itself.
void boxBlur(std::vector<float>& a, std::vector<float>& tmp, std::vector<float>& sums, int w, int h, int r) {
    const float norm = 1.0f / static_cast<float>(2 * r + 1);
    for (int y = 0; y < h; ++y) {
        const float* row = &a[static_cast<size_t>(y) * w];
        float* out = &tmp[static_cast<size_t>(y) * w];
        float sum = 0;
        for (int x = -r; x <= r; ++x)
            sum += row[std::clamp(x, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            out[x] = sum * norm;
            sum += row[std::min(x + r + 1, w - 1)] - row[std::max(x - r, 0)];
        }
    }
    std::fill(sums.begin(), sums.end(), 0.0f);
    for (int y = -r; y <= r; ++y) {
        const float* row = &tmp[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w];
        for (int x = 0; x < w; ++x)
            sums[x] += row[x];
    }
    float* __restrict column = sums.data();
    for (int y = 0; y < h; ++y) {
        float* __restrict out = &a[static_cast<size_t>(y) * w];
        const float* enter = &tmp[static_cast<size_t>(std::min(y + r + 1, h - 1)) * w];
        const float* leave = &tmp[static_cast<size_t>(std::max(y - r, 0)) * w];
        for (int x = 0; x < w; ++x) {
            out[x] = column[x] * norm;
            column[x] += enter[x] - leave[x];
        }
    }
}

// How much of a ring `radius` pixels wide around the drawing covers each pixel: the drawing's
// alpha, spread over a disc whose edge is softened by one pixel.
std::vector<float> ring(const std::vector<float>& alpha, int w, int h, float radius) {
    struct Offset {
        int dx, dy;
        float weight;
    };
    std::vector<Offset> disc;
    const int reach = static_cast<int>(std::ceil(radius));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const float weight = std::clamp(radius + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
            if (weight > 0) disc.push_back({dx, dy, weight});
        }
    std::vector<float> out(alpha.size(), 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float a = alpha[static_cast<size_t>(y) * w + x];
            if (a == 0) continue; // spread from the drawing outwards: most pixels are empty
            for (const Offset& o : disc) {
                const int tx = x + o.dx, ty = y + o.dy;
                if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                float& t = out[static_cast<size_t>(ty) * w + tx];
                t = std::max(t, a * o.weight);
            }
        }
    return out;
}

} // namespace

QImage GlowEffect::Look::apply(const QImage& source) const {
    if (!enabled || source.isNull()) return source;
    const QImage src = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = src.width(), h = src.height();
    std::vector<float> alpha(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[y * w + x] = qAlpha(line[x]) / 255.0f;
    }
    const qreal ratio = source.devicePixelRatio();
    const std::vector<float> edge =
        outlineWidth > 0 ? ring(alpha, w, h, static_cast<float>(outlineWidth * ratio)) : std::vector<float>();
    const int r = std::max(1, qRound(std::max(1, margin() / 2) * ratio));
    std::vector<float> tmp(alpha.size()), sums(static_cast<size_t>(w));
    for (int pass = 0; pass < 3; ++pass)
        boxBlur(alpha, tmp, sums, w, h, r);

    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    const float strength = opacity * 2.2f; // a glow reads as a halo, not a faint shadow
    const float colourAlpha = color.alphaF();
    const float outlineAlpha = outline.alphaF();
    const int red = color.red(), green = color.green(), blue = color.blue();
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float a = std::min(1.0f, alpha[y * w + x] * strength) * colourAlpha;
            if (!edge.empty() && edge[y * w + x] > 0) {
                // The ring over the glow, in premultiplied terms.
                const float e = edge[y * w + x] * outlineAlpha, g = a * (1 - e);
                const auto channel = [&](int dark, int glow) {
                    return static_cast<int>(dark * e + glow * g + 0.5f);
                };
                line[x] = qRgba(channel(outline.red(), red), channel(outline.green(), green),
                                channel(outline.blue(), blue), static_cast<int>((e + g) * 255 + 0.5f));
                continue;
            }
            const int ai = static_cast<int>(a * 255 + 0.5f);
            line[x] = qRgba(red * ai / 255, green * ai / 255, blue * ai / 255, ai);
        }
    }
    {
        QPainter p(&out);
        p.drawImage(QRectF(src.rect()), src, QRectF(src.rect()));
    }
    out.setDevicePixelRatio(ratio);
    return out;
}
