// The eight sound effects: additive synthesis of bell, marimba, celesta and brass voices, a small
// room reverb, then a finishing pass that centres, fades and levels every sound.
#include "art.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double Pi = 3.14159265358979323846;

double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

struct Partial {
    double ratio;
    double amp;
    double decay; // seconds to fall to 1/e
};

// A struck voice rings and dies away on its own; a blown one holds until released.
struct Voice {
    std::vector<Partial> partials;
    double attack;
    bool sustained;
    double vibratoDepth; // fraction of the frequency
};

const Voice& bell() {
    static const Voice v{
        {{1, 1.0, 0.9}, {2.0, 0.45, 0.55}, {2.76, 0.32, 0.35}, {5.40, 0.14, 0.16}, {8.93, 0.06, 0.08}},
        0.002,
        false,
        0};
    return v;
}
const Voice& marimba() {
    static const Voice v{{{1, 1.0, 0.42}, {3.93, 0.32, 0.09}, {9.2, 0.08, 0.03}}, 0.0015, false, 0};
    return v;
}
const Voice& celesta() {
    static const Voice v{
        {{1, 1.0, 0.5}, {2.0, 0.28, 0.25}, {3.0, 0.1, 0.12}, {4.1, 0.06, 0.06}}, 0.001, false, 0};
    return v;
}
const Voice& brass() {
    static const Voice v{{{1, 1.0, 3.0},
                          {2, 0.75, 2.5},
                          {3, 0.55, 2.0},
                          {4, 0.38, 1.6},
                          {5, 0.25, 1.3},
                          {6, 0.15, 1.0},
                          {7, 0.09, 0.8},
                          {8, 0.05, 0.7}},
                         0.025,
                         true,
                         0.004};
    return v;
}
const Voice& horn() {
    // Darker than the brass: fewer, weaker upper partials.
    static const Voice v{
        {{1, 1.0, 4.0}, {2, 0.5, 3.0}, {3, 0.22, 2.0}, {4, 0.1, 1.5}, {5, 0.04, 1.0}}, 0.04, true, 0.006};
    return v;
}
const Voice& buzz() {
    // Odd partials like a soft square wave, rolled off so it hums rather than rasps.
    static const Voice v{
        {{1, 1.0, 5}, {3, 0.30, 5}, {5, 0.14, 5}, {7, 0.07, 5}, {9, 0.035, 5}}, 0.018, true, 0};
    return v;
}

class Track {
public:
    explicit Track(double seconds) : m_s(size_t(seconds * SampleRate), 0.0) {}

