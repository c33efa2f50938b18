#include "app/form1.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/float_animation.h"
#include "platform/shape_controls.h"
#include "save/ini_file.h"

#include <QCheckBox>
#include <QTimer>
#include <algorithm>

void TForm1::FormCloseQuery(bool& CanClose) {
    CanClose = true;
    if (GameOver || GameClear || Title) return;
    Timer1->stop();
    // Set before the flights stop, so the finish events they raise start no new leg.
    GameSaving = true;
    for (int i = 0; i < HotaruCount; ++i) {
        if (FloatAniX[i]) FloatAniX[i]->stop();
        if (FloatAniY[i]) FloatAniY[i]->stop();
    }
    SaveGame();
}

void TForm1::SaveGame() {
    DataRec.MondaiNo = MondaiNo;
    for (int k = 1; k <= 170; ++k) DataRec.ShutudaiSumi[k] = ShutudaiSumi[k];
    DataRec.ShutudaiCount = ShutudaiCount;
    DataRec.ShutudaiMojiCount = static_cast<uint32_t>(ShutudaiMojiCount);
    const float maxX = ClientWidth - 50.0f;
    const float maxY = Rectangle3->positionY() - 200;
    for (int i = 0; i < HotaruCount; ++i) {
        DataRec.HotaruNoOnKaitoran[i] = HotaruNoOnKaitoran[i];
        DataRec.IsHotaruOnKaitoran[i] = IsHotaruOnKaitoran[i];
        DataRec.HotaruOldPosX[i] = HotaruOldPosX[i];
        DataRec.HotaruOldPosY[i] = HotaruOldPosY[i];
        float x = RectHotaru[i] ? RectHotaru[i]->positionX() : 0.0f;
        float y = RectHotaru[i] ? RectHotaru[i]->positionY() : 0.0f;
        // Only free fireflies are kept inside the flight area; the answer row stays exact.
        if (!IsHotaruOnKaitoran[i]) {
            x = std::clamp(x, 0.0f, maxX);
            y = std::clamp(y, 0.0f, maxY);
        }
        DataRec.HotaruX[i] = x;
        DataRec.HotaruY[i] = y;
    }
    DataRec.SeikaiCount = SeikaiCount;
    DataRec.RenzokuSeikaiCount = RenzokuSeikaiCount;
    DataRec.FuseikaiCount = FuseikaiCount;
    // The time left as it is now: the last tick may lie up to half a second back, or belong to
    // the previous question when this one was posed since.
    DataRec.TimeCount = TimeCount;
    if (Kaitochu) {
        const auto left = static_cast<int32_t>(KaitoLimitTime + static_cast<uint32_t>(KaitoStartTime) -
                                               services.clock.milliseconds());
        DataRec.TimeCount = std::max(left, 0);
    }
    DataRec.KaitoLimitTime = KaitoLimitTime;
    DataRec.Kaitochu = Kaitochu;
    DataRec.Score = Score;
    DataRec.HighScore = HighScore;
    DataRec.Bonus = Bonus;
    DataRec.UseHintCount = UseHintCount;
    DataRec.IsUseHint = IsUseHint;
    DataRec.IsSound = CheckBoxSound->isChecked();

    if (!DataRecCodec::save(DataFolda + QStringLiteral("/record1.dat"), DataRec))
        services.dialogs.message(QStringLiteral("ゲームを保存できませんでした。"));

    IniFile ini;
    bool ok = ini.open(DataFolda + QStringLiteral("/Settei.ini"));
    if (ok) {
        if (MondaiNo > 170) {
            ini.writeString(QStringLiteral("TuikaMondai"), QStringLiteral("Mondai"), ShutudaiBun);
            ini.writeString(QStringLiteral("TuikaMondai"), QStringLiteral("Seikai"), MondaiSeikai(MondaiNo));
        }
        ini.writeString(QStringLiteral("KaitoranText"), QStringLiteral("Value"), KaitoranText);
        ok = ini.updateFile();
    }
    if (!ok) services.dialogs.message(QStringLiteral("保存できませんでした。"));
}
