#include "reader/screen/quran_app_state.h"

#include "reader/pages/quran_page_view.h"
#include "reader/platform/audio/audio_player.h"
#include "reader/platform/detached.h"
#include "reader/recitation/reciter_catalogue.h"
#include "reader/screen/player_bar.h"
#include "reader/screen/top_bar.h"
#include "reader/state/setting.h"

namespace lumara {

QuranAppState::QuranAppState(Setting &setting, ReaderState &readerState, const ReaderEnvironment &environment,
                             QWidget *screen)
    : _player(environment.createPlayer(environment)),
      _pager(new QuranPageView(setting, readerState, environment.assetsFolder, screen)),
      _assets(environment.assetsFolder),
      _recitation(RecitationContext {readerState, setting, *_player, _playlist, *_pager, _assets,
                                     ReciterCatalogue::builtIn(), _plan, environment.audioBase})
{
    jumpTo = [pager = _pager](int pageIndex) {
        pager->jumpToPage(pageIndex);
    };
    _recitation.pageChanges().follow(*_pager);
    // Whole pages fit between the bars, and the recited verse is kept out from under them;
    // known before the first page load, which makes the verse regions at the pages' width.
    _pager->setCoveredMargins(TopBar::kHeight, PlayerBar::kHeight);
    runDetached(_recitation.init(), QStringLiteral("start of the recitation"));
}

QuranAppState::~QuranAppState()
{
    _player->shutDown();
}

} // namespace lumara
