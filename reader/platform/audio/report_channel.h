#pragma once

#include "reader/platform/audio/report_subscription.h"

#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace lumara {

// The subscribers of one kind of report. A channel that replays hands every new subscriber
// the latest delivered report at once; every delivery then reaches the subscribers present
// when it starts (a handler may subscribe or cancel during a delivery).
template<typename Report>
class ReportChannel {
public:
    using Handler = std::function<void(Report)>;

    explicit ReportChannel(bool replaysLatest) : _replaysLatest(replaysLatest) { }

    ReportSubscription subscribe(Handler handler)
    {
        const quint64 id = ++_lastId;
        _subscribers->emplace(id, handler);
        if (_replaysLatest && _latest)
            handler(*_latest);
        std::weak_ptr<Subscribers> subscribers = _subscribers;
        return ReportSubscription([subscribers, id] {
            if (auto alive = subscribers.lock())
                alive->erase(id);
        });
    }

    void deliver(const Report &report)
    {
        _latest = report;
        std::vector<quint64> ids;
        for (const auto &[id, handler] : *_subscribers)
            ids.push_back(id);
        for (quint64 id : ids) {
            auto found = _subscribers->find(id);
            if (found == _subscribers->end())
                continue;
            Handler handler = found->second;
            handler(report);
        }
    }

    // Drops every subscriber: nothing is delivered to them any more.
    void closeAll() { _subscribers->clear(); }

private:
    using Subscribers = std::map<quint64, Handler>;

    bool _replaysLatest;
    std::shared_ptr<Subscribers> _subscribers = std::make_shared<Subscribers>();
    std::optional<Report> _latest;
    quint64 _lastId = 0;
};

} // namespace lumara
