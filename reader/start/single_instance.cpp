/*
 * Lets a later start hand its request to the reader already running, over a local socket both find
 * by the same derived name. The later start sends one line and waits for "ok"; the listening side
 * answers and emits the line as a signal.
 */
#include "reader/start/single_instance.h"

#include "reader/platform/preferences_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace lumara {

namespace {

// How long a later start waits for the running reader to take its request.
constexpr int kAnswerMilliseconds = 3000;
// The most a request may hold: one short line.
constexpr qint64 kLongestRequest = 256;

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent)
{
    // Limits the socket to the same user; it takes effect only if set before listening.
    _server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *client = _server.nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (!client->canReadLine()) {
                    // An unfinished line stays buffered until more arrives, but a client that
                    // sends over 256 bytes without a line end is cut off.
                    if (client->bytesAvailable() > kLongestRequest)
                        client->abort();
                    return;
                }
                const QByteArray line = client->readLine(kLongestRequest);
                // The answer goes out before the signal, so the later start need not wait for what
                // the slots do.
                client->write("ok\n");
                client->flush();
                emit requested(line);
            });
        }
    });
}

QString SingleInstance::socketPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray preferences = QDir::cleanPath(PreferencesStore::defaultFilePath()).toUtf8();
    // Sixteen hex digits keep the socket's name short however long the preferences path is.
    const QByteArray key = QCryptographicHash::hash(preferences, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("%1/lumara-%2").arg(folder, QString::fromLatin1(key));
}

bool SingleInstance::passOn(const QByteArray &message)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(kAnswerMilliseconds))
        return false;
    // The other end acts only on a complete line, so the line end must be there.
    socket.write(message.endsWith('\n') ? message : message + '\n');
    if (!socket.waitForBytesWritten(kAnswerMilliseconds))
        return false;
    // The time limit holds for each wait, not for the whole answer.
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(kAnswerMilliseconds))
            return false;
    return socket.readLine().trimmed() == "ok";
}

bool SingleInstance::listen()
{
    // Call passOn first: removing the socket of a reader still running would make it unreachable
    // for later starts.
    const QString path = socketPath();
    if (_server.listen(path))
        return true;
    // Nobody answered on it (passOn failed before): a reader that ended abruptly left it.
    QLocalServer::removeServer(path);
    return _server.listen(path);
}

} // namespace lumara
