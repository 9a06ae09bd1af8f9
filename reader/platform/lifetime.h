#pragma once

#include <memory>

namespace lumara {

// Thrown into a coroutine that resumes after the object it works on was destroyed. It is no
// std::exception on purpose: handlers of real failures do not take it for one, and it unwinds
// the coroutine and every coroutine awaiting it without touching the object. runDetached ends
// such an operation without a report.
struct ObjectGone { };

// Ties coroutines to the lifetime of the object that holds this member: such a coroutine
// takes a watch before its first suspension and calls ensureAlive() after each co_await.
class Lifetime {
public:
    class Watch {
    public:
        bool alive() const { return !_token.expired(); }
        // Throws ObjectGone when the object holding the Lifetime has been destroyed.
        void ensureAlive() const
        {
            if (!alive())
                throw ObjectGone {};
        }

    private:
        friend class Lifetime;
        explicit Watch(std::weak_ptr<const int> token) : _token(std::move(token)) { }
        std::weak_ptr<const int> _token;
    };

    Lifetime() = default;
    // A copy is a new object with a lifetime of its own.
    Lifetime(const Lifetime &) : Lifetime() { }
    Lifetime &operator=(const Lifetime &) { return *this; }

    Watch watch() const { return Watch(_token); }

private:
    std::shared_ptr<const int> _token = std::make_shared<const int>(0);
};

} // namespace lumara
