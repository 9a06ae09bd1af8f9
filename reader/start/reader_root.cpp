#include "reader/start/reader_root.h"

#include "reader/screen/quran_app.h"

#include <QVBoxLayout>

namespace lumara {

namespace {
Setting initialSetting(std::int64_t page)
{
    Setting setting;
    setting.page = page;
    return setting;
}
} // namespace

ReaderRoot::ReaderRoot(std::int64_t page, const ReaderEnvironment &environment, QWidget *parent)
    : QWidget(parent), _setting(initialSetting(page))
{
    setLayoutDirection(Qt::RightToLeft);
    _app = new QuranApp(_setting, _state, environment, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_app);
    setFocusProxy(_app);
}

ReaderRoot::~ReaderRoot()
{
    // The screen holds the setting and the state by reference: it goes first.
    delete _app;
}

} // namespace lumara
