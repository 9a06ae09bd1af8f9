#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

namespace lumara {

// Starts an operation without waiting for it. A failure it ends with is not passed to
// anyone: it goes to the unhandled-error reporter, which writes one line to stderr naming the
// operation and the error, then calls the listener set with setUnhandledErrorListener. An
// operation whose object went first (ObjectGone, see lifetime.h) ends without a report.
void runDetached(QCoro::Task<> task, const QString &operation);

// Reports a failure that nobody awaited. Used by runDetached; public for the same purpose
// elsewhere (e.g. a failure delivered through a callback).
void reportUnhandledError(const QString &operation, const QString &error);

// The application shows unhandled errors too; tests observe them. Pass {} to remove.
void setUnhandledErrorListener(std::function<void(const QString &operation, const QString &error)> listener);

} // namespace lumara
