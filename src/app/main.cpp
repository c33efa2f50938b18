#include "app/form1.h"
#include "app/game_windows.h"
#include "app/real_services.h"
#include "instance/one_game_per_folder.h"
#include "platform/folders.h"
#include "platform/font_warm_up.h"
#include "platform/player_folder.h"
#include "platform/session_end.h"
#include "platform/system_folders.h"
#include "platform/termination_signals.h"
#include "players/player_roster.h"

#include <QApplication>
#include <QSessionManager>

int main(int argc, char** argv) {
    // Before the font thread and Qt read HOME.
    SystemFolders::settleHome();
    FontWarmUp fonts;
    QApplication app(argc, argv);
    RealServices::setUpApplication();
    RealServices real;

    // Found once, here: the lock and the window are handed the same folder.
    const PlayerFolder playerFolder = PlayerFolder::inDocuments(real.services.folders.documentsFolder());
    // Before the window, which would clean and write the folder: a second game leaves at once.
    OneGamePerFolder oneGame(playerFolder.path());
    if (!oneGame.claim(real.dialogs)) return 0;

    // The family's folder is the first player's; the others' lie beside it.
    PlayerRoster roster(playerFolder);
    GameWindows windows(real.services, &real.dialogs, &roster);
    QObject::connect(&oneGame, &OneGamePerFolder::comeForwardRequested, &windows, [&windows] {
        TForm1* form = windows.current();
        if (!form) return;
        if (form->isMinimized()) form->showNormal();
        form->raise();
        form->activateWindow();
    });

    // A shutdown, a logout or a kill ends the game as closing its window does: it saves.
    SessionEnd sessionEnd(nullptr, [] { QCoreApplication::exit(0); });
    QObject::connect(&windows, &GameWindows::currentChanged, &sessionEnd,
                     [&sessionEnd](TForm1* form) { sessionEnd.setWindow(form); });
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &sessionEnd, &SessionEnd::begin);
    // The session manager asks first; the program must not quit here, and may not show a box.
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &windows,
        [&windows](QSessionManager&) {
            if (TForm1* form = windows.current()) form->SaveForSessionEnd();
        },
        Qt::DirectConnection);

    windows.openPlayer(windows.choosePlayerAtStart());
    windows.current()->show();
    real.animations.startTimer();
    return QApplication::exec();
}
