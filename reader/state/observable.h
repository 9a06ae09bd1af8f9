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
    explicit ListenerHandle(std::function<void()> remove) : _remove(std::move(remove)) { }
    ListenerHandle(ListenerHandle &&other) noexcept : _remove(std::exchange(other._remove, {})) { }
    ListenerHandle &operator=(ListenerHandle &&other) noexcept
    {
        if (this != &other) {
            reset();
            _remove = std::exchange(other._remove, {});
        }
        return *this;
    }
    ListenerHandle(const ListenerHandle &) = delete;
    ListenerHandle &operator=(const ListenerHandle &) = delete;
    ~ListenerHandle() { reset(); }

    void reset()
    {
        if (_remove)
            std::exchange(_remove, {})();
    }

private:
    std::function<void()> _remove;
};

// A value that tells its listeners when it changes. Assigning an equal value does nothing;
// assigning a different value stores it and then notifies every listener, before the
// assignment returns.
template<typename T>
class Observable {
public:
    explicit Observable(T initial = T {}) : _value(std::move(initial)) { }
    Observable(const Observable &) = delete;
    Observable &operator=(const Observable &) = delete;

    const T &value() const { return _value; }
    operator const T &() const { return _value; }

    Observable &operator=(const T &value)
    {
        set(value);
        return *this;
    }

    void set(const T &value)
    {
        if (value == _value)
            return;
        _value = value;
        // Listeners may add or remove listeners while being notified; walk a snapshot of keys.
        std::vector<int> keys;
        keys.reserve(_listeners->size());
        for (const auto &[key, _] : *_listeners)
            keys.push_back(key);
        const auto listeners = _listeners;
        for (int key : keys) {
            const auto found = listeners->find(key);
            if (found != listeners->end())
                found->second();
        }
    }

    [[nodiscard]] ListenerHandle listen(std::function<void()> listener)
    {
        const int key = _nextKey++;
        _listeners->emplace(key, std::move(listener));
        std::weak_ptr<Listeners> weak = _listeners;
        return ListenerHandle([weak, key] {
            if (const auto listeners = weak.lock())
                listeners->erase(key);
        });
    }

private:
    using Listeners = std::map<int, std::function<void()>>;

    T _value;
    std::shared_ptr<Listeners> _listeners = std::make_shared<Listeners>();
    int _nextKey = 0;
};

} // namespace lumara
