#include "save/data_rec.h"

#include "platform/whole_file.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

namespace {

namespace Offset {
constexpr int MondaiNo = 0;
constexpr int ShutudaiSumi = 4; // question k at 3 + k
constexpr int ShutudaiCount = 176;
// The flags of the built-in questions fill the gap up to the count: the layout fixes their number.
static_assert(ShutudaiSumi + BuiltinProverbCount <= ShutudaiCount && ShutudaiSumi + BuiltinProverbCount + 4 > ShutudaiCount);
constexpr int ShutudaiMojiCount = 180;
constexpr int HotaruX = 184;
constexpr int HotaruY = 584;
constexpr int HotaruNoOnKaitoran = 984;
constexpr int IsHotaruOnKaitoran = 1144;
constexpr int HotaruOldPosX = 1184;
constexpr int HotaruOldPosY = 1584;
constexpr int SeikaiCount = 1984;
constexpr int RenzokuSeikaiCount = 1988;
constexpr int FuseikaiCount = 1992;
constexpr int TimeCount = 1996;
constexpr int KaitoLimitTime = 2000;
constexpr int Kaitochu = 2004;
constexpr int Score = 2008;
constexpr int HighScore = 2012;
constexpr int Bonus = 2016;
constexpr int UseHintCount = 2020;
constexpr int IsUseHint = 2024;
constexpr int IsSound = 2025;

// The firefly arrays lie back to back, each as long as the record's arrays; a record for another
// number of fireflies would move every field after them and no saved game would load.
template <typename Array> constexpr bool holdsEveryFirefly = std::tuple_size_v<Array> == FireflyCount;
static_assert(holdsEveryFirefly<decltype(TDataRec::HotaruX)> &&
              holdsEveryFirefly<decltype(TDataRec::HotaruY)> &&
              holdsEveryFirefly<decltype(TDataRec::HotaruNoOnKaitoran)> &&
              holdsEveryFirefly<decltype(TDataRec::IsHotaruOnKaitoran)> &&
              holdsEveryFirefly<decltype(TDataRec::HotaruOldPosX)> &&
              holdsEveryFirefly<decltype(TDataRec::HotaruOldPosY)>);
constexpr int Extended = 10;
static_assert(HotaruY == HotaruX + Extended * FireflyCount);
static_assert(HotaruNoOnKaitoran == HotaruY + Extended * FireflyCount);
static_assert(IsHotaruOnKaitoran == HotaruNoOnKaitoran + 4 * FireflyCount);
static_assert(HotaruOldPosX == IsHotaruOnKaitoran + FireflyCount);
static_assert(HotaruOldPosY == HotaruOldPosX + Extended * FireflyCount);
static_assert(SeikaiCount == HotaruOldPosY + Extended * FireflyCount);
// The last field ends inside the record; the rest up to its size is padding.
static_assert(IsSound + 1 <= TDataRec::Size);
} // namespace Offset

using Bytes = unsigned char*;
using CBytes = const unsigned char*;

void putU32(Bytes b, int at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<unsigned char>(v >> (8 * k));
}
uint32_t getU32(CBytes b, int at) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(b[at + k]) << (8 * k);
    return v;
}
void putI32(Bytes b, int at, int32_t v) { putU32(b, at, static_cast<uint32_t>(v)); }
int32_t getI32(CBytes b, int at) { return static_cast<int32_t>(getU32(b, at)); }
void putBool(Bytes b, int at, bool v) { b[at] = v ? 1 : 0; }
bool getBool(CBytes b, int at) { return b[at] != 0; }

} // namespace

void DataRecCodec::encodeExtended(float value, unsigned char out[10]) {
    std::memset(out, 0, 10);
    const bool negative = std::signbit(value);
    uint64_t significand = 0;
    uint32_t exponent = 0;
    if (std::isnan(value)) {
        exponent = 0x7FFF;
        significand = 0xC000000000000000ULL;
    } else if (std::isinf(value)) {
        exponent = 0x7FFF;
        significand = 0x8000000000000000ULL;
    } else if (value != 0.0f) {
        int e = 0;
        const double fraction = std::frexp(std::fabs(static_cast<double>(value)), &e); // [0.5, 1)
        significand = static_cast<uint64_t>(std::ldexp(fraction, 64)); // exact: at most 24 bits
        exponent = static_cast<uint32_t>(e - 1 + 16383);
    }
    for (int k = 0; k < 8; ++k) out[k] = static_cast<unsigned char>(significand >> (8 * k));
    const uint32_t top = exponent | (negative ? 0x8000u : 0u);
    out[8] = static_cast<unsigned char>(top & 0xFF);
    out[9] = static_cast<unsigned char>(top >> 8);
}

