#include "instance/one_game_per_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <unistd.h>

namespace {
constexpr int WaitMs = 1000;
constexpr qsizetype RequestSize = 13; // "come-forward\n"
} // namespace

OneGamePerFolder::OneGamePerFolder(QString dataFolder, QObject* parent)
    : QObject(parent), m_folder(std::move(dataFolder)) {}

OneGamePerFolder::~OneGamePerFolder() = default;

QString OneGamePerFolder::serverName(const QString& dataFolder) {
    const QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    const QByteArray key = QString::number(getuid()).toUtf8() + '\n' +
                           (canonical.isEmpty() ? dataFolder : canonical).toUtf8();
    return QStringLiteral("hirari-mojidama-") +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
}

OneGamePerFolder::Start OneGamePerFolder::claim() {
    if (!QFileInfo(m_folder).isDir()) QDir().mkpath(m_folder);
    m_lock = std::make_unique<QLockFile>(m_folder + QStringLiteral("/.hirari-mojidama.lock"));
    // Only a lock whose process has gone is stale, however old.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0) || m_lock->error() != QLockFile::LockFailedError) {
        // Held, or the folder cannot take a lock at all (read-only): the game plays on as before.
        listen();
        return Start::First;
    }
    m_lock.reset();
    QLocalSocket socket;
    socket.connectToServer(serverName(m_folder));
    if (!socket.waitForConnected(WaitMs)) return Start::AnotherUnreachable;
    socket.write(Request);
    if (!socket.waitForBytesWritten(WaitMs)) return Start::AnotherUnreachable;
    socket.disconnectFromServer();
    return Start::AnotherCameForward;
}

void OneGamePerFolder::listen() {
    if (!m_lock || !m_lock->isLocked()) return;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverName(m_folder);
    // We hold the lock: a socket left by a killed game is stale.
    if (!m_server->listen(name)) {
        QLocalServer::removeServer(name);
        m_server->listen(name);
    }
    connect(m_server, &QLocalServer::newConnection, this, &OneGamePerFolder::clientConnected);
}

void OneGamePerFolder::clientConnected() {
    while (QLocalSocket* client = m_server->nextPendingConnection()) {
        client->setReadBufferSize(RequestSize);
        // The request, and nothing else, within a second; anything else is dropped unread.
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            if (client->bytesAvailable() < RequestSize) return;
            const QByteArray got = client->read(RequestSize);
            client->disconnectFromServer();
            if (got == Request) emit comeForwardRequested();
        });
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        QTimer::singleShot(WaitMs, client, [client] { client->abort(); });
    }
}
