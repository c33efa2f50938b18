#include "app/form1.h"

#include "history/history_store.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/float_animation.h"
#include "platform/shape_controls.h"
#include "save/ini_file.h"
#include "save/save_pair.h"

#include <QTimer>
#include <optional>

namespace {

// The title, a game over and a game clear leave nothing to save: the record keeps the last game.
bool hasGameToSave(const TForm1& f) {
    return !f.Mode->ended() && !f.Title;
}

} // namespace

void TForm1::FormCloseQuery(bool& CanClose) {
    CanClose = true;
    // A round played beside the game puts the game back first: it is the game that is saved.
    emit closing();
    if (!hasGameToSave(*this)) return;
    Timer1->stop();
    // Set before the flights stop, so the finish events they raise start no new leg.
    GameSaving = true;
    Hotarus.stopFlights();
    SaveGame();
}

void TForm1::SaveGame(SaveFailures failures) {
    GameToDataRec(DataRec);

    // The settings file is read, changed and written back whole: its other sections stay.
    std::optional<QByteArray> settings;
    IniFile ini;
    if (ini.open(DataFolda + u'/' + SavePair::settingsName())) {
        if (Round.MondaiNo >= QuestionCatalogue::FirstTuikaNo) {
            ini.writeString(QStringLiteral("TuikaMondai"), QStringLiteral("Mondai"), Round.ShutudaiBun);
            ini.writeString(QStringLiteral("TuikaMondai"), QStringLiteral("Seikai"),
                            Catalogue.MondaiSeikai(Round.MondaiNo));
        }
        ini.writeString(QStringLiteral("KaitoranText"), QStringLiteral("Value"), Round.KaitoranText);
        settings = ini.bytes();
    }

    // The record says which letters are in the row and the settings file what they are: the two
    // are replaced as one, or a resumed game would find them disagreeing.
    const SavePair::Written written = SavePair(DataFolda).save(DataRecCodec::encode(DataRec), settings);
    if (failures == SaveFailures::Shown) {
        if (!written.record) services.dialogs.message(QStringLiteral("ゲームを保存できませんでした。"));
        if (!written.settings) services.dialogs.message(QStringLiteral("保存できませんでした。"));
    }
    emit gameSaved();
}

void TForm1::SaveForSessionEnd() {
    // A close already under way saves by itself.
    if (GameSaving) return;
    // The session may end without a close: answers a lock kept out get their wait now.
    History->flush(HistoryStore::ClosingWaitMs);
    // As on closing, a round played beside the game gives the game back, which is what is saved.
    emit closing();
    if (!hasGameToSave(*this)) return;
    SaveGame(SaveFailures::Quiet);
}