float DataRecCodec::decodeExtended(const unsigned char in[10]) {
    uint64_t significand = 0;
    for (int k = 0; k < 8; ++k) significand |= static_cast<uint64_t>(in[k]) << (8 * k);
    const uint32_t top = in[8] | (static_cast<uint32_t>(in[9]) << 8);
    const bool negative = (top & 0x8000u) != 0;
    const int exponent = static_cast<int>(top & 0x7FFFu);
    const float sign = negative ? -1.0f : 1.0f;
    if (exponent == 0x7FFF) {
        return (significand << 1) == 0 ? sign * std::numeric_limits<float>::infinity()
                                       : std::numeric_limits<float>::quiet_NaN();
    }
    if (significand == 0) return sign * 0.0f;

    // value = significand * 2^(e - 63); the top set bit t gives the binary exponent E.
    const int e = (exponent == 0 ? 1 : exponent) - 16383;
    const int t = 63 - __builtin_clzll(significand);
    const int E = e - 63 + t;
    if (E > 127) return sign * std::numeric_limits<float>::infinity();
    // Bits a single keeps: 24 for normal results, fewer for subnormal ones.
    const int keep = E >= -126 ? 24 : 24 - (-126 - E);
    if (keep < 0) return sign * 0.0f;
    const int drop = t + 1 - keep; // bits below what is kept
    uint64_t kept;
    bool roundUp;
    if (drop <= 0) {
        kept = significand << (-drop);
        roundUp = false;
    } else if (drop >= 64) {
        // keep == 0: only the rounding decides between 0 and the smallest subnormal.
        kept = 0;
        const uint64_t half = 1ULL << t;
        roundUp = significand > half;
    } else {
        kept = significand >> drop;
        const uint64_t rest = significand & ((1ULL << drop) - 1);
        const uint64_t half = 1ULL << (drop - 1);
        roundUp = rest > half || (rest == half && (kept & 1));
    }
    if (roundUp) ++kept;
    const float magnitude = std::ldexp(static_cast<float>(kept), E - keep + 1);
    return sign * magnitude;
}

QByteArray DataRecCodec::encode(const TDataRec& r) {
    QByteArray out(TDataRec::Size, '\0');
    auto* b = reinterpret_cast<unsigned char*>(out.data());
    putI32(b, Offset::MondaiNo, r.MondaiNo);
    for (int k = 1; k <= BuiltinProverbCount; ++k) putBool(b, Offset::ShutudaiSumi + k - 1, r.ShutudaiSumi[k]);
    putI32(b, Offset::ShutudaiCount, r.ShutudaiCount);
    putU32(b, Offset::ShutudaiMojiCount, r.ShutudaiMojiCount);
    for (int i = 0; i < FireflyCount; ++i) {
        encodeExtended(r.HotaruX[i], b + Offset::HotaruX + 10 * i);
        encodeExtended(r.HotaruY[i], b + Offset::HotaruY + 10 * i);
        putI32(b, Offset::HotaruNoOnKaitoran + 4 * i, r.HotaruNoOnKaitoran[i]);
        putBool(b, Offset::IsHotaruOnKaitoran + i, r.IsHotaruOnKaitoran[i]);
        encodeExtended(r.HotaruOldPosX[i], b + Offset::HotaruOldPosX + 10 * i);
        encodeExtended(r.HotaruOldPosY[i], b + Offset::HotaruOldPosY + 10 * i);
    }
    putI32(b, Offset::SeikaiCount, r.SeikaiCount);
    putI32(b, Offset::RenzokuSeikaiCount, r.RenzokuSeikaiCount);
    putI32(b, Offset::FuseikaiCount, r.FuseikaiCount);
    putI32(b, Offset::TimeCount, r.TimeCount);
    putU32(b, Offset::KaitoLimitTime, r.KaitoLimitTime);
    putBool(b, Offset::Kaitochu, r.Kaitochu);
    putI32(b, Offset::Score, r.Score);
    putI32(b, Offset::HighScore, r.HighScore);
    putBool(b, Offset::Bonus, r.Bonus);
    putI32(b, Offset::UseHintCount, r.UseHintCount);
    putBool(b, Offset::IsUseHint, r.IsUseHint);
    putBool(b, Offset::IsSound, r.IsSound);
    return out;
}

TDataRec DataRecCodec::decode(const QByteArray& bytes) {
    QByteArray full = bytes.left(TDataRec::Size);
    full.append(QByteArray(TDataRec::Size - full.size(), '\0'));
    const auto* b = reinterpret_cast<const unsigned char*>(full.constData());
    TDataRec r;
    r.MondaiNo = getI32(b, Offset::MondaiNo);
    for (int k = 1; k <= BuiltinProverbCount; ++k) r.ShutudaiSumi[k] = getBool(b, Offset::ShutudaiSumi + k - 1);
    r.ShutudaiCount = getI32(b, Offset::ShutudaiCount);
    r.ShutudaiMojiCount = getU32(b, Offset::ShutudaiMojiCount);
    for (int i = 0; i < FireflyCount; ++i) {
        r.HotaruX[i] = decodeExtended(b + Offset::HotaruX + 10 * i);
        r.HotaruY[i] = decodeExtended(b + Offset::HotaruY + 10 * i);
        r.HotaruNoOnKaitoran[i] = getI32(b, Offset::HotaruNoOnKaitoran + 4 * i);
        r.IsHotaruOnKaitoran[i] = getBool(b, Offset::IsHotaruOnKaitoran + i);
        r.HotaruOldPosX[i] = decodeExtended(b + Offset::HotaruOldPosX + 10 * i);
        r.HotaruOldPosY[i] = decodeExtended(b + Offset::HotaruOldPosY + 10 * i);
    }
    r.SeikaiCount = getI32(b, Offset::SeikaiCount);
    r.RenzokuSeikaiCount = getI32(b, Offset::RenzokuSeikaiCount);
    r.FuseikaiCount = getI32(b, Offset::FuseikaiCount);
    r.TimeCount = getI32(b, Offset::TimeCount);
    r.KaitoLimitTime = getU32(b, Offset::KaitoLimitTime);
    r.Kaitochu = getBool(b, Offset::Kaitochu);
    r.Score = getI32(b, Offset::Score);
    r.HighScore = getI32(b, Offset::HighScore);
    r.Bonus = getBool(b, Offset::Bonus);
    r.UseHintCount = getI32(b, Offset::UseHintCount);
    r.IsUseHint = getBool(b, Offset::IsUseHint);
    r.IsSound = getBool(b, Offset::IsSound);
    return r;
}

bool DataRecCodec::save(const QString& path, const TDataRec& rec) {
    return WholeFile::replace(path, encode(rec));
}
