#pragma once
#include "catalogue/builtin_proverbs.h"
#include "platform/firefly_count.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

// The saved-game record: 2032 bytes on disk, little-endian, fixed offsets, no header.
struct TDataRec {
    static constexpr int Size = 2032;

    int32_t MondaiNo = 0;
    // Indexed by built-in question number; [0] unused.
    std::array<bool, BuiltinProverbCount + 1> ShutudaiSumi{};
    int32_t ShutudaiCount = 0;
    uint32_t ShutudaiMojiCount = 0;
    std::array<float, FireflyCount> HotaruX{};
    std::array<float, FireflyCount> HotaruY{};
    std::array<int32_t, FireflyCount> HotaruNoOnKaitoran{};
    std::array<bool, FireflyCount> IsHotaruOnKaitoran{};
    std::array<float, FireflyCount> HotaruOldPosX{};
    std::array<float, FireflyCount> HotaruOldPosY{};
    int32_t SeikaiCount = 0;
    int32_t RenzokuSeikaiCount = 0;
    int32_t FuseikaiCount = 0;
    int32_t TimeCount = 0;
    uint32_t KaitoLimitTime = 0;
    bool Kaitochu = false;
    int32_t Score = 0;
    int32_t HighScore = 0;
    bool Bonus = false;
    int32_t UseHintCount = 0;
    bool IsUseHint = false;
    bool IsSound = false;

    bool operator==(const TDataRec&) const = default;
};

// A score or high score that play can produce: the counters have four digits and no game comes
// near them, so anything else comes from a damaged or foreign file.
inline bool IsPlayableScore(int32_t score) {
    return score >= 0 && score <= 9999;
}

namespace DataRecCodec {
// Exactly TDataRec::Size bytes; gaps are zero.
QByteArray encode(const TDataRec& rec);
// Short input fills the front and leaves the rest zero; bytes past the record are ignored.
TDataRec decode(const QByteArray& bytes);
// Writes the record whole to a temporary file beside `path` and renames it over the old one, so
// a failed or interrupted write leaves the previous file as it was. False on any failure.
bool save(const QString& path, const TDataRec& rec);

// The 10-byte x87 extended format: widened exactly from single precision, and rounded to the
// nearest single precision value on the way back.
void encodeExtended(float value, unsigned char out[10]);
float decodeExtended(const unsigned char in[10]);
} // namespace DataRecCodec
