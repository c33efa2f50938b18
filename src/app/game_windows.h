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
class TForm1;
struct Services;

class GameWindows : public QObject {
    Q_OBJECT
public:
    // `dialogs` are the real boxes, which must know the window they belong to; may be null.
    GameWindows(Services& services, MessageBoxDialogs* dialogs, QObject* parent = nullptr);
    ~GameWindows() override;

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
    Services& m_services;
    MessageBoxDialogs* m_dialogs;
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<FolderLock> m_lock;
    std::optional<QPoint> m_place;
};