    // `glide` semitones are slid over the note's length (negative falls).
    void note(const Voice& v, double start, double midi, double length, double velocity, double glide = 0) {
        const double f0 = midiHz(midi);
        const size_t from = size_t(start * SampleRate);
        const double release = v.sustained ? 0.09 : 0.0;
        const double total = v.sustained ? length + release : length;
        const size_t n = std::min(m_s.size() - std::min(from, m_s.size()), size_t(total * SampleRate));
        std::vector<double> phase(v.partials.size(), 0.0);
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / SampleRate;
            double env = std::min(1.0, t / v.attack);
            if (v.sustained && t > length) env *= std::max(0.0, 1 - (t - length) / release);
            // Struck voices stop gently at the end of their slot instead of being cut.
            if (!v.sustained && t > length - 0.03) env *= std::max(0.0, (length - t) / 0.03);
            const double vib =
                v.vibratoDepth * std::min(1.0, std::max(0.0, t - 0.12) / 0.2) * std::sin(2 * Pi * 5.5 * t);
            const double f = f0 * std::pow(2.0, glide * std::min(1.0, t / length) / 12.0) * (1 + vib);
            double sum = 0;
            for (size_t k = 0; k < v.partials.size(); ++k) {
                const Partial& p = v.partials[k];
                const double fk = f * p.ratio;
                if (fk >= SampleRate / 2.0 * 0.9) continue;
                phase[k] += 2 * Pi * fk / SampleRate;
                // Upper partials of a held note swell in slightly after the fundamental: a brassy bloom.
                const double bloom = v.sustained ? std::min(1.0, t / (v.attack * (1 + 0.5 * k))) : 1.0;
                sum += p.amp * bloom * std::exp(-t / p.decay) * std::sin(phase[k]);
            }
            m_s[from + i] += velocity * env * sum;
        }
    }

    void noiseBurst(double start, double length, double velocity, SeededRandom& rng) {
        const size_t from = size_t(start * SampleRate);
        const size_t n = size_t(length * SampleRate);
        double lp = 0;
        for (size_t i = 0; i < n && from + i < m_s.size(); ++i) {
            const double t = double(i) / SampleRate;
            lp += 0.35 * (rng.range(-1, 1) - lp);
            m_s[from + i] += velocity * lp * std::exp(-t / (length * 0.25));
        }
    }

    // A few combs and all-passes: just enough room that the notes don't sound dry and synthetic.
    void reverb(double wet, double roomSeconds) {
        const int combMs[] = {297, 371, 411, 437};
        std::vector<double> out(m_s.size(), 0.0);
        for (int ms : combMs) {
            const size_t d = size_t(ms * SampleRate / 10000);
            const double g = std::pow(10.0, -3.0 * (double(d) / SampleRate) / roomSeconds);
            std::vector<double> buf(m_s.size(), 0.0);
            double damp = 0;
            for (size_t i = 0; i < m_s.size(); ++i) {
                const double fb = i >= d ? buf[i - d] : 0;
                damp += 0.4 * (fb - damp);
                buf[i] = m_s[i] + g * damp;
                out[i] += buf[i] * 0.25;
            }
        }
        for (const auto& [ms, g] : {std::pair{50, 0.7}, std::pair{17, 0.7}}) {
            const size_t d = size_t(ms * SampleRate / 10000);
            std::vector<double> y(out.size(), 0.0);
            for (size_t i = 0; i < out.size(); ++i) {
                const double xd = i >= d ? out[i - d] : 0, yd = i >= d ? y[i - d] : 0;
                y[i] = -g * out[i] + xd + g * yd;
            }
            out.swap(y);
        }
        for (size_t i = 0; i < m_s.size(); ++i)
            m_s[i] = m_s[i] * (1 - wet * 0.5) + out[i] * wet;
    }

    std::vector<double>& samples() { return m_s; }

private:
    std::vector<double> m_s;
};

// Centres, fades both ends and sets the peak; after this every sound starts and ends in silence.
std::vector<double> finish(std::vector<double> s, double peakDb, double fadeInSeconds,
                           double fadeOutSeconds) {
    // One-pole high-pass: takes away any slow drift the low voices or the reverb left.
    double prevIn = 0, prevOut = 0;
    for (double& x : s) {
        const double y = x - prevIn + 0.9995 * prevOut;
        prevIn = x;
        prevOut = y;
        x = y;
    }
    const double mean = std::accumulate(s.begin(), s.end(), 0.0) / double(s.size());
    for (double& x : s)
        x -= mean;
    const size_t in = size_t(fadeInSeconds * SampleRate), out = size_t(fadeOutSeconds * SampleRate);
    for (size_t i = 0; i < in && i < s.size(); ++i)
        s[i] *= 0.5 - 0.5 * std::cos(Pi * double(i) / double(in));
    for (size_t i = 0; i < out && i < s.size(); ++i)
        s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(Pi * double(i) / double(out));
    double peak = 0;
    for (double x : s)
        peak = std::max(peak, std::abs(x));
    const double gain = peak > 0 ? std::pow(10.0, peakDb / 20) / peak : 0;
    for (double& x : s)
        x *= gain;
    return s;
}

