#include "https_test_server.h"

#include <QFile>
#include <stdexcept>

namespace lumara {

namespace {

constexpr int startTimeoutMs = 15000;

// The server: prints its port, then serves until its standard input closes.
const char serverScript[] = R"PY(
import http.server, os, ssl, sys, threading, urllib.parse

root, cert, key, log_path = sys.argv[1:5]
log = open(log_path, "a", buffering=1)
log_lock = threading.Lock()

class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        with log_lock:
            log.write(self.path + "\n")
        truncated = self.path.startswith("/truncated/")
        name = self.path[len("/truncated/"):] if truncated else self.path.lstrip("/")
        name = urllib.parse.unquote(name.split("?")[0])
        path = os.path.realpath(os.path.join(root, name))
        inside = path.startswith(os.path.realpath(root) + os.sep)
        if not inside or not os.path.isfile(path):
            self.send_error(404, "Not Found")
            return
        data = open(path, "rb").read()
        self.send_response(200)
        self.send_header("Content-Type", "audio/mpeg")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if truncated:
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(2)
            return
        self.wfile.write(data)

class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass

server = Server(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
server.shutdown()
)PY";

} // namespace

HttpsTestServer::HttpsTestServer(const QString &folder)
{
    if (!_workspace.isValid())
        throw std::runtime_error("cannot make a temporary folder for the test server");
    makeCertificates();

    QFile script(_workspace.filePath("server.py"));
    if (!script.open(QIODevice::WriteOnly) || script.write(serverScript) < 0)
        throw std::runtime_error("cannot write the test server script");
    script.close();
    QFile(_workspace.filePath("requests.log")).open(QIODevice::WriteOnly);

    _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _process.start("python3", {script.fileName(), folder, _workspace.filePath("server.pem"),
                               _workspace.filePath("server.key"), _workspace.filePath("requests.log")});
    if (!_process.waitForStarted(startTimeoutMs))
        throw std::runtime_error("cannot start python3 for the test server");
    while (!_process.canReadLine()) {
        if (!_process.waitForReadyRead(startTimeoutMs))
            throw std::runtime_error("the test server did not report its port");
    }
    _port = _process.readLine().trimmed().toInt();
    if (_port <= 0)
        throw std::runtime_error("the test server reported no port");
}

HttpsTestServer::~HttpsTestServer()
{
    _process.closeWriteChannel();
    if (!_process.waitForFinished(3000)) {
        _process.kill();
        _process.waitForFinished(3000);
    }
}

QUrl HttpsTestServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1/%2").arg(_port).arg(path));
}

QString HttpsTestServer::caFile() const
{
    return _workspace.filePath("ca.pem");
}

QStringList HttpsTestServer::requestedPaths() const
{
    QFile log(_workspace.filePath("requests.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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
    extensionFile.write("basicConstraints=critical,CA:FALSE\n"
                        "keyUsage=critical,digitalSignature,keyEncipherment\n"
                        "extendedKeyUsage=serverAuth\n"
                        "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    extensionFile.close();

    const QStringList ecKey{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    run("openssl", QStringList{"req", "-x509"} + ecKey
                       + QStringList{"-keyout", caKey, "-out", ca, "-days", "2", "-subj", "/CN=Lumara test CA",
                                     "-addext", "basicConstraints=critical,CA:TRUE",
                                     "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
    run("openssl", QStringList{"req"} + ecKey
                       + QStringList{"-keyout", key, "-out", request, "-subj", "/CN=127.0.0.1"});
    run("openssl", {"x509", "-req", "-in", request, "-CA", ca, "-CAkey", caKey, "-CAcreateserial",
                    "-out", certificate, "-days", "2", "-extfile", extensions});
}

void HttpsTestServer::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(startTimeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("%1 failed: %2")
                                     .arg(program, QString::fromLocal8Bit(process.readAllStandardError()))
                                     .toStdString());
}

} // namespace lumara
