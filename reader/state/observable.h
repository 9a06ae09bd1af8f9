#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace lumara {

// Keeps a listener of an Observable registered for as long as it lives.
class ListenerHandle {
public:
    ListenerHandle() = default;
    explicit ListenerHandle(std::function<void()> remove) : remove_(std::move(remove)) {}
    ListenerHandle(ListenerHandle &&other) noexcept : remove_(std::exchange(other.remove_, {})) {}
    ListenerHandle &operator=(ListenerHandle &&other) noexcept
    {
        if (this != &other) {
            reset();
            remove_ = std::exchange(other.remove_, {});
        }
        return *this;
    }
    ListenerHandle(const ListenerHandle &) = delete;
    ListenerHandle &operator=(const ListenerHandle &) = delete;
    ~ListenerHandle() { reset(); }

    void reset()
    {
        if (remove_)
            std::exchange(remove_, {})();
    }

private:
    std::function<void()> remove_;
};

// A value that tells its listeners when it changes. Assigning an equal value does nothing;
// assigning a different value stores it and then notifies every listener, before the
// assignment returns.
template<typename T>
class Observable {
public:
    explicit Observable(T initial = T{}) : value_(std::move(initial)) {}
    Observable(const Observable &) = delete;
    Observable &operator=(const Observable &) = delete;

    const T &value() const { return value_; }
    operator const T &() const { return value_; }

    Observable &operator=(const T &value)
    {
        set(value);
        return *this;
    }

    void set(const T &value)
    {
        if (value == value_)
            return;
        value_ = value;
        // Listeners may add or remove listeners while being notified; walk a snapshot of keys.
        std::vector<int> keys;
        keys.reserve(listeners_->size());
        for (const auto &[key, _] : *listeners_)
            keys.push_back(key);
        const auto listeners = listeners_;
        for (int key : keys) {
            const auto found = listeners->find(key);
            if (found != listeners->end())
                found->second();
        }
    }

    [[nodiscard]] ListenerHandle listen(std::function<void()> listener)
    {
        const int key = nextKey_++;
        listeners_->emplace(key, std::move(listener));
        std::weak_ptr<Listeners> weak = listeners_;
        return ListenerHandle([weak, key] {
            if (const auto listeners = weak.lock())
                listeners->erase(key);
        });
    }

private:
    using Listeners = std::map<int, std::function<void()>>;

    T value_;
    std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();
    int nextKey_ = 0;
};

} // namespace lumara
