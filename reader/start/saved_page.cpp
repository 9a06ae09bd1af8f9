#include "reader/start/saved_page.h"

#include "reader/platform/preferences_store.h"
#include "reader/state/mushaf_tables.h"

#include <algorithm>

namespace lumara {

QCoro::Task<std::int64_t> savedPage()
{
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::open();
    const std::optional<std::int64_t> saved = store->intValue(QStringLiteral("page"));
    if (!saved)
        co_return 0;
    // The reader itself only ever saves 0..603; a value outside that range was written by
    // something else, and the nearest page of the book is the best guess at what was meant.
    co_return std::clamp<std::int64_t>(*saved, 0, kLastPageIndex);
}

QCoro::Task<ViewFit> savedViewFit()
{
    try {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::open();
        co_return viewFitNamed(store->textValue(viewFitKey()).value_or(QString()));
    } catch (const std::exception &) {
        co_return ViewFit::width;
    }
}

} // namespace lumara
