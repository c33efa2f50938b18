#include "app/game_windows.h"

#include "app/form1.h"
#include "collection/collection_launcher.h"
#include "collection/collection_window.h"
#include "instance/folder_lock.h"
#include "instance/one_game_per_folder.h"
#include "platform/message_box_dialogs.h"
#include "platform/window_centring.h"
#include "play/play_controller.h"
#include "players/player_button.h"
#include "players/player_list_window.h"
#include "players/player_roster.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

GameWindows::GameWindows(Services& services, MessageBoxDialogs* dialogs, PlayerRoster* roster,
                         QObject* parent)
    : QObject(parent), m_services(services), m_dialogs(dialogs), m_roster(roster) {}

// A window still open at the end has been closed already (the program ends when it closes) or is
// being given up without a save, as before there were players.
GameWindows::~GameWindows() {
    if (m_dialogs) m_dialogs->setOwner(nullptr);
}

void GameWindows::closeCurrent() {
    if (!m_form) return;
    m_place = m_form->pos();
    // The last window closing would end the program before the next one is open.
    const bool quitOnClose = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    // As closing it by hand: it saves. One never shown has nothing to save yet.
    if (m_form->isVisible()) m_form->close();
    if (m_dialogs) m_dialogs->setOwner(nullptr);
    m_form.reset();
    // Only once the window has let go of the folder's files.
    m_lock.reset();
    QApplication::setQuitOnLastWindowClosed(quitOnClose);
}

void GameWindows::open(const PlayerFolder& folder) {
    closeCurrent();
    if (folder.path() != folder.familyPath()) {
        if (!QFileInfo(folder.path()).isDir()) QDir().mkpath(folder.path());
        m_lock = std::make_unique<FolderLock>(folder.file(QString::fromLatin1(OneGamePerFolder::LockName)));
        // The family's folder, held since the start, keeps every other start out; this lock
        // only tells an older game that the folder is in use.
        m_lock->tryLock();
    }
    m_form = std::make_unique<TForm1>(m_services, folder);
    if (m_dialogs) m_dialogs->setOwner(m_form.get());
    if (m_roster)
        connect(m_form.get(), &TForm1::playersRequested, this, &GameWindows::showPlayerList);
    else if (m_form->BtnPlayer)
        m_form->BtnPlayer->hide();
    if (windowOpened) windowOpened(*m_form);
    if (m_place)
        m_form->move(*m_place);
    else
        WindowCentring::centre(m_form.get());
    emit currentChanged(m_form.get());
}

QString GameWindows::choosePlayerAtStart() {
    QString id = m_roster->last();
    if (m_roster->players().size() < 2) return id;
    PlayerListWindow list(*m_roster, QString());
    list.showRoster(id);
    connect(&list, &PlayerListWindow::chosen, &list, [&id](const QString& chosen) { id = chosen; });
    WindowCentring::centre(&list);
    list.exec();
    // Removed meanwhile, or never there: the first player is always there.
    if (!m_roster->find(id)) id = PlayerRoster::firstId();
    return id;
}

void GameWindows::openPlayer(const QString& id) {
    const Player* player = m_roster->find(id);
    if (!player) return;
    m_playerId = id;
    const PlayerFolder folder = m_roster->folderOf(*player);
    open(folder);
    showPlayerOnButton();
    // Only a list that is on the disk says who played last: a family of one writes nothing.
    m_roster->setLast(id);
}

void GameWindows::showPlayerOnButton() {
    TForm1* form = current();
    if (!form || !form->BtnPlayer) return;
    if (const Player* player = m_roster ? m_roster->find(m_playerId) : nullptr) {
        form->BtnPlayer->setPlayer(player->name, player->mark);
        // The window takes the name from the button when it makes the collection; one made
        // already is told of a rename.
        if (CollectionWindow* w = form->Collection->window()) w->setPlayerName(player->name);
    }
}

void GameWindows::showPlayerList() {
    TForm1* form = current();
    if (!form || !m_roster) return;
    m_roster->reload();
    auto* list = new PlayerListWindow(*m_roster, m_playerId, form);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->setWindowModality(Qt::WindowModal);
    // The question's time stands still while the list is open, as for the settings.
    const bool rested = !form->Play->paused() && form->Play->answering();
    if (rested) form->Play->pause();
    auto switchTo = std::make_shared<QString>();
    connect(list, &PlayerListWindow::chosen, this, [this, switchTo](const QString& id) {
        if (id != m_playerId) *switchTo = id;
    });
    connect(list, &PlayerListWindow::rosterChanged, this, &GameWindows::showPlayerOnButton);
    connect(list, &QDialog::finished, this, [this, form, rested, switchTo] {
        if (!switchTo->isEmpty()) {
            // Once the list has gone: the window it belongs to closes.
            QMetaObject::invokeMethod(
                this,
                [this, id = *switchTo] {
                    openPlayer(id);
                    current()->show();
                },
                Qt::QueuedConnection);
            return;
        }
        if (rested && current() == form && form->Play->paused()) form->Play->goOn();
    });
    WindowCentring::centreOver(list, form);
    list->open();
}
