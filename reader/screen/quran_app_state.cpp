#include "reader/screen/quran_app_state.h"

#include "reader/pages/quran_page_view.h"
#include "reader/platform/audio/audio_player.h"
#include "reader/platform/detached.h"
#include "reader/recitation/reciter_catalogue.h"
#include "reader/state/setting.h"

namespace lumara {

QuranAppState::QuranAppState(Setting &setting, ReaderState &state, const ReaderEnvironment &environment,
                             QWidget *screen)
    : setting(setting), state(state), _player(environment.createPlayer()),
      _pager(new QuranPageView(setting, state, environment.assetsFolder, screen)), _assets(environment.assetsFolder),
      _loader(state, _assets, [pager = _pager] { return pager->pageWidth(); }),
      _recitation(RecitationContext {state, setting, *_player, _playlist, *_pager, ReciterCatalogue::builtIn(),
                                     environment.audioBase}),
      _pageChangeHandler(setting, state, _loader, *_player)
{
    jumpTo = [pager = _pager](int pageIndex) {
        pager->jumpToPage(pageIndex);
    };
    _pager->setPageChangeHandler(&_pageChangeHandler);
    runDetached(_recitation.init(_loader), QStringLiteral("_init"));
}

QuranAppState::~QuranAppState()
{
    _pager->setPageChangeHandler(nullptr);
    _player->dispose();
    delete _pager;
}

} // namespace lumara
