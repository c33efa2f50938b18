#pragma once
// The drawing and synthesis routines of the asset generator, one group per source file.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QPainter;

// Our own small generator (SplitMix64): the same seed gives the same pictures and sounds on
// every machine and with every standard library, which std::uniform_*_distribution does not.
class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : m_state(seed) {}
    uint64_t next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    uint64_t m_state;
};

// Every picture the window shows is drawn at a scale: 1 for ordinary screens, 2 for screens of
// twice the density. A picture at scale 2 has twice the pixels each way and that device pixel
// ratio; it is drawn from the same shapes, not enlarged.

// scenery.cpp: the riverside at its three moods.
enum class Mood { Dusk, Evening, Night };
QImage riverside(Mood mood, int scale = 1);

// firefly_art.cpp
void paintFirefly(QPainter& p, const QRectF& box);
QImage fireflyBody(int scale = 1);
QImage fireflyLight(int scale = 1);
QImage appIcon();

// lettering.cpp
QImage titleLettering(int scale = 1);
QImage creditLine(int scale = 1);
enum class ButtonHue { Green, Amber, Blue, Violet, Teal, Slate };
QImage buttonFace(const QString& text, ButtonHue hue, int scale = 1);
// 144 x 30, for the small buttons of the stage's bottom-left corner.
QImage slimButtonFace(const QString& text, ButtonHue hue, int scale = 1);
enum class BannerStyle { Gold, Streak, Record, Clear, Wrong, Over, Bonus };
QImage banner(const QString& text, BannerStyle style, int scale = 1);

// synth.cpp: every sound as mono samples in [-1, 1] at 44.1 kHz, finished (faded, centred, levelled).
constexpr int SampleRate = 44100;
enum class Effect { Click, Seikai, RenzokuSeikai, StageClear, GameClear, Fuseikai, GameOver, Bonus };
std::vector<double> synthesise(Effect effect);
QByteArray wavFile(const std::vector<double>& samples);

// question_template.cpp: the lines of the player's question file template.
QStringList questionTemplateLines();
