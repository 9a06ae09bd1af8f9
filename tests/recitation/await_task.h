#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <exception>

namespace lumara {

// Runs an event loop until the task completes, then rethrows its failure, if any. (A failure
// of a task awaited through QCoro::waitFor never reaches the caller and leaves it waiting.)
inline void awaitTask(QCoro::Task<> task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
    [](QCoro::Task<> awaited, QEventLoop &loop, bool &done, std::exception_ptr &failure) -> QCoro::Task<> {
        try {
            co_await std::move(awaited);
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        loop.quit();
    }(std::move(task), loop, done, failure);
    if (!done)
        loop.exec();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace lumara
