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
      _assets(environment.assetsFolder), _loader(readerState, _assets, [pager = _pager] { return pager->pageWidth(); }),
      _recitation(RecitationContext {readerState, setting, *_player, _playlist, *_pager, ReciterCatalogue::builtIn(),
                                     _plan, environment.audioBase}),
      _pageChangeHandler(setting, _loader)
{
    jumpTo = [pager = _pager](int pageIndex) {
        pager->jumpToPage(pageIndex);
    };
    _pager->setPageChangeHandler(&_pageChangeHandler);
    // Whole pages fit between the bars, and the recited verse is kept out from under them;
    // known before the first page load, which makes the verse regions at the pages' width.
    _pager->setCoveredMargins(TopBar::kHeight, PlayerBar::kHeight);
    runDetached(_recitation.init(_loader), QStringLiteral("start of the recitation"));
}

QuranAppState::~QuranAppState()
{
    _pager->setPageChangeHandler(nullptr);
    _player->shutDown();
}

} // namespace lumara
