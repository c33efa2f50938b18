// The game in progress as a saved record, and back: the one place that knows which field goes where.
#include "play/play_controller.h"

#include "platform/clock.h"
#include "platform/services.h"

#include <algorithm>
#include <tuple>

// Firefly i, its slot in the answer row and its place in the record share one index.
static_assert(std::tuple_size_v<decltype(TDataRec::HotaruX)> == QuestionRound::MaxLetters);
static_assert(std::tuple_size_v<decltype(QuestionRound::HotaruNoOnKaitoran)> == QuestionRound::MaxLetters);
static_assert(std::tuple_size_v<FireflyPlaces> == QuestionRound::MaxLetters);

void PlayController::GameToDataRec(TDataRec& rec) const {
    const GameState& g = Game;
    rec.MondaiNo = Round.MondaiNo;
    for (int k = 1; k <= BuiltinProverbCount; ++k)
        rec.ShutudaiSumi[k] = g.ShutudaiSumi[k];
    rec.ShutudaiCount = g.ShutudaiCount;
    rec.ShutudaiMojiCount = static_cast<uint32_t>(Round.ShutudaiMojiCount);
    const QPointF edge = m_screen.flightEdge();
    const auto maxX = static_cast<float>(edge.x());
    const auto maxY = static_cast<float>(edge.y());
    const FireflyPlaces places = m_screen.fireflyPlaces();
    for (int i = 0; i < QuestionRound::MaxLetters; ++i) {
        const FireflyPlace& p = places[static_cast<size_t>(i)];
        rec.HotaruNoOnKaitoran[i] = Round.HotaruNoOnKaitoran[i];
        rec.IsHotaruOnKaitoran[i] = p.onRow;
        rec.HotaruOldPosX[i] = p.oldX;
        rec.HotaruOldPosY[i] = p.oldY;
        float x = p.x;
        float y = p.y;
        // Only free fireflies are kept inside the flight area; the answer row stays exact.
        if (!p.onRow) {
            x = std::clamp(x, 0.0f, maxX);
            y = std::clamp(y, 0.0f, maxY);
        }
        rec.HotaruX[i] = x;
        rec.HotaruY[i] = y;
    }
    rec.SeikaiCount = g.SeikaiCount;
    rec.RenzokuSeikaiCount = g.RenzokuSeikaiCount;
    rec.FuseikaiCount = g.FuseikaiCount;
    // The time left as it is now: the last tick may lie up to half a second back, or belong to
    // the previous question when this one was posed since.
    rec.TimeCount = Round.TimeCount;
    if (Round.Kaitochu) rec.TimeCount = std::max(Round.timeLeft(m_services.clock.milliseconds()), 0);
    // No limit is kept as a limit of 0 beside the standard time left: a version that knows no
    // such question goes on with it at the standard pace.
    rec.KaitoLimitTime = Round.Untimed ? 0 : Round.KaitoLimitTime;
    rec.Kaitochu = Round.Kaitochu;
    rec.Score = g.Score;
    rec.HighScore = g.HighScore;
    rec.Bonus = g.Bonus;
    rec.UseHintCount = g.UseHintCount;
    rec.IsUseHint = g.IsUseHint;
    rec.IsSound = m_screen.soundOn();
}

void PlayController::DataRecToGame(const TDataRec& rec) {
    // The high score and the sound setting are taken at start-up, not with the game; the
    // fireflies' places are laid when the game is shown.
    GameState& g = Game;
    Round.MondaiNo = rec.MondaiNo;
    for (int k = 1; k <= BuiltinProverbCount; ++k)
        g.ShutudaiSumi[k] = rec.ShutudaiSumi[k];
    g.ShutudaiCount = rec.ShutudaiCount;
    Round.ShutudaiMojiCount = static_cast<int32_t>(rec.ShutudaiMojiCount);
    for (int i = 0; i < QuestionRound::MaxLetters; ++i)
        Round.HotaruNoOnKaitoran[i] = rec.HotaruNoOnKaitoran[i];
    g.SeikaiCount = rec.SeikaiCount;
    g.RenzokuSeikaiCount = rec.RenzokuSeikaiCount;
    g.FuseikaiCount = rec.FuseikaiCount;
    Round.TimeCount = rec.TimeCount;
    // The pace the question was posed at, read back from its limit against the standard time:
    // a limit of 0 on a reading with letters is one with no limit.
    const uint32_t standard = static_cast<uint32_t>(Round.ShutudaiMojiCount) * g.standardTimePerLetter();
    Round.Untimed = rec.KaitoLimitTime == 0 && standard > 0;
    Round.KaitoLimitTime = Round.Untimed ? standard : rec.KaitoLimitTime;
    Round.KaitoTimeFactor = standard > 0 ? std::max(Round.KaitoLimitTime / standard, 1u) : 1u;
    Round.Kaitochu = rec.Kaitochu;
    if (Round.Kaitochu) Round.resumeCountdown(m_services.clock.milliseconds());
    g.Score = rec.Score;
    g.Bonus = rec.Bonus;
    g.UseHintCount = rec.UseHintCount;
    g.IsUseHint = rec.IsUseHint;
}
