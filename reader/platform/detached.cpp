#include "reader/platform/detached.h"

#include "reader/platform/lifetime.h"
#include "reader/platform/platform_log.h"
#include "reader/platform/superseded.h"

#include <exception>

namespace lumara {

namespace {

QCoro::Task<> reportFailure(QCoro::Task<> task, QString operation)
{
    try {
        co_await std::move(task);
    } catch (const ObjectGone &) {
        // The object the operation worked on went first: the operation ends with it.
    } catch (const Superseded &) {
        // Newer work took the operation's place: it ends without a word.
    } catch (const std::exception &error) {
        reportUnhandledError(operation, QString::fromUtf8(error.what()), std::current_exception());
    } catch (...) {
        reportUnhandledError(operation, QStringLiteral("unknown error"));
    }
}

} // namespace

void runDetached(QCoro::Task<> task, const QString &operation)
{
    // Tasks start eagerly; dropping the handle lets the guarded coroutine finish on its own.
    reportFailure(std::move(task), operation);
}

void reportUnhandledError(const QString &operation, const QString &error, const std::exception_ptr &exception)
{
    qCWarning(platformLog, "unhandled error in %s: %s", qPrintable(operation), qPrintable(error));
    emit UnhandledErrorReporter::instance().reported(operation, error, exception);
}

UnhandledErrorReporter &UnhandledErrorReporter::instance()
{
    static UnhandledErrorReporter reporter;
    return reporter;
}

} // namespace lumara
