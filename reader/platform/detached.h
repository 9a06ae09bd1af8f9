#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <exception>

namespace lumara {

// Starts an operation without waiting for it. A failure it ends with is not passed to
// anyone: it goes to the unhandled-error reporter, which writes one line to stderr naming the
// operation and the error, then emits UnhandledErrorReporter::reported. An operation whose
// object went first (ObjectGone, see lifetime.h) or that newer work replaced (Superseded, see
// superseded.h) ends without a report.
void runDetached(QCoro::Task<> task, const QString &operation);

// Reports a failure that nobody awaited, with the exception it was when there is one (for a
// receiver to tell its kind). Used by runDetached; public for the same purpose elsewhere
// (e.g. a failure delivered through a callback).
void reportUnhandledError(const QString &operation, const QString &error, const std::exception_ptr &exception = {});

// Where unhandled errors are announced, for the screen to show them and for tests to observe
// them; a connection ends with its receiver.
class UnhandledErrorReporter : public QObject {
    Q_OBJECT
public:
    static UnhandledErrorReporter &instance();

signals:
    void reported(const QString &operation, const QString &error, const std::exception_ptr &exception);
};

} // namespace lumara
