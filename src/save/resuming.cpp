#include "app/form1.h"

#include "game/stage_scenery.h"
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


bool TForm1::IsRestorable(const TDataRec& r, const PlayRules& rules) {
    if (r.MondaiNo < 1 || r.ShutudaiMojiCount > QuestionRound::MaxLetters) return false;
    if (r.SeikaiCount < 0 || r.SeikaiCount >= rules.clearAt() || r.FuseikaiCount < 0 ||
        r.FuseikaiCount >= rules.wrongLimit)
        return false;
    if (r.UseHintCount < 0 || r.UseHintCount > rules.hintsPerStage) return false;
    if (r.RenzokuSeikaiCount < 0 || r.TimeCount < 0) return false;
    if (!IsPlayableScore(r.Score) || !IsPlayableScore(r.HighScore)) return false;
    // A count that disagrees with its flags would keep the question cycle from ever restarting.
    int asked = 0;
    for (int k = 1; k <= BuiltinProverbCount; ++k) asked += r.ShutudaiSumi[k] ? 1 : 0;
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
    if (DataRec.MondaiNo < QuestionCatalogue::FirstTuikaNo) {
        t.yomi = Catalogue.Q[DataRec.MondaiNo];
    } else {
        t.yomi = ini.readString(QStringLiteral("TuikaMondai"), QStringLiteral("Mondai"), QStringLiteral("ひらりもじたま"));
        t.seikai = ini.readString(QStringLiteral("TuikaMondai"), QStringLiteral("Seikai"), QStringLiteral("ひらり文字玉"));
    }
    t.kaitoran = ini.readString(QStringLiteral("KaitoranText"), QStringLiteral("Value"), QString());
    // Nothing may ride beyond the 40 fireflies, and each firefly in use carries one letter.
    if (t.yomi.size() > HotaruCount || t.yomi.size() != static_cast<qsizetype>(DataRec.ShutudaiMojiCount)) return false;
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
    if (!(DataRec.SeikaiCount < Game.Rules.clearAt() && DataRec.FuseikaiCount < Game.Rules.wrongLimit)) return;
    if (!IsRestorable(DataRec, Game.Rules)) return;
    GameLoaded = true;
    if (!services.dialogs.confirm(QStringLiteral("前回の続きからゲームを始めますか？"))) return;
    ResumeTexts texts;
    // A settings file that cannot be restored leaves the title screen as it is.
    if (!ReadResumeTexts(texts)) return;

    GameLoading = true;
    LblMsg->setVisible(false);
    Hotarus.stopFlights();
    Timer1->stop();
    LoadGame(texts);
    emit gameResumed();
    GameLoading = false;
    Title = false;
    Timer1->start();
    ImgTitle->setVisible(false);
    ImgLogo->setVisible(false);
}

void TForm1::LoadGame(const ResumeTexts& texts) {
    DataRecToGame(DataRec);
    GameState& g = Game;
    Round.ShutudaiBun = texts.yomi;
    Round.KaitoranText = texts.kaitoran;
    if (Round.MondaiNo >= QuestionCatalogue::FirstTuikaNo) {
        // The questions may have been reordered since the save; one gone from the file comes back
        // after the others.
        const int32_t n = Catalogue.numberOfReading(Round.ShutudaiBun);
        if (n > 0) {
            Round.MondaiNo = n;
            g.TuikaShutudaiSumi[n - QuestionCatalogue::FirstTuikaNo] = true;
        } else {
            Round.MondaiNo = Catalogue.appendPlayersQuestion(texts.seikai, Round.ShutudaiBun);
            g.TuikaShutudaiSumi.append(true);
        }
        ++g.TuikaShutudaiCount;
    }
    // With every question asked no next question could ever be drawn: the cycle starts over, as
    // posing its last question would have done. (A record from a run with more additional
    // questions, or the restored additional question itself, can complete it.)
    g.restartCycleWhenAllAsked(Catalogue.TuikaJukugos);

    ShowSeikaiCount();
    // The last answer just judged right at 10 or 20: the stage changes when the next question comes.
    const bool justCleared = Round.right() && g.SeikaiCount % g.Rules.stageLength == 0;
    // A resumed first stage keeps the scenery the start drew.
    if (g.stage() > 1 && !justCleared) {
        const StageScenery scenery = StageScenery::of(g.stage());
        LoadHaikei(scenery.background);
        if (scenery.clickZone) RectClickZone->setVisible(true);
    }
    ShowRenzokuSeikaiCount();
    ShowFuseikaiCount();
    if (g.fuseikaiBlinks()) FloatAniFuseikaiCount->start();
    ShowTimeCount();
    ShowScore();
    ShowHintCount();
    ShowHintButton();
    if (Round.TimeCount == 0 || Round.rowFull()) ShowStartMessage();

    // Fireflies in the row keep their places; the others pulse, and from stage 2 breathe and fly
    // off as a posed question's do.
    const HotaruLayout layout = Layout();
    for (Hotaru* h : Hotarus) {
        const int i = h->index();
        if (i >= Round.ShutudaiMojiCount) {
            h->RectHotaru->setVisible(false);
            continue;
        }
        h->RectHotaru->setVisible(true);
        const QString letter = i < Round.ShutudaiBun.size() ? QString(Round.ShutudaiBun[i]) : QString();
        h->TextMoji->setText(letter);
        h->TextMoji->setColor(MojiColour(letter.isEmpty() ? QChar() : letter[0]));
        if (h->IsHotaruOnKaitoran) {
            h->settleInRow(layout);
            continue;
        }
        h->FloatAniLight->start();
        if (!g.firefliesFly()) {
            h->FloatAniWidth->stop();
            h->FloatAniHeight->stop();
            h->RectHotaru->setWidth(50);
            h->RectHotaru->setHeight(100);
            continue;
        }
        h->startBreathing();
        h->startWandering(layout, services.random);
    }
    if (Round.Kaitochu) BtnTuikaMondai->setEnabled(false);
}
