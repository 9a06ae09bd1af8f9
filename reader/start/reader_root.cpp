/*
 * Records the page and view fit in the setting, then builds the screen on it, which fills the
 * whole widget.
 */
#include "reader/start/reader_root.h"

#include "reader/screen/interface_language.h"
#include "reader/screen/quran_app.h"

#include <QVBoxLayout>

namespace lumara {

ReaderRoot::ReaderRoot(std::int64_t page, ViewFit fit, const ReaderEnvironment &environment, QWidget *parent)
    : QWidget(parent)
{
    ReaderData::setting.page = page;
    ReaderData::setting.viewFit = fit;
    setLayoutDirection(interfaceDirection());
    // Page and fit are set above because the screen is made from this record.
    _app = new QuranApp(ReaderData::setting, ReaderData::readerState, environment, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_app);
    // Focus given to this widget goes on to the screen.
    setFocusProxy(_app);
}

} // namespace lumara
