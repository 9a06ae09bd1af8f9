#include "reader/start/start_view.h"

#include "reader/platform/detached.h"
#include "reader/platform/preferences_store.h"
#include "reader/recitation/audio_address.h"
#include "reader/start/get_page.h"
#include "reader/start/progress_indicator.h"
#include "reader/start/reader_root.h"

#include <cstdio>

namespace lumara {

StartView::StartView(ReaderEnvironment environment, QWidget *parent)
    : QWidget(parent), environment_(std::move(environment)), stack_(new QStackedLayout(this)),
      progress_(new ProgressIndicator(this))
{
    stack_->addWidget(progress_);
    runDetached(start(), QStringLiteral("start"));
}

QCoro::Task<> StartView::start()
{
    std::int64_t page = 0;
    try {
        page = co_await getPage();
    } catch (const std::exception &) {
        // An unreadable store or value opens the first page, like a first start.
    }
    if (environment_.audioBase.isEmpty())
        environment_.audioBase = co_await chooseConfiguredAudioBase();
    root_ = new ReaderRoot(page, environment_, this);
    stack_->addWidget(root_);
    stack_->setCurrentWidget(root_);
    stack_->removeWidget(progress_);
    progress_->deleteLater();
    progress_ = nullptr;
    root_->setFocus();
    emit readerShown(root_);
}

QCoro::Task<QString> chooseConfiguredAudioBase()
{
    QString fromPreferences;
    try {
        const auto store = co_await PreferencesStore::open();
        fromPreferences = store->textValue(QStringLiteral("audio/base")).value_or(QString());
    } catch (const std::exception &) {
        // Without preferences the environment or the default decides.
    }
    const AudioBase base = chooseAudioBase(qEnvironmentVariable("LUMARA_AUDIO_BASE"), fromPreferences);
    if (!base.warning.isEmpty()) {
        std::fprintf(stderr, "lumara: %s\n", qPrintable(base.warning));
        std::fflush(stderr);
    }
    co_return base.address;
}

} // namespace lumara
