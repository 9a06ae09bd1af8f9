#include "reader/screen/player_bar.h"

#include "reader/screen/bar_button.h"
#include "reader/screen/play_pause_button.h"
#include "reader/screen/popup_menu.h"
#include "reader/screen/repeat_button.h"
#include "reader/screen/screen_colors.h"
#include "reader/state/reader_state.h"


namespace lumara {

PlayerBar::PlayerBar(ReaderState &state, const QStringList &reciterNames, QWidget *parent)
    : Bar(parent), repeat_(new RepeatButton(state.repetitionCount, this)),
      previous_(new BarButton(Glyph::skipNext, playerBarIconColor(), QString(), this)),
      playPause_(new PlayPauseButton(state.isPlaying, this)),
      stop_(new BarButton(Glyph::stop, playerBarIconColor(), QString(), this)),
      next_(new BarButton(Glyph::skipPrevious, playerBarIconColor(), QString(), this)),
      reciter_(new BarButton(Glyph::speakingHead, playerBarIconColor(), QStringLiteral("القارئ"), this)),
      reciterMenu_(new PopupMenu(reciterNames, this))
{
    reciter_->setMenu(reciterMenu_);
    reciter_->setPopupMode(QToolButton::InstantPopup);

    layOutRow({repeat_, previous_, playPause_, stop_, next_, reciter_}, RowPlacement::centred);

    connect(repeat_, &QToolButton::clicked, this, &PlayerBar::repeatPressed);
    connect(previous_, &QToolButton::clicked, this, &PlayerBar::previousVersePressed);
    connect(playPause_, &QToolButton::clicked, this, &PlayerBar::playPausePressed);
    connect(stop_, &QToolButton::clicked, this, &PlayerBar::stopPressed);
    connect(next_, &QToolButton::clicked, this, &PlayerBar::nextVersePressed);
    connect(reciterMenu_, &PopupMenu::chosen, this, &PlayerBar::reciterChosen);
}

} // namespace lumara
