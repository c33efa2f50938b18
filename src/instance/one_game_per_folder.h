#pragma once
#include "instance/folder_lock.h"

#include <QObject>
#include <QString>
#include <memory>

class Dialogs;
class QLocalServer;

// Keeps a second start from playing on the same data folder, whose saves would overwrite each
// other. The first start holds the folder's lock (FolderLock: whatever a game that ended left in
// it is taken over) and listens on a local socket that only its user can reach; a later start
// finds the lock held, asks the running game to come to the front and leaves, touching no file.
class OneGamePerFolder : public QObject {
    Q_OBJECT
public:
    enum class Start {
        First,                     // this game holds the folder
        FirstAfterAnotherComputer, // it holds it, over a lock left by a game on another computer
        FirstUnguarded,            // no lock can be held there (a folder in its place): it plays without
        AnotherCameForward,        // a game runs on it and was asked to come to the front
        AnotherUnreachable,        // a game runs on it but could not be asked
    };
    // The one request a running game takes from a later start.
    static constexpr const char* Request = "come-forward\n";
    static constexpr const char* LockName = ".hirari-mojidama.lock";

    explicit OneGamePerFolder(QString dataFolder, QObject* parent = nullptr);
    ~OneGamePerFolder() override;

    // Creates the folder when it does not exist yet (no other game can be using it then).
    Start claim();
    // Claims the folder and tells the player what they need to know of it; true when this start
    // plays.
    bool claim(Dialogs& dialogs);
    // The socket's name: the user's and the folder's, so that no two users or folders meet.
    static QString serverName(const QString& dataFolder);
    // What the player is told at such a start; empty when nothing.
    static QString message(Start start);

signals:
    void comeForwardRequested();

private:
    void listen();
    void clientConnected();

    QString m_folder;
    std::unique_ptr<FolderLock> m_lock;
    QLocalServer* m_server = nullptr;
};
