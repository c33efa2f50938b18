#pragma once
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

// Keeps a second start from playing on the same data folder, whose saves would overwrite each
// other. The first start holds a lock in the folder (a killed game's stale lock is taken over)
// and listens on a local socket that only its user can reach; a later start finds the lock, asks
// the running game to come to the front and leaves, touching no file.
class OneGamePerFolder : public QObject {
    Q_OBJECT
public:
    enum class Start {
        First,             // this game holds the folder
        AnotherCameForward, // a game runs on it and was asked to come to the front
        AnotherUnreachable, // a game runs on it but could not be asked
    };
    // The one request a running game takes from a later start.
    static constexpr const char* Request = "come-forward\n";

    explicit OneGamePerFolder(QString dataFolder, QObject* parent = nullptr);
    ~OneGamePerFolder() override;

    // Creates the folder when it does not exist yet (no other game can be using it then).
    Start claim();
    // The socket's name: the user's and the folder's, so that no two users or folders meet.
    static QString serverName(const QString& dataFolder);
    static QString message() { return QStringLiteral("ひらり文字玉2 はすでに起動しています。"); }

signals:
    void comeForwardRequested();

private:
    void listen();
    void clientConnected();

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
