#include "app/game_windows.h"

#include "app/form1.h"
#include "instance/folder_lock.h"
#include "instance/one_game_per_folder.h"
#include "platform/message_box_dialogs.h"
#include "platform/window_centring.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

GameWindows::GameWindows(Services& services, MessageBoxDialogs* dialogs, QObject* parent)
    : QObject(parent), m_services(services), m_dialogs(dialogs) {}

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
    if (windowOpened) windowOpened(*m_form);
    if (m_place)
        m_form->move(*m_place);
    else
        WindowCentring::centre(m_form.get());
    emit currentChanged(m_form.get());
}
