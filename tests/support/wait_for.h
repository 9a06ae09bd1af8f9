#pragma once

// Runs a coroutine to completion in a nested event loop and passes on its result or its
// failure. QCoro's own waitFor never returns when the coroutine fails, so tests use this.

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <exception>
#include <optional>

namespace lumara::testing {

// Runs what is queued now and what that queues in turn: posted events, zero-time timers,
// coroutines resumed by them. Waits for nothing on other threads and never sleeps.
inline void runQueued()
{
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
}

template<typename T>
T waitFor(QCoro::Task<T> task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                result = true;
            } else {
                result = co_await std::move(task);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done)
        loop.exec();
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

} // namespace lumara::testing
