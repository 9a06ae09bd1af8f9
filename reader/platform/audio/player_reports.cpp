#include "reader/platform/audio/player_reports.h"

namespace lumara {

const char *processingStateName(ProcessingState state)
{
    switch (state) {
    case ProcessingState::idle:
        return "idle";
    case ProcessingState::loading:
        return "loading";
    case ProcessingState::buffering:
        return "buffering";
    case ProcessingState::ready:
        return "ready";
    case ProcessingState::completed:
        return "completed";
    }
    return "unknown";
}

} // namespace lumara
