#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QObject>

namespace lumara {

// One reader per preferences file: the first reader to start listens on a local socket named
// after its preferences file (in the user's runtime folder); a reader started later hands its
// request to the first and ends, so that two readers never share one preferences file.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject *parent = nullptr);

    // The socket of the readers of this preferences file.
    static QString socketPath();
    // Hands the request (one line) to the reader already running and waits until it was
    // taken; false when no reader answers.
    static bool passOn(const QByteArray &message);

    // Starts listening (a socket left behind by a reader that ended abruptly is replaced);
    // false when it cannot.
    bool listen();

signals:
    // A later start asked for this (the line it handed on).
    void requested(const QByteArray &message);

private:
    QLocalServer _server;
};

} // namespace lumara
