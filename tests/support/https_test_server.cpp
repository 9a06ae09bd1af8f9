/*
 * Serves a folder's files over HTTPS from a background thread, and can spoil a reply on purpose
 * depending on the path's prefix. The constructor creates certificates with openssl, loads them
 * into a TLS configuration, moves a Worker to the thread and waits until it listens, so the port
 * is known on return. In the Worker a connection passes from accept() to readRequest(), which
 * gathers and records the request, and on to serve(), which picks the reply. Replies end through
 * closeWhenWritten(), except stalled and dripped ones, which leave the connection open. The list
 * of paths is used from both threads, hence its mutex.
 */
#include "https_test_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <stdexcept>

namespace lumara {

namespace {

// Limit in milliseconds for each openssl command started by run().
constexpr int startTimeoutMs = 15000;
// Paths with these prefixes serve the named file misbehaving (see the class comment).
const QByteArray truncatedPrefix = "/truncated/";
const QByteArray brokenPrefix = "/broken/";
const QByteArray stallPrefix = "/stall/";
const QByteArray dripPrefix = "/drip/";
const QByteArray insecureRedirectPrefix = "/insecure-redirect/";
const QByteArray htmlPrefix = "/html/";
const QByteArray errorPath = "/server-error";
const QByteArray refusePrefix = "/refuse/";

// The first byte asked for by a "Range: bytes=N-" header; 0 without one.
qint64 rangeStart(const QByteArray &request)
{
    for (const QByteArray &line : request.split('\n')) {
        const QByteArray header = line.trimmed();
        // The prefix is 13 characters long and the final dash is one more: "Range: bytes=500-" has
        // 17, so mid(13, 3) gives "500". A range with an end, such as "bytes=0-99", does not match
        // and the whole file is served.
        if (header.toLower().startsWith("range: bytes=") && header.endsWith('-'))
            return header.mid(13, header.size() - 14).toLongLong();
    }
    return 0;
}

QByteArray statusOnly(const QByteArray &status)
{
    return "HTTP/1.0 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

// Closes the connection once everything written has gone out: cleanly, or (abruptly) as a
// connection lost mid-file.
void closeWhenWritten(QSslSocket *socket, bool abruptly)
{
    // Both buffers count: the first holds plain bytes not yet encrypted, the second encrypted
    // bytes not yet handed to the system. Closing with abort() while either is filled would lose
    // data the client is meant to get.
    const auto closeIfDone = [socket, abruptly] {
        if (socket->bytesToWrite() > 0 || socket->encryptedBytesToWrite() > 0)
            return;
        if (abruptly)
            socket->abort();
        else
            socket->disconnectFromHost();
    };
    QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, closeIfDone);
    // Covers the case where nothing is left to write, as no further signal would then come.
    closeIfDone();
}

} // namespace

// The server's side on its own thread: one QSslServer; each connection carries one GET.
class HttpsTestServer::Worker : public QSslServer {
public:
    // The root is kept in canonical form because serve() compares it with canonical file paths.
    Worker(QString folder, QSslConfiguration tls, HttpsTestServer &owner)
        : _root(QDir(folder).canonicalPath()), _owner(owner)
    {
        setSslConfiguration(tls);
        connect(this, &QSslServer::pendingConnectionAvailable, this, &Worker::accept);
        // A client that gives up on the certificate is its own business.
        connect(this, &QSslServer::errorOccurred, this, [](QSslSocket *socket) { socket->abort(); });
    }

private:
    void accept()
    {
        while (QTcpSocket *connection = nextPendingConnection()) {
            auto *socket = static_cast<QSslSocket *>(connection);
            // The server owns its sockets, so without this they would pile up until it is
            // destroyed.
            connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QSslSocket::readyRead, socket, [this, socket] { readRequest(socket); });
            // The request may have come with the handshake, before anyone listened.
            if (socket->bytesAvailable() > 0)
                readRequest(socket);
        }
    }

    void readRequest(QSslSocket *socket)
    {
        // A request can arrive in pieces. What came so far waits in the socket's "request"
        // property until the blank line that ends the headers is there.
        QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        if (!request.contains("\r\n\r\n")) {
            socket->setProperty("request", request);
            return;
        }
        // One reply per connection: bytes arriving later must not start a second one.
        disconnect(socket, &QSslSocket::readyRead, socket, nullptr);
        // "GET /a.mp3 HTTP/1.0" gives the path as its second word. A malformed line leaves the
        // path empty, which ends as a 404.
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        const QByteArray path = words.size() >= 2 ? words.at(1) : QByteArray();
        const qint64 from = rangeStart(request);
        // Recorded before the reply is written, so a test that has received a reply finds its path
        // in requestedPaths(). The path is kept raw, with its query and percent escapes.
        _owner.record(QString::fromUtf8(path) + (from > 0 ? QStringLiteral(" from %1").arg(from) : QString()));
        serve(socket, path, from);
    }

