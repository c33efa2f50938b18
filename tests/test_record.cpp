/*
 * Checks the codec that turns a TDataRec into the 2032 bytes of a saved game and back. Floats are
 * stored as ten-byte extended numbers, so the first tests take that conversion alone, in both
 * directions. The later ones take the whole record: fixed offsets, a full round trip, and input
 * that is too short or too long.
 */
#include "save/data_rec.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Takes ints, since a byte value such as 0xC8 does not fit a signed char and could not stand in a
// braced list of them.
QByteArray bytes(std::initializer_list<int> v) {
    QByteArray b;
    for (int x : v) b.append(static_cast<char>(x));
    return b;
}

QByteArray extendedOf(float f) {
    unsigned char out[10];
    DataRecCodec::encodeExtended(f, out);
    return QByteArray(reinterpret_cast<const char*>(out), 10);
}

float fromExtended(const QByteArray& b) {
    return DataRecCodec::decodeExtended(reinterpret_cast<const unsigned char*>(b.constData()));
}

} // namespace

TEST(RecordCodec, EncodesExtendedValuesExactly) {
    struct Case {
        float value;
        QByteArray expected;
    };
    // 100 is 1.5625 * 2^6: the exponent field is 16383 + 6 = 0x4005, stored low byte first as 05
    // 40, and the top mantissa byte is 1.5625 * 128 = 0xC8. The sign is the top bit of the last
    // byte, so -2 ends in 00 C0.
    const Case cases[] = {
        {100.0f, bytes({0, 0, 0, 0, 0, 0, 0, 0xC8, 0x05, 0x40})},
        {0.0f, QByteArray(10, '\0')},
        {1.0f, bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
        {-2.0f, bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0})},
        {0.5f, bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(extendedOf(c.value).toHex(' '), c.expected.toHex(' ')) << c.value;
        EXPECT_EQ(fromExtended(c.expected), c.value);
    }
}

TEST(RecordCodec, ExtendedRoundTripsEverySingleKindExactly) {
    const float values[] = {705.0f, 325.0f, -30.0f, 34.318181f, 691.36365f, 1e-40f /* subnormal */,
                            std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(), -0.0f,
                            std::numeric_limits<float>::infinity()};
    for (float v : values) {
        const float back = fromExtended(extendedOf(v));
        // Compared as bytes, because -0.0f == 0.0f would hide a lost sign.
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << v;
    }
    EXPECT_TRUE(std::isnan(fromExtended(extendedOf(std::numeric_limits<float>::quiet_NaN()))));
}

TEST(RecordCodec, ReadsWiderExtendedValuesRoundedToNearestSingle) {
    // 1 + 2^-24 is halfway between two singles: ties go to even (1.0);
    // 1 + 2^-24 + 2^-40 is above halfway and rounds up.
    QByteArray half = bytes({0, 0, 0, 0, 0x80, 0, 0, 0x80, 0xFF, 0x3F});
    EXPECT_EQ(fromExtended(half), 1.0f);
    QByteArray above = bytes({0, 0, 0x80, 0, 0x80, 0, 0, 0x80, 0xFF, 0x3F});
    EXPECT_EQ(fromExtended(above), std::nextafter(1.0f, 2.0f));
    // Far beyond the single range.
    EXPECT_TRUE(std::isinf(fromExtended(bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F - 0x10}))));
    EXPECT_EQ(fromExtended(bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00})), 0.0f);
}

