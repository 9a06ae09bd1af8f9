#include "reader/screen/quran_app_state.h"

#include "reader/pages/quran_page_view.h"
#include "reader/platform/audio/audio_player.h"
#include "reader/platform/detached.h"
#include "reader/recitation/reciter_catalogue.h"
#include "reader/state/setting.h"

namespace lumara {

QuranAppState::QuranAppState(Setting &setting, ReaderState &state, const ReaderEnvironment &environment,
                             QWidget *screen)
    : setting(setting), state(state), player_(environment.createPlayer()),
      pager_(new QuranPageView(setting, state, environment.assetsFolder, screen)),
      assets_(environment.assetsFolder),
      loader_(state, assets_, [pager = pager_] { return pager->pageWidth(); }),
      recitation_(RecitationContext{state, setting, *player_, playlist_, *pager_, ReciterCatalogue::builtIn(),
                                    environment.audioBase}),
      pageChangeHandler_(setting, state, loader_, *player_)
{
    jumpTo = [pager = pager_](int pageIndex) { pager->jumpToPage(pageIndex); };
    pager_->setPageChangeHandler(&pageChangeHandler_);
    runDetached(recitation_.init(loader_), QStringLiteral("_init"));
}

QuranAppState::~QuranAppState()
{
    pager_->setPageChangeHandler(nullptr);
    player_->dispose();
    delete pager_;
}

} // namespace lumara
