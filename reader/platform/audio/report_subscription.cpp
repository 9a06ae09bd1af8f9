/*
 * Owns a cancel callback and runs it at most once: a move hands it over and empties the source,
 * while reset(), destruction and being assigned over run it.
 */
#include "reader/platform/audio/report_subscription.h"

#include <utility>

namespace lumara {

ReportSubscription::ReportSubscription(std::function<void()> cancel) : _cancel(std::move(cancel))
{
}

ReportSubscription::ReportSubscription(ReportSubscription &&other) noexcept
    : _cancel(std::exchange(other._cancel, nullptr))
{
}

ReportSubscription &ReportSubscription::operator=(ReportSubscription &&other) noexcept
{
    if (this != &other) {
        reset();
        _cancel = std::exchange(other._cancel, nullptr);
    }
    return *this;
}

ReportSubscription::~ReportSubscription()
{
    reset();
}

void ReportSubscription::reset()
{
    // Emptied before the call, so a cancel that re-enters reset() finds nothing to run.
    if (auto cancel = std::exchange(_cancel, nullptr))
        cancel();
}

} // namespace lumara
