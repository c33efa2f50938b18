// Saving the game in progress: on closing, at a session's end, and when a game is cleared.
#include "play/play_controller.h"

#include "catalogue/question_catalogue.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "save/ini_file.h"
#include "save/save_pair.h"

#include <optional>

void PlayController::CloseQuery() {
    // A round played beside the game gives the game back first: it is the game that is saved.
    emit closing();
    while (pushed())
        pop(Redraw::ForClosing);
    if (!hasGameToSave()) return;
    m_screen.stopTicking();
    // Set before the flights stop, so the finish events they raise start no new leg.
    GameSaving = true;
    m_screen.stopFlights();
    SaveGame();
}

void PlayController::SaveGame(SaveFailures failures) {
    GameToDataRec(DataRec);

    // The settings file is read, changed and written back whole: its other sections stay.
    std::optional<QByteArray> settings;
    IniFile ini;
    if (ini.open(m_folder.file(SavePair::settingsName()))) {
        if (Round.MondaiNo >= QuestionCatalogue::FirstTuikaNo) {
            ini.writeString(QStringLiteral("TuikaMondai"), QStringLiteral("Mondai"), Round.ShutudaiBun);
            ini.writeString(QStringLiteral("TuikaMondai"), QStringLiteral("Seikai"),
                            m_catalogue.MondaiSeikai(Round.MondaiNo));
        }
        ini.writeString(QStringLiteral("KaitoranText"), QStringLiteral("Value"), Round.KaitoranText);
        settings = ini.bytes();
    }

    // The record says which letters are in the row and the settings file what they are: the two
    // are replaced as one, or a resumed game would find them disagreeing.
    const SavePair::Written written = SavePair(m_folder.path()).save(DataRecCodec::encode(DataRec), settings);
    if (failures == SaveFailures::Shown) {
        if (!written.record) m_services.dialogs.message(QStringLiteral("ゲームを保存できませんでした。"));
        if (!written.settings) m_services.dialogs.message(QStringLiteral("保存できませんでした。"));
    }
    emit gameSaved();
}

void PlayController::SaveForSessionEnd() {
    // As on closing, a round played beside the game gives the game back, which is what is saved.
    emit closing();
    while (pushed())
        pop(Redraw::ForClosing);
    if (!hasGameToSave()) return;
    SaveGame(SaveFailures::Quiet);
}
