// The game in progress as a saved record, and back: the one place that knows which field goes where.
#include "app/form1.h"

#include "platform/clock.h"
#include "platform/shape_controls.h"

#include <QCheckBox>
#include <algorithm>
#include <tuple>

// Firefly i, its slot in the answer row and its place in the record share one index.
static_assert(std::tuple_size_v<decltype(TDataRec::HotaruX)> == TForm1::HotaruCount);
static_assert(std::tuple_size_v<decltype(QuestionRound::HotaruNoOnKaitoran)> == TForm1::HotaruCount);

void TForm1::GameToDataRec(TDataRec& rec) const {
    const GameState& g = Game;
    rec.MondaiNo = Round.MondaiNo;
    for (int k = 1; k <= BuiltinProverbCount; ++k)
        rec.ShutudaiSumi[k] = g.ShutudaiSumi[k];
    rec.ShutudaiCount = g.ShutudaiCount;
    rec.ShutudaiMojiCount = static_cast<uint32_t>(Round.ShutudaiMojiCount);
    const HotaruLayout layout = Layout();
    const float maxX = layout.flightEdge(Hotaru::Axis::X);
    const float maxY = layout.flightEdge(Hotaru::Axis::Y);
    for (int i = 0; i < HotaruCount; ++i) {
        const Hotaru& h = Hotarus[i];
        rec.HotaruNoOnKaitoran[i] = Round.HotaruNoOnKaitoran[i];
        rec.IsHotaruOnKaitoran[i] = h.IsHotaruOnKaitoran;
        rec.HotaruOldPosX[i] = h.HotaruOldPosX;
        rec.HotaruOldPosY[i] = h.HotaruOldPosY;
        float x = h.RectHotaru->positionX();
        float y = h.RectHotaru->positionY();
        // Only free fireflies are kept inside the flight area; the answer row stays exact.
        if (!h.IsHotaruOnKaitoran) {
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
    if (Round.Kaitochu) rec.TimeCount = std::max(Round.timeLeft(services.clock.milliseconds()), 0);
    rec.KaitoLimitTime = Round.KaitoLimitTime;
    rec.Kaitochu = Round.Kaitochu;
    rec.Score = g.Score;
    rec.HighScore = g.HighScore;
    rec.Bonus = g.Bonus;
    rec.UseHintCount = g.UseHintCount;
    rec.IsUseHint = g.IsUseHint;
    rec.IsSound = CheckBoxSound->isChecked();
}

void TForm1::DataRecToGame(const TDataRec& rec) {
    // The high score and the sound setting are taken at start-up, not with the game.
    GameState& g = Game;
    Round.MondaiNo = rec.MondaiNo;
    for (int k = 1; k <= BuiltinProverbCount; ++k)
        g.ShutudaiSumi[k] = rec.ShutudaiSumi[k];
    g.ShutudaiCount = rec.ShutudaiCount;
    Round.ShutudaiMojiCount = static_cast<int32_t>(rec.ShutudaiMojiCount);
    for (int i = 0; i < HotaruCount; ++i) {
        Hotaru& h = Hotarus[i];
        h.RectHotaru->setPosition(rec.HotaruX[i], rec.HotaruY[i]);
        Round.HotaruNoOnKaitoran[i] = rec.HotaruNoOnKaitoran[i];
        h.IsHotaruOnKaitoran = rec.IsHotaruOnKaitoran[i];
        h.HotaruOldPosX = rec.HotaruOldPosX[i];
        h.HotaruOldPosY = rec.HotaruOldPosY[i];
    }
    g.SeikaiCount = rec.SeikaiCount;
    g.RenzokuSeikaiCount = rec.RenzokuSeikaiCount;
    g.FuseikaiCount = rec.FuseikaiCount;
    Round.TimeCount = rec.TimeCount;
    Round.KaitoLimitTime = rec.KaitoLimitTime;
    Round.Kaitochu = rec.Kaitochu;
    if (Round.Kaitochu) Round.resumeCountdown(services.clock.milliseconds());
    g.Score = rec.Score;
    g.Bonus = rec.Bonus;
    g.UseHintCount = rec.UseHintCount;
    g.IsUseHint = rec.IsUseHint;
}
