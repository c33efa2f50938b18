#include "app/form1.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/float_animation.h"
#include "platform/shape_controls.h"
#include "save/ini_file.h"

#include <QTimer>

void TForm1::FormCloseQuery(bool& CanClose) {
    CanClose = true;
    // A round played beside the game puts the game back first: it is the game that is saved.
    emit closing();
    if (Mode->ended() || Title) return;
    Timer1->stop();
    // Set before the flights stop, so the finish events they raise start no new leg.
    GameSaving = true;
    Hotarus.stopFlights();
    SaveGame();
}

void TForm1::SaveGame() {
    GameToDataRec(DataRec);

    if (!DataRecCodec::save(DataFolda + QStringLiteral("/record1.dat"), DataRec))
        services.dialogs.message(QStringLiteral("ゲームを保存できませんでした。"));

    IniFile ini;
    bool ok = ini.open(DataFolda + QStringLiteral("/Settei.ini"));
    if (ok) {
        if (Round.MondaiNo >= FirstTuikaNo) {
            ini.writeString(QStringLiteral("TuikaMondai"), QStringLiteral("Mondai"), Round.ShutudaiBun);
            ini.writeString(QStringLiteral("TuikaMondai"), QStringLiteral("Seikai"), MondaiSeikai(Round.MondaiNo));
        }
        ini.writeString(QStringLiteral("KaitoranText"), QStringLiteral("Value"), Round.KaitoranText);
        ok = ini.updateFile();
    }
    if (!ok) services.dialogs.message(QStringLiteral("保存できませんでした。"));
    emit gameSaved();
}
