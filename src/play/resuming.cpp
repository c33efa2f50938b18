// The saved game taken up again at the title's end.
#include "play/play_controller.h"

#include "catalogue/question_catalogue.h"
#include "game/stage_scenery.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "save/ini_file.h"
#include "save/save_pair.h"

#include <QFileInfo>
#include <cmath>
#include <set>

namespace {
FireflyPlaces placesOf(const TDataRec& rec) {
    FireflyPlaces places;
    for (int i = 0; i < QuestionRound::MaxLetters; ++i)
        places[static_cast<size_t>(i)] = {rec.HotaruX[i], rec.HotaruY[i], rec.IsHotaruOnKaitoran[i],
                                          rec.HotaruOldPosX[i], rec.HotaruOldPosY[i]};
    return places;
}
} // namespace

bool PlayController::IsRestorable(const TDataRec& r, const PlayRules& rules) {
    if (r.MondaiNo < 1 || r.ShutudaiMojiCount > QuestionRound::MaxLetters) return false;
    if (r.SeikaiCount < 0 || r.SeikaiCount >= rules.clearAt() || r.FuseikaiCount < 0 ||
        r.FuseikaiCount >= rules.wrongLimit)
        return false;
    if (r.UseHintCount < 0 || r.UseHintCount > rules.hintsPerStage) return false;
    if (r.RenzokuSeikaiCount < 0 || r.TimeCount < 0) return false;
    if (!IsPlayableScore(r.Score) || !IsPlayableScore(r.HighScore)) return false;
    // A count that disagrees with its flags would keep the question cycle from ever restarting.
    int asked = 0;
    for (int k = 1; k <= BuiltinProverbCount; ++k)
        asked += r.ShutudaiSumi[k] ? 1 : 0;
    if (asked != r.ShutudaiCount) return false;
    // The answer row: distinct letter fireflies from slot 0 on, exactly the ones flagged.
    std::set<int> listed;
    bool ended = false;
    for (int k = 0; k < QuestionRound::MaxLetters; ++k) {
        const int f = r.HotaruNoOnKaitoran[k];
        if (f == -1) {
            ended = true;
            continue;
        }
        if (ended || f < 0 || f >= static_cast<int>(r.ShutudaiMojiCount) || !listed.insert(f).second)
            return false;
    }
    for (int i = 0; i < QuestionRound::MaxLetters; ++i) {
        // Fireflies beyond the reading may keep a flag from an earlier, longer question.
        if (i < static_cast<int>(r.ShutudaiMojiCount) && r.IsHotaruOnKaitoran[i] != (listed.count(i) == 1))
            return false;
        for (float v : {r.HotaruX[i], r.HotaruY[i], r.HotaruOldPosX[i], r.HotaruOldPosY[i]}) {
            if (!std::isfinite(v)) return false;
        }
    }
    return true;
}

bool PlayController::ReadResumeTexts(ResumeTexts& t) const {
    IniFile ini;
    if (!ini.open(m_folder.file(SavePair::settingsName()))) return false;
    if (DataRec.MondaiNo < QuestionCatalogue::FirstTuikaNo) {
        t.yomi = m_catalogue.Q[DataRec.MondaiNo];
    } else {
        t.yomi = ini.readString(QStringLiteral("TuikaMondai"), QStringLiteral("Mondai"),
                                QStringLiteral("ひらりもじたま"));
        t.seikai = ini.readString(QStringLiteral("TuikaMondai"), QStringLiteral("Seikai"),
                                  QStringLiteral("ひらり文字玉"));
    }
    t.kaitoran = ini.readString(QStringLiteral("KaitoranText"), QStringLiteral("Value"), QString());
    // Nothing may ride beyond the 40 fireflies, and each firefly in use carries one letter.
    if (t.yomi.size() > QuestionRound::MaxLetters ||
        t.yomi.size() != static_cast<qsizetype>(DataRec.ShutudaiMojiCount))
        return false;
    // The row must hold the letters its saved fireflies carry; a settings file left from another
    // save does not. The file keeps them in the ANSI code page and trims blanks at both ends of a
    // value (the row of an English saying may begin or end with a space), so it is compared in
    // that form and the letters themselves are taken from the fireflies.
    QString row;
    int used = 0;
    for (; used < QuestionRound::MaxLetters && DataRec.HotaruNoOnKaitoran[used] != -1; ++used) {
        const int f = DataRec.HotaruNoOnKaitoran[used];
        if (f < t.yomi.size()) row += t.yomi[f];
    }
    if (row.size() != used || IniFile::trimmed(Cp932::decode(Cp932::encode(row))) != t.kaitoran) return false;
    t.kaitoran = row;
    return true;
}

