// A second game's changes to the roster, made in a process of its own:
//   hirari_players_helper <family folder> add <name> <mark>
//   hirari_players_helper <family folder> rename <id> <name>
// prints the player's id, or the error with exit code 1.
#include "players/player_roster.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 5) return 2;
    PlayerRoster roster{PlayerFolder(QString::fromUtf8(argv[1]))};
    const QString a = QString::fromUtf8(argv[3]);
    const QString b = QString::fromUtf8(argv[4]);
    RosterResult result;
    if (std::strcmp(argv[2], "add") == 0) {
        PlayerMark mark;
        if (!PlayerMarks::fromKey(b, mark)) return 2;
        result = roster.add(a, mark);
    } else if (std::strcmp(argv[2], "rename") == 0) {
        result = roster.rename(a, b);
    } else {
        return 2;
    }
    std::fputs((result ? result.id : result.error).toUtf8().constData(), stdout);
    return result ? 0 : 1;
}