std::vector<double> click() {
    // A soft wooden tick: a damped high marimba bar and a breath of noise.
    Track t(0.06);
    SeededRandom rng(0xC11Cull);
    const Voice tick{{{1, 1.0, 0.010}, {2.03, 0.3, 0.006}, {3.9, 0.12, 0.004}}, 0.0008, false, 0};
    t.note(tick, 0.001, 86, 0.058, 1.0);
    t.noiseBurst(0.001, 0.012, 0.25, rng);
    return finish(t.samples(), -7, 0.0008, 0.012);
}

std::vector<double> seikai() {
    // "Ping-pong": a bright rising third on bells.
    Track t(0.95);
    t.note(bell(), 0.00, 84, 0.95, 0.8);
    t.note(bell(), 0.13, 88, 0.82, 1.0);
    t.note(celesta(), 0.13, 100, 0.6, 0.18);
    t.reverb(0.3, 0.9);
    return finish(t.samples(), -1.5, 0.002, 0.15);
}

std::vector<double> renzokuSeikai() {
    // A quick climb up the major chord, landing on a ringing high chord.
    Track t(1.4);
    const double notes[] = {72, 76, 79, 84, 88, 91};
    for (int i = 0; i < 6; ++i) {
        t.note(marimba(), i * 0.065, notes[i], 1.3 - i * 0.065, 0.7 + i * 0.04);
        t.note(bell(), i * 0.065, notes[i] + 12, 1.3 - i * 0.065, 0.12);
    }
    t.note(bell(), 0.42, 96, 0.95, 0.55);
    t.note(bell(), 0.42, 91, 0.95, 0.4);
    t.note(bell(), 0.42, 88, 0.95, 0.4);
    t.reverb(0.32, 1.0);
    return finish(t.samples(), -1.5, 0.002, 0.2);
}

std::vector<double> stageClear() {
    // Three quick brass calls and a held major chord, with bells rising over it.
    Track t(2.4);
    for (int i = 0; i < 3; ++i) {
        t.note(brass(), 0.02 + i * 0.14, 67, 0.10, 0.55);
        t.note(brass(), 0.02 + i * 0.14, 64, 0.10, 0.35);
    }
    const double chordAt = 0.46;
    t.note(brass(), chordAt, 72, 1.2, 0.6);
    t.note(brass(), chordAt, 67, 1.2, 0.42);
    t.note(brass(), chordAt, 64, 1.2, 0.42);
    t.note(horn(), chordAt, 48, 1.2, 0.5);
    const double arp[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i)
        t.note(bell(), chordAt + 0.06 * i, arp[i], 1.7 - 0.06 * i, 0.22);
    t.reverb(0.3, 1.2);
    return finish(t.samples(), -1.5, 0.003, 0.35);
}

std::vector<double> gameClear() {
    // A longer fanfare: a rising call, an answer that climbs to the tonic, then a full held chord.
    Track t(3.9);
    struct N {
        double at, midi, len;
    };
    const N call[] = {{0.00, 67, 0.11}, {0.13, 72, 0.11}, {0.26, 76, 0.11},
                      {0.39, 79, 0.34}, {0.78, 76, 0.11}, {0.91, 79, 0.45}};
    for (const N& n : call) {
        t.note(brass(), n.at + 0.02, n.midi, n.len, 0.55);
        t.note(brass(), n.at + 0.02, n.midi - 5, n.len, 0.3);
    }
    const N answer[] = {{1.42, 77, 0.11}, {1.55, 79, 0.11}, {1.68, 81, 0.11}, {1.81, 83, 0.11}};
    for (const N& n : answer)
        t.note(brass(), n.at, n.midi, n.len, 0.5);
    const double at = 1.96;
    for (double m : {84.0, 79.0, 76.0, 72.0})
        t.note(brass(), at, m, 1.35, m == 84 ? 0.55 : 0.38);
    t.note(horn(), at, 48, 1.35, 0.55);
    t.note(horn(), at, 60, 1.35, 0.3);
    for (int i = 0; i < 6; ++i)
        t.note(bell(), at + 0.07 * i, 84 + (i % 3) * 4 + (i / 3) * 12, 1.8 - 0.07 * i, 0.2);
    t.reverb(0.3, 1.4);
    return finish(t.samples(), -1.5, 0.003, 0.45);
}