void PlayController::OfferResume() {
    if (GameLoaded) return;
    if (!QFileInfo::exists(m_folder.file(SavePair::recordName()))) return;
    if (!(DataRec.SeikaiCount < Game.Rules.clearAt() && DataRec.FuseikaiCount < Game.Rules.wrongLimit))
        return;
    if (!IsRestorable(DataRec, Game.Rules)) return;
    GameLoaded = true;
    if (!m_services.dialogs.confirm(QStringLiteral("前回の続きからゲームを始めますか？"))) return;
    ResumeTexts texts;
    // A settings file that cannot be restored leaves the title screen as it is.
    if (!ReadResumeTexts(texts)) return;

    GameLoading = true;
    hideMessage();
    m_screen.stopFlights();
    m_screen.stopTicking();
    LoadGame(texts);
    emit gameResumed();
    GameLoading = false;
    Title = false;
    m_screen.startTicking();
    m_screen.hideTitle();
    m_look.pictureShown = m_look.titleShown = false;
}

void PlayController::LoadGame(const ResumeTexts& texts) {
    DataRecToGame(DataRec);
    GameState& g = Game;
    Round.ShutudaiBun = texts.yomi;
    Round.KaitoranText = texts.kaitoran;
    if (Round.MondaiNo >= QuestionCatalogue::FirstTuikaNo) {
        const int32_t n = m_catalogue.numberOfReading(Round.ShutudaiBun);
        // The questions may have been reordered since the save; one no longer in the file is
        // taken in again.
        Round.MondaiNo = n > 0 ? n : m_catalogue.appendPlayersQuestion(texts.seikai, Round.ShutudaiBun);
        const qsizetype j = Round.MondaiNo - QuestionCatalogue::FirstTuikaNo;
        if (g.TuikaShutudaiSumi.size() <= j) g.TuikaShutudaiSumi.resize(j + 1, false);
        g.TuikaShutudaiSumi[j] = true;
        ++g.TuikaShutudaiCount;
    }
    // With every question asked no next question could ever be drawn: the cycle starts over, as
    // posing its last question would have done. (A record from a run with more additional
    // questions, or the restored additional question itself, can complete it.)
    g.restartCycleWhenAllAsked(m_catalogue.TuikaJukugos);

    // The screen is drawn from the state, as after a round played beside the game.
    StageLook look = m_look;
    for (Counter c : {Counter::Seikai, Counter::RenzokuSeikai, Counter::Fuseikai, Counter::Time,
                      Counter::Score, Counter::Hint})
        look.counter(c) = mode().counterText(c);
    look.blinking = g.fuseikaiBlinks();
    // The last answer just judged right at 10 or 20: the stage changes when the next question comes.
    const bool justCleared = Round.right() && g.SeikaiCount % g.Rules.stageLength == 0;
    // A resumed first stage keeps the scenery the start drew.
    if (g.stage() > 1 && !justCleared) {
        const StageScenery scenery = StageScenery::of(g.stage());
        m_screen.showBackground(scenery.background);
        if (scenery.clickZone) look.clickZone = true;
    }
    look.button(StageButton::Hint) = mode().hintUsable(Round);
    if (Round.Kaitochu) look.button(StageButton::Tuika) = false;
    // A resumed game starts going on, whether or not it was saved during a rest.
    look.button(StageButton::Pause) = Round.Kaitochu;
    // Between questions the start message says how to go on.
    const bool between = Round.outOfTime() || Round.rowFull();
    look.message = between ? std::optional<QString>(startMessage()) : std::nullopt;
    look.pictureShown = look.titleShown = false;
    drawLook(look, true);
    // Fireflies in the row keep their places; the others pulse, and from stage 2 breathe and fly
    // off as a posed question's do.
    m_screen.placeFireflies(placesOf(DataRec), Round.ShutudaiBun, Round.ShutudaiMojiCount,
                            g.Rules.motionWhen(g.firefliesFly()));
}