TEST(RecordCodec, AFreshQuestionHasTheDocumentedBytes) {
    TDataRec rec;
    rec.MondaiNo = 170;
    rec.ShutudaiSumi[1] = true;
    rec.ShutudaiSumi[170] = true;
    rec.HotaruNoOnKaitoran.fill(-1);
    rec.HotaruX[0] = 100.0f;
    rec.Kaitochu = true;
    rec.HighScore = 3150;
    rec.IsSound = true;
    const QByteArray b = DataRecCodec::encode(rec);
    ASSERT_EQ(b.size(), 2032);
    EXPECT_EQ(b.mid(0, 4), bytes({170, 0, 0, 0}));
    // The flag of question k lies at byte 3 + k: question 1 at 4, question 170 at 173.
    EXPECT_EQ(b[4], 1);
    EXPECT_EQ(b[173], 1);
    EXPECT_EQ(b[5], 0);
    EXPECT_EQ(b.mid(184, 10), bytes({0, 0, 0, 0, 0, 0, 0, 0xC8, 0x05, 0x40}));
    // 184 + 2 * 40 * 10 = 984: two arrays of forty ten-byte numbers come before the forty
    // four-byte slots, and -1 is four bytes of FF.
    EXPECT_EQ(b.mid(984, 160), QByteArray(160, '\xFF'));
    EXPECT_EQ(b[2004], 1);
    EXPECT_EQ(b.mid(2012, 4), bytes({0x4E, 0x0C, 0, 0}));
    EXPECT_EQ(b[2025], 1);
    for (auto [from, to] : {std::pair{174, 176}, {2005, 2008}, {2017, 2020}, {2026, 2032}}) {
        for (int i = from; i < to; ++i) EXPECT_EQ(b[i], 0) << "gap byte " << i;
    }
}

TEST(RecordCodec, RoundTripsEveryField) {
    TDataRec rec;
    rec.MondaiNo = 183;
    for (int k = 1; k <= BuiltinProverbCount; k += 3) rec.ShutudaiSumi[k] = true;
    rec.ShutudaiCount = 57;
    rec.ShutudaiMojiCount = 24;
    for (int i = 0; i < 40; ++i) {
        rec.HotaruX[i] = 17.25f * i;
        rec.HotaruY[i] = 325.0f - i;
        // Slots 0 to 4 name fireflies 39 to 35, the same five whose row flags are set on the next
        // line.
        rec.HotaruNoOnKaitoran[i] = i < 5 ? 39 - i : -1;
        rec.IsHotaruOnKaitoran[i] = i > 34;
        rec.HotaruOldPosX[i] = 705.0f / (i + 1);
        rec.HotaruOldPosY[i] = -0.5f * i;
    }
    rec.SeikaiCount = 29;
    rec.RenzokuSeikaiCount = 4;
    rec.FuseikaiCount = 3;
    rec.TimeCount = 12345;
    rec.KaitoLimitTime = 4000000000u;
    rec.Kaitochu = true;
    rec.Score = 2150;
    // The codec carries a negative high score unjudged; whether a value is plausible is decided
    // when a game is resumed.
    rec.HighScore = -7;
    rec.Bonus = true;
    rec.UseHintCount = 10;
    rec.IsUseHint = true;
    rec.IsSound = true;
    EXPECT_EQ(DataRecCodec::decode(DataRecCodec::encode(rec)), rec);
}

TEST(RecordCodec, ShortInputFillsTheFrontAndLongInputIsCut) {
    TDataRec rec;
    rec.MondaiNo = 5;
    rec.HighScore = 2500;
    rec.IsSound = true;
    const QByteArray full = DataRecCodec::encode(rec);
    // The cut falls right behind HighScore, which takes bytes 2012 to 2015; IsSound at 2025 is
    // missing and reads as false.
    TDataRec shortRec = DataRecCodec::decode(full.left(2016));
    EXPECT_EQ(shortRec.MondaiNo, 5);
    EXPECT_EQ(shortRec.HighScore, 2500);
    EXPECT_FALSE(shortRec.IsSound);
    EXPECT_EQ(DataRecCodec::decode(full + QByteArray(100, '\x55')), rec);
    EXPECT_EQ(DataRecCodec::decode(QByteArray()), TDataRec{});
    // Any non-zero byte reads as true.
    QByteArray odd = full;
    odd[2004] = 7;
    EXPECT_TRUE(DataRecCodec::decode(odd).Kaitochu);
}