std::vector<double> fuseikai() {
    // "Boo-boo": two low, soft hums, the second lower and longer, each sliding down a little.
    Track t(0.8);
    t.note(buzz(), 0.005, 52, 0.12, 0.9, -0.4);
    t.note(buzz(), 0.005, 52.2, 0.12, 0.5, -0.4);
    t.note(buzz(), 0.26, 48, 0.38, 1.0, -1.0);
    t.note(buzz(), 0.26, 48.15, 0.38, 0.55, -1.0);
    t.reverb(0.15, 0.5);
    return finish(t.samples(), -6, 0.004, 0.1);
}

std::vector<double> gameOver() {
    // A falling chromatic phrase on a dark horn over marimba, ending on a sagging low note.
    Track t(2.9);
    const double fall[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        t.note(horn(), 0.02 + i * 0.34, fall[i], 0.28, 0.7);
        t.note(marimba(), 0.02 + i * 0.34, fall[i] - 12, 0.6, 0.35);
    }
    t.note(horn(), 1.04, 64, 1.4, 0.75, -1.2);
    t.note(horn(), 1.04, 55, 1.4, 0.4, -1.2);
    t.note(marimba(), 1.04, 40, 1.5, 0.4);
    t.reverb(0.28, 1.2);
    return finish(t.samples(), -3, 0.003, 0.35);
}

std::vector<double> bonus() {
    // A sparkle: celesta notes scattered up a pentatonic scale over a soft ringing chord.
    Track t(1.4);
    SeededRandom rng(0xB0B05ull);
    const double scale[] = {84, 86, 88, 91, 93, 96, 98, 100, 103, 105};
    for (int i = 0; i < 16; ++i) {
        const int step = std::min(9, i * 10 / 16 + int(rng.unit() * 3) - 1);
        t.note(celesta(), 0.01 + i * 0.042 + rng.range(0, 0.012), scale[std::max(0, step)], 0.7,
               0.5 - i * 0.015);
    }
    t.note(bell(), 0.0, 79, 1.35, 0.3);
    t.note(bell(), 0.0, 86, 1.35, 0.22);
    t.reverb(0.38, 1.1);
    return finish(t.samples(), -1.5, 0.002, 0.25);
}

void putLe(QByteArray& b, uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k)
        b.append(char((v >> (8 * k)) & 0xff));
}

} // namespace

std::vector<double> synthesise(Effect effect) {
    switch (effect) {
    case Effect::Click:
        return click();
    case Effect::Seikai:
        return seikai();
    case Effect::RenzokuSeikai:
        return renzokuSeikai();
    case Effect::StageClear:
        return stageClear();
    case Effect::GameClear:
        return gameClear();
    case Effect::Fuseikai:
        return fuseikai();
    case Effect::GameOver:
        return gameOver();
    case Effect::Bonus:
        return bonus();
    }
    return {};
}

QByteArray wavFile(const std::vector<double>& samples) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    QByteArray b;
    b.append("RIFF");
    putLe(b, 36 + dataBytes, 4);
    b.append("WAVEfmt ");
    putLe(b, 16, 4);
    putLe(b, 1, 2); // PCM
    putLe(b, 1, 2); // mono
    putLe(b, SampleRate, 4);
    putLe(b, SampleRate * 2, 4);
    putLe(b, 2, 2);
    putLe(b, 16, 2);
    b.append("data");
    putLe(b, dataBytes, 4);
    for (double x : samples) {
        const long v = std::lround(std::clamp(x, -1.0, 1.0) * 32767);
        putLe(b, uint32_t(uint16_t(int16_t(v))), 2);
    }
    return b;
}
