/*
 * Builds a row of playback controls and turns their clicks and choices into the bar's own signals.
 * It starts or changes no playback itself; that is left to whoever connects to those signals. The
 * interface direction is read while the bar is being built and decides only which glyphs the two
 * skip buttons get.
 */
#include "reader/screen/player_bar.h"

#include "reader/screen/bar_button.h"
#include "reader/screen/keyboard_shortcuts.h"
#include "reader/screen/interface_language.h"
#include "reader/screen/play_pause_button.h"
#include "reader/screen/popup_menu.h"
#include "reader/screen/range_button.h"
#include "reader/screen/repeat_button.h"
#include "reader/screen/screen_colors.h"
#include "reader/screen/speed_button.h"
#include "reader/state/reader_state.h"

namespace lumara {

namespace {
// The previous verse lies where the book comes from: to the right in Arabic, where the
// skip-next glyph points, to the left in English.
bool rightToLeft()
{
    // Only the drawing depends on this: in Arabic _previous shows skipNext and still emits
    // previousVersePressed.
    return interfaceDirection() == Qt::RightToLeft;
}
} // namespace

// The controls and the reciter menu get the bar as their parent, so Qt deletes them together with
// it and the raw pointers need no cleanup.
PlayerBar::PlayerBar(const ReaderState &readerState, const StudyPlan &plan, const QStringList &reciterNames,
                     QWidget *parent)
    : Bar(parent), _repeat(new RepeatButton(readerState, this)), _speed(new SpeedButton(this)),
      // Mirrored in Arabic: previous verse draws skip-next, next verse skip-previous.
      _previous(new BarButton(rightToLeft() ? Glyph::skipNext : Glyph::skipPrevious, playerBarIconColor(),
                              shortcutToolTip(ReaderCommand::previousVerse), this)),
      _playPause(new PlayPauseButton(readerState, this)),
      _stop(new BarButton(Glyph::stop, playerBarIconColor(), shortcutToolTip(ReaderCommand::stopRecitation), this)),
      _next(new BarButton(rightToLeft() ? Glyph::skipPrevious : Glyph::skipNext, playerBarIconColor(),
                          shortcutToolTip(ReaderCommand::nextVerse), this)),
      _reciter(new BarButton(Glyph::speakingHead, playerBarIconColor(), tr("القارئ"), this)),
      _reciterMenu(new PopupMenu(reciterNames, this)), _range(new RangeButton(plan, this))
{
    // Switches on type-to-filter; the text is the hint shown while nothing is typed.
    _reciterMenu->setFilterable(tr("اكتب اسم القارئ"));
    _reciter->setMenu(_reciterMenu);
    // In this mode a press opens the menu at once instead of triggering the button, so the choice
    // is taken from _reciterMenu below and _reciter's clicked signal is left unconnected.
    _reciter->setPopupMode(QToolButton::InstantPopup);

    layOutRow({_repeat, _speed, _previous, _playPause, _stop, _next, _reciter, _range}, RowPlacement::centred);

    // _range gets no connection here; it is reached through rangeButton().
    connect(_repeat, &QToolButton::clicked, this, &PlayerBar::repeatPressed);
    connect(_speed, &SpeedButton::chosen, this, &PlayerBar::speedChosen);
    connect(_previous, &QToolButton::clicked, this, &PlayerBar::previousVersePressed);
    connect(_playPause, &QToolButton::clicked, this, &PlayerBar::playPausePressed);
    connect(_stop, &QToolButton::clicked, this, &PlayerBar::stopPressed);
    connect(_next, &QToolButton::clicked, this, &PlayerBar::nextVersePressed);
    connect(_reciterMenu, &PopupMenu::chosen, this, &PlayerBar::reciterChosen);
}

} // namespace lumara
