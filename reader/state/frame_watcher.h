#pragma once

#include "reader/state/observable.h"

#include <QObject>
#include <functional>
#include <vector>

namespace lumara {

// A part of the screen that watches observable values: every notification marks it for
// rebuild, and it rebuilds once at the next turn of the event loop with the values current
// then, however many notifications arrived in between.
class FrameWatcher : public QObject {
    Q_OBJECT
public:
    explicit FrameWatcher(std::function<void()> rebuild, QObject *parent = nullptr);

    template<typename T>
    FrameWatcher &watch(Observable<T> &observable)
    {
        _handles.push_back(observable.listen([this] { markNeedsRebuild(); }));
        return *this;
    }

    void markNeedsRebuild();

private:
    void rebuildNow();

    std::function<void()> _rebuild;
    std::vector<ListenerHandle> _handles;
    bool _pending = false;
};

} // namespace lumara
