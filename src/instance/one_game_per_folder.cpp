#include "instance/one_game_per_folder.h"
#include "platform/dialogs.h"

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
    m_lock = std::make_unique<FolderLock>(m_folder + QLatin1Char('/') + QLatin1String(LockName));
    switch (m_lock->tryLock()) {
    case FolderLock::Result::Taken:
        listen();
        return Start::First;
    case FolderLock::Result::TakenFromAnotherHost:
        listen();
        return Start::FirstAfterAnotherComputer;
    case FolderLock::Result::NotUsable:
        return Start::FirstUnguarded;
    case FolderLock::Result::Unavailable:
        // A read-only folder: the game plays on as before, without a word.
        return Start::First;
    case FolderLock::Result::Held:
        break;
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

bool OneGamePerFolder::claim(Dialogs& dialogs) {
    const Start start = claim();
    if (const QString text = message(start); !text.isEmpty()) dialogs.message(text);
    return start == Start::First || start == Start::FirstAfterAnotherComputer ||
           start == Start::FirstUnguarded;
}

QString OneGamePerFolder::message(Start start) {
    switch (start) {
    case Start::First:
    case Start::AnotherCameForward:
        break;
    case Start::FirstAfterAnotherComputer:
        return QStringLiteral("ほかのコンピューターが、このゲームのデータを使っているかもしれません。");
    case Start::FirstUnguarded:
        return QStringLiteral(
                   "データのフォルダーにある「%1」が使えないので、ひらり文字玉2 が二つ同時に動いて"
                   "いないかをたしかめられません。このまま遊べますが、ゲームは一つだけ起動してください。")
            .arg(QLatin1String(LockName));
    case Start::AnotherUnreachable:
        return QStringLiteral("ひらり文字玉2 はすでに起動しています。");
    }
    return {};
}

void OneGamePerFolder::listen() {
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
