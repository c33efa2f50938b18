#include "app/form1.h"

#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/face_button.h"
#include "platform/float_animation.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/random_source.h"
#include "platform/shape_controls.h"
#include "platform/stage_view.h"
#include "platform/text_control.h"
#include "save/ini_file.h"

#include <QFileInfo>
#include <QTimer>
#include <cmath>
#include <set>


bool TForm1::IsRestorable(const TDataRec& r) {
    if (r.MondaiNo < 1 || r.ShutudaiMojiCount > 40) return false;
    if (r.SeikaiCount < 0 || r.SeikaiCount > 29 || r.FuseikaiCount < 0 || r.FuseikaiCount > 4) return false;
    if (r.UseHintCount < 0 || r.UseHintCount > 10) return false;
    if (r.RenzokuSeikaiCount < 0 || r.Score < 0 || r.TimeCount < 0) return false;
    // A count that disagrees with its flags would keep the question cycle from ever restarting.
    int asked = 0;
    for (int k = 1; k <= 170; ++k) asked += r.ShutudaiSumi[k] ? 1 : 0;
    if (asked != r.ShutudaiCount) return false;
    // The answer row: distinct letter fireflies from slot 0 on, exactly the ones flagged.
    std::set<int> listed;
    bool ended = false;
    for (int k = 0; k < HotaruCount; ++k) {
        const int f = r.HotaruNoOnKaitoran[k];
        if (f == -1) {
            ended = true;
            continue;
        }
        if (ended || f < 0 || f >= static_cast<int>(r.ShutudaiMojiCount) || !listed.insert(f).second) return false;
    }
    for (int i = 0; i < HotaruCount; ++i) {
        // Fireflies beyond the reading may keep a flag from an earlier, longer question.
        if (i < static_cast<int>(r.ShutudaiMojiCount) && r.IsHotaruOnKaitoran[i] != (listed.count(i) == 1)) return false;
        for (float v : {r.HotaruX[i], r.HotaruY[i], r.HotaruOldPosX[i], r.HotaruOldPosY[i]}) {
            if (!std::isfinite(v)) return false;
        }
    }
    return true;
}

bool TForm1::ReadResumeTexts(ResumeTexts& t) const {
    IniFile ini;
    if (!ini.open(DataFolda + QStringLiteral("/Settei.ini"))) return false;
    if (DataRec.MondaiNo <= 170) {
        t.yomi = Q[DataRec.MondaiNo];
    } else {
        t.yomi = ini.readString(QStringLiteral("TuikaMondai"), QStringLiteral("Mondai"), QStringLiteral("ひらりもじたま"));
        t.seikai = ini.readString(QStringLiteral("TuikaMondai"), QStringLiteral("Seikai"), QStringLiteral("ひらり文字玉"));
    }
    t.kaitoran = ini.readString(QStringLiteral("KaitoranText"), QStringLiteral("Value"), QString());
    // Nothing may ride beyond the 40 fireflies.
    if (t.yomi.size() > HotaruCount) return false;
    // The row must hold the letters its saved fireflies carry; a settings file left from another
    // save does not. The file keeps them in the ANSI code page and trims blanks at both ends of a
    // value (the row of an English saying may begin or end with a space), so it is compared in
    // that form and the letters themselves are taken from the fireflies.
    QString row;
    int used = 0;
    for (; used < HotaruCount && DataRec.HotaruNoOnKaitoran[used] != -1; ++used) {
        const int f = DataRec.HotaruNoOnKaitoran[used];
        if (f < t.yomi.size()) row += t.yomi[f];
    }
    if (row.size() != used || IniFile::trimmed(Cp932::decode(Cp932::encode(row))) != t.kaitoran) return false;
    t.kaitoran = row;
    return true;
}

void TForm1::OfferResume() {
    if (GameLoaded) return;
    if (!QFileInfo::exists(DataFolda + QStringLiteral("/record1.dat"))) return;
    if (!(DataRec.SeikaiCount < 30 && DataRec.FuseikaiCount < 5)) return;
    if (!IsRestorable(DataRec)) return;
    GameLoaded = true;
    if (!services.dialogs.confirm(QStringLiteral("前回の続きからゲームを始めますか？"))) return;
    ResumeTexts texts;
    // A settings file that cannot be restored leaves the title screen as it is.
    if (!ReadResumeTexts(texts)) return;

    GameLoading = true;
    LblMsg->setVisible(false);
    for (int i = 0; i < HotaruCount; ++i) {
        FloatAniX[i]->stop();
        FloatAniY[i]->stop();
    }
    Timer1->stop();
    LoadGame(texts);
    GameLoading = false;
    Title = false;
    Timer1->start();
    ImgTitle->setVisible(false);
    ImgLogo->setVisible(false);
}

