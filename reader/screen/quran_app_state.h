#pragma once

#include "reader/pages/page_change_handler.h"
#include "reader/pages/verse_location_loader.h"
#include "reader/platform/asset_reader.h"
#include "reader/platform/audio/concatenating_playlist.h"
#include "reader/recitation/recitation.h"
#include "reader/recitation/study_plan.h"
#include "reader/screen/reader_environment.h"

#include <QObject>
#include <QProperty>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace lumara {

class AudioPlayer;
class QuranPageView;
class ReaderState;
struct Setting;

// The state of the reader screen: the objects it creates once and owns until it goes (the
// audio player, the text of the go-to-page dialog, the playlist, and the page loading and
// recitation built on them), the pager it creates inside the screen (a child widget of the
// screen, which owns it), and the two bar flags.
class QuranAppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool barsVisible MEMBER barsVisible)
    Q_PROPERTY(bool playerBarVisible MEMBER playerBarVisible)

signals:
    void barsVisibleChanged();
    void playerBarVisibleChanged();

public:
    // Creates, in order: the player, the dialog text, the pager (inside `screen`, on the
    // setting's page), the playlist, the verse-location loader, the recitation and the
    // page-change handler; then hands the handler and the heights of the bars over it to the
    // pager and starts `_init`.
    QuranAppState(Setting &setting, ReaderState &readerState, const ReaderEnvironment &environment, QWidget *screen);
    // Releases the player (its shutdown is not awaited) and detaches the pager from the
    // page-change handler.
    ~QuranAppState() override;

    AudioPlayer &player() { return *_player; }
    QuranPageView &pager() { return *_pager; }
    ConcatenatingPlaylist &playlist() { return _playlist; }
    VerseLocationLoader &loader() { return _loader; }
    Recitation &recitation() { return _recitation; }
    StudyPlan &plan() { return _plan; }
    PageChangeHandler &pageChangeHandler() { return _pageChangeHandler; }

    // The text of the go-to-page dialog, kept between openings until goTo clears it.
    QString pageText;
    // The top bar is shown; the bottom player bar is shown. Assigning a different value emits
    // the flag's changed signal.
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(QuranAppState, bool, barsVisible, true, &QuranAppState::barsVisibleChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(QuranAppState, bool, playerBarVisible, true,
                                         &QuranAppState::playerBarVisibleChanged)
    // The pager's jump to a page index, without animation.
    std::function<void(int)> jumpTo;

private:
    std::unique_ptr<AudioPlayer> _player;
    QuranPageView *_pager;
    ConcatenatingPlaylist _playlist;
    AssetReader _assets;
    VerseLocationLoader _loader;
    StudyPlan _plan;
    Recitation _recitation;
    PageChangeHandler _pageChangeHandler;
};

} // namespace lumara