    void serve(QSslSocket *socket, const QByteArray &path, qint64 from)
    {
        if (path == errorPath) {
            socket->write(statusOnly("500 Internal Server Error"));
            closeWhenWritten(socket, false);
            return;
        }
        if (path.startsWith(refusePrefix)) {
            socket->write(statusOnly("403 Forbidden"));
            closeWhenWritten(socket, false);
            return;
        }
        QByteArray behaviour;
        // No prefix is the start of another, so at most one matches and their order does not
        // matter.
        for (const QByteArray &prefix :
             {truncatedPrefix, brokenPrefix, stallPrefix, dripPrefix, insecureRedirectPrefix, htmlPrefix}) {
            if (path.startsWith(prefix))
                behaviour = prefix;
        }
        // "/stall/a/b.mp3?x=1" becomes "a/b.mp3"; without a special prefix only the leading slash
        // goes.
        QByteArray name = path.mid(behaviour.isEmpty() ? 1 : behaviour.size());
        name = name.left(name.indexOf('?') < 0 ? name.size() : name.indexOf('?'));
        if (behaviour == insecureRedirectPrefix) {
            // The target is this server's own port, which speaks TLS, so a client that follows the
            // redirect finds no plain http there.
            socket->write("HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1:" + QByteArray::number(serverPort()) + '/'
                          + name + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            closeWhenWritten(socket, false);
            return;
        }
        if (behaviour == htmlPrefix) {
            const QByteArray page = "<!DOCTYPE html><html><body>Not here</body></html>";
            socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                          + QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
            closeWhenWritten(socket, false);
            return;
        }
        // Decoded only after the query was cut off, so an escaped question mark (%3F) stays part
        // of the file name.
        const QFileInfo file(QDir(_root).filePath(QString::fromUtf8(QByteArray::fromPercentEncoding(name))));
        const QString canonical = file.canonicalFilePath();
        QFile content(canonical);
        // The canonical path is empty for a missing file and has links and ".." resolved, so the
        // comparison sees where the file really is. The added slash matters: without it the root
        // "/tmp/a" would also match "/tmp/ab/x".
        if (canonical.isEmpty() || !canonical.startsWith(_root + QLatin1Char('/')) || !file.isFile()
            || !content.open(QIODevice::ReadOnly)) {
            socket->write(statusOnly("404 Not Found"));
            closeWhenWritten(socket, false);
            return;
        }
        const QByteArray data = content.readAll();
        from = std::clamp<qint64>(from, 0, data.size());
        const QByteArray rest = data.mid(from);
        // For a file of 1000 bytes asked from 400, the range reads "400-999/1000" and the length
        // is 600.
        if (from > 0)
            socket->write("HTTP/1.0 206 Partial Content\r\nContent-Type: audio/mpeg\r\nContent-Range: bytes "
                          + QByteArray::number(from) + '-' + QByteArray::number(data.size() - 1) + '/'
                          + QByteArray::number(data.size()) + "\r\nContent-Length: " + QByteArray::number(rest.size())
                          + "\r\nConnection: close\r\n\r\n");
        else
            socket->write("HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: "
                          + QByteArray::number(data.size()) + "\r\nConnection: close\r\n\r\n");
        // A truncated file breaks off once, halfway; a broken one on every request.
        const bool breaks = behaviour == brokenPrefix || (behaviour == truncatedPrefix && from == 0);
        // The headers have already announced the full length, so the client can tell that half is
        // missing. With 1000 bytes, "/truncated/" sends 500 and drops; resumed from 500 it sends
        // the other 500, where "/broken/" would send 250 and drop again.
        if (breaks) {
            socket->write(rest.left(rest.size() / 2));
            closeWhenWritten(socket, true);
        } else if (behaviour == stallPrefix) {
            socket->write(rest.left(rest.size() / 2)); // and then nothing, with the connection open
        } else if (behaviour == dripPrefix) {
            drip(socket, rest);
        } else {
            socket->write(rest);
            closeWhenWritten(socket, false);
        }
    }

    // Sends one byte a second.
    void drip(QSslSocket *socket, const QByteArray &data)
    {
        // As a child of the socket the timer ends with it, so a client that leaves stops the drip.
        auto *timer = new QTimer(socket);
        // The count is shared because the timer's function runs long after drip() has returned.
        // After the last byte the connection stays open, and Content-Length tells the client that
        // it has everything.
        auto sent = std::make_shared<qsizetype>(0);
        connect(timer, &QTimer::timeout, socket, [socket, data, sent] {
            if (*sent < data.size())
                socket->write(data.mid((*sent)++, 1));
        });
        timer->start(1000);
    }

    QString _root;
    HttpsTestServer &_owner;
};

HttpsTestServer::HttpsTestServer(const QString &folder)
{
    if (!_workspace.isValid())
        throw std::runtime_error("cannot make a temporary folder for the test server");
    makeCertificates();

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(_workspace.filePath("server.pem"));
    QFile keyFile(_workspace.filePath("server.key"));
    if (certificates.isEmpty() || !keyFile.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the test server's certificate");
    // The algorithm must match the key type requested in makeCertificates(); otherwise the key
    // comes out null.
    const QSslKey key(&keyFile, QSsl::Ec);
    if (key.isNull())
        throw std::runtime_error("cannot read the test server's key");
    tls.setLocalCertificate(certificates.first());
    tls.setPrivateKey(key);
    // Clients are not asked for a certificate of their own.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);

    _worker = new Worker(folder, tls, *this);
    _worker->moveToThread(&_thread);
    // The worker is deleted on its own thread as that thread ends, which happens after quit() in
    // the destructor or in the failure path below.
    QObject::connect(&_thread, &QThread::finished, _worker, &QObject::deleteLater);
    _thread.start();
    // listen() has to run on the thread the worker lives in. Blocking until it is done also lets
    // that thread set _port without a lock. Port 0 asks the system for a free one.
    QMetaObject::invokeMethod(
        _worker, [this] { _port = _worker->listen(QHostAddress::LocalHost, 0) ? _worker->serverPort() : 0; },
        Qt::BlockingQueuedConnection);
    // The destructor does not run when a constructor throws, and a QThread must not be destroyed
    // while running, so the thread is stopped here first.
    if (_port <= 0) {
        _thread.quit();
        _thread.wait();
        throw std::runtime_error("the test server cannot listen on 127.0.0.1");
    }
}

HttpsTestServer::~HttpsTestServer()
{
    // The wait is needed because the worker uses the mutex and the path list, which are destroyed
    // before the thread object.
    _thread.quit();
    _thread.wait();
}

QUrl HttpsTestServer::url(const QString &path) const
{
    // The path is filled in last, so that an escape in it such as %20 is not taken for a place
    // marker.
    return QUrl(QStringLiteral("https://127.0.0.1:%1/%2").arg(_port).arg(path));
}

QString HttpsTestServer::caFile() const
{
    return _workspace.filePath("ca.pem");
}

QStringList HttpsTestServer::requestedPaths() const
{
    const QMutexLocker lock(&_pathsMutex);
    return _paths;
}

void HttpsTestServer::record(const QString &path)
{
    const QMutexLocker lock(&_pathsMutex);
    _paths << path;
}

void HttpsTestServer::makeCertificates()
{
    const QString ca = _workspace.filePath("ca.pem");
    const QString caKey = _workspace.filePath("ca.key");
    const QString key = _workspace.filePath("server.key");
    const QString request = _workspace.filePath("server.csr");
    const QString certificate = _workspace.filePath("server.pem");
    const QString extensions = _workspace.filePath("server.ext");
    QFile extensionFile(extensions);
    if (!extensionFile.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the certificate extensions");
    // The URL names the host by address, so the certificate needs an IP entry among its
    // alternative names.
    extensionFile.write("basicConstraints=critical,CA:FALSE\n"
                        "keyUsage=critical,digitalSignature,keyEncipherment\n"
                        "extendedKeyUsage=serverAuth\n"
                        "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    // Closing flushes the text to disk before openssl reads it.
    extensionFile.close();

    // With -nodes the keys are not encrypted, so neither openssl nor QSslKey needs a passphrase.
    const QStringList ecKey {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    run("openssl",
        QStringList {"req", "-x509"} + ecKey
            + QStringList {"-keyout", caKey, "-out", ca, "-days", "2", "-subj", "/CN=Lumara test CA", "-addext",
                           "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
    run("openssl",
        QStringList {"req"} + ecKey + QStringList {"-keyout", key, "-out", request, "-subj", "/CN=127.0.0.1"});
    // Needs the results of both commands above. The extensions are added here, at signing, as the
    // request does not carry them.
    run("openssl",
        {"x509", "-req", "-in", request, "-CA", ca, "-CAkey", caKey, "-CAcreateserial", "-out", certificate, "-days",
         "2", "-extfile", extensions});
}

void HttpsTestServer::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished() also returns false when the program could not be started, so a missing
    // openssl ends in the same exception.
    if (!process.waitForFinished(startTimeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("%1 failed: %2")
                                     .arg(program, QString::fromLocal8Bit(process.readAllStandardError()))
                                     .toStdString());
}

} // namespace lumara
