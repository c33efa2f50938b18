// The game in progress as a saved record, and back: the one place that knows which field goes where.
#include "app/form1.h"

#include "platform/clock.h"
#include "platform/shape_controls.h"

#include <QCheckBox>
#include <algorithm>

void TForm1::GameToDataRec(TDataRec& rec) const {
    rec.MondaiNo = MondaiNo;
    for (int k = 1; k <= BuiltinProverbCount; ++k)
        rec.ShutudaiSumi[k] = ShutudaiSumi[k];
    rec.ShutudaiCount = ShutudaiCount;
    rec.ShutudaiMojiCount = static_cast<uint32_t>(ShutudaiMojiCount);
    const HotaruLayout layout = Layout();
    const float maxX = layout.flightEdge(Hotaru::Axis::X);
    const float maxY = layout.flightEdge(Hotaru::Axis::Y);
    for (int i = 0; i < HotaruCount; ++i) {
        const Hotaru& h = Hotarus[i];
        rec.HotaruNoOnKaitoran[i] = HotaruNoOnKaitoran[i];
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
    rec.SeikaiCount = SeikaiCount;
    rec.RenzokuSeikaiCount = RenzokuSeikaiCount;
    rec.FuseikaiCount = FuseikaiCount;
    // The time left as it is now: the last tick may lie up to half a second back, or belong to
    // the previous question when this one was posed since.
    rec.TimeCount = TimeCount;
    if (Kaitochu) {
        const auto left = static_cast<int32_t>(KaitoLimitTime + static_cast<uint32_t>(KaitoStartTime) -
                                               services.clock.milliseconds());
        rec.TimeCount = std::max(left, 0);
    }
    rec.KaitoLimitTime = KaitoLimitTime;
    rec.Kaitochu = Kaitochu;
    rec.Score = Score;
    rec.HighScore = HighScore;
    rec.Bonus = Bonus;
    rec.UseHintCount = UseHintCount;
    rec.IsUseHint = IsUseHint;
    rec.IsSound = CheckBoxSound->isChecked();
}

void TForm1::DataRecToGame(const TDataRec& rec) {
    // The high score and the sound setting are taken at start-up, not with the game.
    MondaiNo = rec.MondaiNo;
    for (int k = 1; k <= BuiltinProverbCount; ++k)
        ShutudaiSumi[k] = rec.ShutudaiSumi[k];
    ShutudaiCount = rec.ShutudaiCount;
    ShutudaiMojiCount = static_cast<int32_t>(rec.ShutudaiMojiCount);
    for (int i = 0; i < HotaruCount; ++i) {
        Hotaru& h = Hotarus[i];
        h.RectHotaru->setPosition(rec.HotaruX[i], rec.HotaruY[i]);
        HotaruNoOnKaitoran[i] = rec.HotaruNoOnKaitoran[i];
        h.IsHotaruOnKaitoran = rec.IsHotaruOnKaitoran[i];
        h.HotaruOldPosX = rec.HotaruOldPosX[i];
        h.HotaruOldPosY = rec.HotaruOldPosY[i];
    }
    SeikaiCount = rec.SeikaiCount;
    RenzokuSeikaiCount = rec.RenzokuSeikaiCount;
    FuseikaiCount = rec.FuseikaiCount;
    TimeCount = rec.TimeCount;
    KaitoLimitTime = rec.KaitoLimitTime;
    Kaitochu = rec.Kaitochu;
    // The countdown goes on from now with the time that was left.
    if (Kaitochu) {
        KaitoStartTime = static_cast<int32_t>(services.clock.milliseconds() -
                                              (KaitoLimitTime - static_cast<uint32_t>(TimeCount)));
    }
    Score = rec.Score;
    Bonus = rec.Bonus;
    UseHintCount = rec.UseHintCount;
    IsUseHint = rec.IsUseHint;
}
