#pragma once
// The game window of the player now playing. Switching to another player closes it exactly as
// closing it by hand does (it saves, and a review or practice round is ended first) and opens the
// other player's, which offers to continue their game as a start does.
#include "platform/player_folder.h"

#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

class FolderLock;
class MessageBoxDialogs;
class PlayerRoster;
class TForm1;
struct Services;

class GameWindows : public QObject {
    Q_OBJECT
public:
    // `dialogs` are the real boxes, which must know the window they belong to; may be null.
    // Without a roster the window has no players to switch between.
    GameWindows(Services& services, MessageBoxDialogs* dialogs, PlayerRoster* roster = nullptr,
                QObject* parent = nullptr);
    ~GameWindows() override;

    // The player to start with: with two or more players the one chosen in the list, which
    // comes first; else, or when the list is closed, the one who played last.
    QString choosePlayerAtStart();
    // Opens the window of the player with `id`, saving the current one's game first.
    void openPlayer(const QString& id);
    const QString& playerId() const { return m_playerId; }
    // The list of players over the game window; choosing another switches to them.
    // Without a roster it does nothing.
    void showPlayerList();

    // Opens `folder`'s window, closing the one open now first. A folder of a player other than
    // the family's first is locked while played, as the family's folder is by the start.
    void open(const PlayerFolder& folder);
    TForm1* current() const { return m_form.get(); }
    // Closes the current window as its close button does (it saves) and forgets it.
    void closeCurrent();

    // Each new window, for what is wired to the window of the moment.
    std::function<void(TForm1&)> windowOpened;

signals:
    void currentChanged(TForm1* form);

private:
    void showPlayerOnButton();

    Services& m_services;
    MessageBoxDialogs* m_dialogs;
    PlayerRoster* m_roster;
    QString m_playerId;
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<FolderLock> m_lock;
    std::optional<QPoint> m_place;
};