void TForm1::LoadGame(const ResumeTexts& texts) {
    MondaiNo = DataRec.MondaiNo;
    ShutudaiBun = texts.yomi;
    if (MondaiNo > 170) {
        const qsizetype j = TuikaYomi.indexOf(ShutudaiBun);
        if (j >= 0) {
            // The questions may have been reordered since the save.
            MondaiNo = static_cast<int32_t>(j) + 171;
            TuikaShutudaiSumi[j] = true;
            ++TuikaShutudaiCount;
        } else {
            ++TuikaJukugos;
            TuikaJukugo.append(texts.seikai);
            TuikaYomi.append(ShutudaiBun);
            TuikaShutudaiSumi.append(true);
            SpeakMoji.resize(171 + TuikaJukugos);
            SpeakMoji[170 + TuikaJukugos] = Cp932::encode(ShutudaiBun);
            MondaiNo = TuikaJukugos + 170;
            ++TuikaShutudaiCount;
        }
    }
    KaitoranText = texts.kaitoran;
    for (int k = 1; k <= 170; ++k) ShutudaiSumi[k] = DataRec.ShutudaiSumi[k];
    ShutudaiCount = DataRec.ShutudaiCount;
    ShutudaiMojiCount = static_cast<int32_t>(DataRec.ShutudaiMojiCount);
    // With every question asked no next question could ever be drawn: the cycle starts over, as
    // posing its last question would have done. (A record from a run with more additional
    // questions, or the restored additional question itself, can complete it.)
    if (ShutudaiCount + TuikaShutudaiCount >= 170 + TuikaJukugos) {
        ShutudaiSumi.fill(false);
        TuikaShutudaiSumi.fill(false);
        ShutudaiCount = 0;
        TuikaShutudaiCount = 0;
    }
    for (int i = 0; i < HotaruCount; ++i) {
        RectHotaru[i]->setPosition(DataRec.HotaruX[i], DataRec.HotaruY[i]);
        HotaruNoOnKaitoran[i] = DataRec.HotaruNoOnKaitoran[i];
        IsHotaruOnKaitoran[i] = DataRec.IsHotaruOnKaitoran[i];
        HotaruOldPosX[i] = DataRec.HotaruOldPosX[i];
        HotaruOldPosY[i] = DataRec.HotaruOldPosY[i];
    }
    SeikaiCount = DataRec.SeikaiCount;
    ShowSeikaiCount();
    // The last answer just judged right at 10 or 20: the stage changes when the next question comes.
    const bool justAnswered = KaitoranText == ShutudaiBun;
    if (SeikaiCount >= 10 && SeikaiCount < 20) {
        if (!(SeikaiCount == 10 && justAnswered)) LoadHaikei(QStringLiteral("Haikei1.jpg"));
    } else if (SeikaiCount >= 20) {
        if (!(SeikaiCount == 20 && justAnswered)) {
            LoadHaikei(QStringLiteral("Haikei2.jpg"));
            RectClickZone->setVisible(true);
        }
    }
    RenzokuSeikaiCount = DataRec.RenzokuSeikaiCount;
    ShowRenzokuSeikaiCount();
    FuseikaiCount = DataRec.FuseikaiCount;
    ShowFuseikaiCount();
    if (FuseikaiCount >= 3) FloatAniFuseikaiCount->start();
    TimeCount = DataRec.TimeCount;
    ShowTimeCount();
    KaitoLimitTime = DataRec.KaitoLimitTime;
    Kaitochu = DataRec.Kaitochu;
    if (Kaitochu) {
        KaitoStartTime = static_cast<int32_t>(services.clock.milliseconds() -
                                              (KaitoLimitTime - static_cast<uint32_t>(TimeCount)));
    }
    Score = DataRec.Score;
    ShowScore();
    Bonus = DataRec.Bonus;
    UseHintCount = DataRec.UseHintCount;
    ShowHintCount();
    IsUseHint = DataRec.IsUseHint;
    BtnHint->setEnabled(UseHintCount < 10 && KaitoranText.size() < 3);
    if (TimeCount == 0 || KaitoranText.size() == ShutudaiMojiCount) {
        LblMsg->setText(QStringLiteral("[出題]ボタンを押せば始まります。"));
        LblMsg->setVisible(true);
    }

    const float b = Rectangle3->positionY();
    const int r = static_cast<int>(std::lrint(b)); // halves to even
    for (int i = 0; i < HotaruCount; ++i) {
        RectangleControl* hotaru = RectHotaru[i];
        if (i >= ShutudaiMojiCount) {
            hotaru->setVisible(false);
            continue;
        }
        hotaru->setVisible(true);
        const QString letter = i < ShutudaiBun.size() ? QString(ShutudaiBun[i]) : QString();
        TextMoji[i]->setText(letter);
        TextMoji[i]->setColor(MojiColour(letter.isEmpty() ? QChar() : letter[0]));
        if (IsHotaruOnKaitoran[i]) {
            FloatAniWidth[i]->stop();
            FloatAniHeight[i]->stop();
            FloatAniLight[i]->stop();
            hotaru->setOpacityValue(1);
            hotaru->setWidth(static_cast<float>(ClientWidth) / 22.0f);
            hotaru->setHeight(hotaru->width() * 2);
            continue;
        }
        FloatAniLight[i]->start();
        if (SeikaiCount < 10) {
            FloatAniWidth[i]->stop();
            FloatAniHeight[i]->stop();
            hotaru->setWidth(50);
            hotaru->setHeight(100);
            continue;
        }
        FloatAniWidth[i]->start();
        FloatAniHeight[i]->start();
        if (i % 2 == 0) {
            FloatAniX[i]->setStopValue(services.random.Random(2) != 0 ? 0.0f : ClientWidth - 50.0f);
            FloatAniY[i]->setStopValue(static_cast<float>(services.random.Random(r - 200)));
        } else {
            FloatAniY[i]->setStopValue(services.random.Random(2) != 0 ? 0.0f : b - 200);
            FloatAniX[i]->setStopValue(static_cast<float>(services.random.Random(ClientWidth - 50)));
        }
        const float seconds = static_cast<float>(services.random.Random(4) + 7);
        FloatAniX[i]->setDuration(seconds);
        FloatAniY[i]->setDuration(seconds);
        FloatAniX[i]->start();
        FloatAniY[i]->start();
    }
    if (Kaitochu) BtnTuikaMondai->setEnabled(false);
}
