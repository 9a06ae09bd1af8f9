#include "reader/recitation/playlist_editor.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/recitation/playlist_builder.h"
#include "reader/recitation/recitation_context.h"
#include "reader/recitation/run_editor.h"
#include "reader/state/reader_state.h"

#include <algorithm>

namespace lumara {

namespace {

// Holds updatingPlayList true for as long as it lives. At the end, while playing, track takes
// the player's current item, which the ignored reports had moved: an edit queued next starts
// its shrink from the item really being played, and the verse steps count from it. An edit
// that ends because the editor is gone leaves everything alone.
class UpdatingFlag {
public:
    UpdatingFlag(ReaderState &state, const AudioPlayer &player, Lifetime::Watch editor)
        : state_(state), player_(player), editor_(std::move(editor))
    {
        state_.updatingPlayList = true;
    }
    UpdatingFlag(const UpdatingFlag &) = delete;
    UpdatingFlag &operator=(const UpdatingFlag &) = delete;
    ~UpdatingFlag()
    {
        if (!editor_.alive())
            return;
        state_.updatingPlayList = false;
        const std::optional<int> current = player_.currentIndex();
        if (state_.isPlaying && current)
            state_.track = *current;
    }

private:
    ReaderState &state_;
    const AudioPlayer &player_;
    Lifetime::Watch editor_;
};

} // namespace

PlaylistEditor::PlaylistEditor(const RecitationContext &context) : context_(context) {}

QCoro::Task<> PlaylistEditor::prepareList()
{
    co_await queue_.run([this]() -> QCoro::Task<> {
        // The builder lays the page out for the count it reads before its first wait.
        layoutCount_ = std::max(1, context_.state.repetitionCount.value());
        co_await lumara::prepareList(context_);
    });
}

QCoro::Task<> PlaylistEditor::updatePlayList()
{
    co_await queue_.run([this] { return bringRunsToCount(); });
}

QCoro::Task<> PlaylistEditor::bringRunsToCount()
{
    ReaderState &state = context_.state;
    const int target = state.repetitionCount;
    if (target == layoutCount_)
        co_return;

    UpdatingFlag updating(state, context_.player, lifetime_.watch());
    if (target < layoutCount_) {
        co_await shrinkRuns(state, context_.playlist);
        layoutCount_ = 1;
    }
    while (layoutCount_ < target) {
        co_await growRuns(state, context_.playlist);
        ++layoutCount_;
    }
}

} // namespace lumara
