#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

namespace lumara {

// A local HTTPS server for tests, on 127.0.0.1 at a port chosen by the system. It makes its
// own certificate authority and a server certificate signed by it (openssl), so a test trusts
// it by setting LUMARA_CA_FILE to caFile(); without that the certificate is untrusted.
//
// It serves the files of the folder given, subfolders included (GET /a/b.mp3 gives the file
// a/b.mp3 of the folder), from the byte a "Range: bytes=N-" header asks for (206), answers 404
// for anything else, and records every requested path in order (" from N" added for a range).
// Paths under these prefixes serve the named file misbehaving:
// - "/truncated/": the first request gets half and the connection drops; a resumed one the rest;
// - "/broken/": every request gets half of what it asked for and the connection drops;
// - "/stall/": half, then nothing with the connection open;
// - "/drip/": one byte a second;
// - "/insecure-redirect/": a redirect to the same path over plain http;
// - "/html/": a web page (text/html) instead.
// "/server-error" answers 500, anything under "/refuse/" 403. The server runs on Qt Network's
// QSslServer in a thread of its own, so it answers while the test's thread waits, and stops
// when the object is destroyed. The constructor throws std::runtime_error when the server
// cannot start.
class HttpsTestServer {
public:
    explicit HttpsTestServer(const QString &folder);
    HttpsTestServer(const HttpsTestServer &) = delete;
    HttpsTestServer &operator=(const HttpsTestServer &) = delete;
    ~HttpsTestServer();

    // "https://127.0.0.1:PORT/" followed by path (without its leading slash).
    QUrl url(const QString &path) const;
    // The certificate authority (PEM) that signed the server's certificate.
    QString caFile() const;
    // The paths of all requests so far, in the order they arrived ("/a.mp3", ...).
    QStringList requestedPaths() const;

private:
    class Worker;

    void makeCertificates();
    void run(const QString &program, const QStringList &arguments);
    // Called on the server's thread for every request.
    void record(const QString &path);

    QTemporaryDir _workspace;
    QThread _thread;
    Worker *_worker = nullptr;
    int _port = 0;
    mutable QMutex _pathsMutex;
    QStringList _paths;
};

} // namespace lumara
