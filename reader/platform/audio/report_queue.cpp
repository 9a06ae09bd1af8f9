/*
 * Runs posted callbacks first in, first out on the caller's stack: post() and the end of a Hold
 * both drain the queue, unless another Hold remains or a drain is already running.
 */
#include "reader/platform/audio/report_queue.h"

#include <utility>

namespace lumara {

ReportQueue::Hold::Hold(ReportQueue *queue) : _queue(queue)
{
    ++_queue->_holds;
}

ReportQueue::Hold::~Hold()
{
    --_queue->_holds;
    _queue->deliverPending();
}

ReportQueue::Hold ReportQueue::hold()
{
    return Hold(this);
}

void ReportQueue::post(std::function<void()> emission)
{
    _pending.push_back(std::move(emission));
    deliverPending();
}

void ReportQueue::clear()
{
    _pending.clear();
}

void ReportQueue::deliverPending()
{
    if (_holds > 0 || _delivering)
        return;
    _delivering = true;
    // Clears the flag even when an emission throws; otherwise later posts would only pile up.
    struct Release {
        bool &flag;
        ~Release() { flag = false; }
    } release {_delivering};
    while (!_pending.empty()) {
        auto next = std::move(_pending.front());
        _pending.pop_front();
        next();
    }
}

} // namespace lumara
