#pragma once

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
// audio player, the text of the go-to-page dialog, the playlist, the page assets and the
// recitation built on them, page loads included), the pager it creates inside the screen (a child widget of the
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
    // setting's page), the playlist, the asset reader and the recitation; then lets the
    // recitation follow the pager's reports, gives the pager the heights of the bars over it
    // and starts the recitation.
    QuranAppState(Setting &setting, ReaderState &readerState, const ReaderEnvironment &environment, QWidget *screen);
    // Releases the player (its shutdown is not awaited).
    ~QuranAppState() override;

    AudioPlayer &player() { return *_player; }
    QuranPageView &pager() { return *_pager; }
    ConcatenatingPlaylist &playlist() { return _playlist; }
    Recitation &recitation() { return _recitation; }
    StudyPlan &plan() { return _plan; }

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
    StudyPlan _plan;
    Recitation _recitation;
};

} // namespace lumara
