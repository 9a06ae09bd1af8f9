#pragma once

#include <functional>

namespace lumara {

// Keeps a report handler subscribed. Delivery stops when the subscription is destroyed or
// reset; a default-constructed subscription holds nothing.
class ReportSubscription {
public:
    ReportSubscription() = default;
    explicit ReportSubscription(std::function<void()> cancel);
    ReportSubscription(ReportSubscription &&other) noexcept;
    ReportSubscription &operator=(ReportSubscription &&other) noexcept;
    ReportSubscription(const ReportSubscription &) = delete;
    ReportSubscription &operator=(const ReportSubscription &) = delete;
    ~ReportSubscription();

    // Stops delivery now.
    void reset();

private:
    std::function<void()> _cancel;
};

} // namespace lumara
