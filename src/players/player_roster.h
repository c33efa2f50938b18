#pragma once
#include "platform/player_folder.h"
#include "players/player_mark.h"

#include <QList>
#include <QString>

struct Player {
    QString id;
    QString name;
    PlayerMark mark = PlayerMark::RedStar;
};

// What a change to the roster came to.
struct RosterResult {
    QString error; // a line for the family; empty when the change was made
    QString id;    // the player it was about (the new one, after add)
    explicit operator bool() const { return error.isEmpty(); }
};

// Who plays on this computer and where each one's files are. The first player is the family's
// data folder itself, untouched; the others' folders and the list live in a folder of our own
// beside it. Until the family adds, renames or marks someone, nothing is written: a family of
// one sees the folder it always had and nothing else. Each change re-reads the list first, so
// that a second game open on this computer loses nothing of what the first one changed.
class PlayerRoster {
public:
    explicit PlayerRoster(PlayerFolder family);

    static QString firstId() { return QStringLiteral("main"); }
    // The first player's name while the family has never named them.
    static QString firstName() { return QStringLiteral("プレイヤー1"); }
    static constexpr int MaxNameLength = 10;
    // Why `name` cannot be a player's name (trimmed first), or empty when it can. `exceptId` is
    // the player being renamed, who may keep their own name.
    QString nameProblem(const QString& name, const QString& exceptId = QString()) const;

    // The first player first, then in the order they were added.
    const QList<Player>& players() const { return m_players; }
    const Player* find(const QString& id) const;
    PlayerFolder folderOf(const Player& player) const;

    // The folder of our own beside the family's, and the list in it.
    QString playersFolder() const;
    QString rosterPath() const;

    RosterResult add(const QString& name, PlayerMark mark);
    RosterResult rename(const QString& id, const QString& name);
    RosterResult setMark(const QString& id, PlayerMark mark);
    // Moves the player's folder to the desktop's trash, never deletes it. Neither the first
    // player (their folder holds the family's questions) nor `playingId` can be removed.
    RosterResult remove(const QString& id, const QString& playingId);

    // Who played last: the first player until told otherwise.
    QString last() const;
    // Kept in the file once there is one; a family of one keeps it in memory only.
    RosterResult setLast(const QString& id);

    // Reads the list again from disk.
    void reload();

private:
    RosterResult write(const QList<Player>& players, const QString& last, int nextNumber);
    QString freeName(int number) const;

    PlayerFolder m_family;
    QList<Player> m_players;
    QString m_last;
    int m_nextNumber = 2; // ids already given out are never given again
    bool m_fileThere = false;
};
