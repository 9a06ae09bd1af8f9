#pragma once

#include "reader/pages/page_change_handler.h"
#include "reader/pages/verse_location_loader.h"
#include "reader/platform/asset_reader.h"
#include "reader/platform/audio/concatenating_playlist.h"
#include "reader/recitation/recitation.h"
#include "reader/screen/reader_environment.h"
#include "reader/state/observable.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace lumara {

class AudioPlayer;
class QuranPageView;
struct ReaderState;
struct Setting;

// The state of the reader screen: the objects it creates once and owns until it goes (the
// audio player, the text of the go-to-page dialog, the pager, the playlist, and the page
// loading and recitation built on them) and the two bar flags.
class QuranAppState {
public:
    // Creates, in order: the player, the dialog text, the pager (inside `screen`, on the
    // setting's page), the playlist, the verse-location loader, the recitation and the
    // page-change handler; then hands the handler to the pager and starts `_init`.
    QuranAppState(Setting &setting, ReaderState &state, const ReaderEnvironment &environment, QWidget *screen);
    // Releases the player (its shutdown is not awaited), then the pager.
    ~QuranAppState();

    QuranAppState(const QuranAppState &) = delete;
    QuranAppState &operator=(const QuranAppState &) = delete;

    Setting &setting;
    ReaderState &state;

    AudioPlayer &player() { return *_player; }
    QuranPageView &pager() { return *_pager; }
    ConcatenatingPlaylist &playlist() { return _playlist; }
    VerseLocationLoader &loader() { return _loader; }
    Recitation &recitation() { return _recitation; }
    PageChangeHandler &pageChangeHandler() { return _pageChangeHandler; }

    // The text of the go-to-page dialog, kept between openings until goTo clears it.
    QString pageText;
    // The top bar is shown; the bottom player bar is shown.
    Observable<bool> barsVisible {true};
    Observable<bool> playerBarVisible {true};
    // The pager's jump to a page index, without animation.
    std::function<void(int)> jumpTo;

private:
    std::unique_ptr<AudioPlayer> _player;
    QuranPageView *_pager;
    ConcatenatingPlaylist _playlist;
    AssetReader _assets;
    VerseLocationLoader _loader;
    Recitation _recitation;
    PageChangeHandler _pageChangeHandler;
};

} // namespace lumara
