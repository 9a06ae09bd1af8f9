#include "reader/start/start_view.h"

#include "reader/platform/detached.h"
#include "reader/platform/preference_keys.h"
#include "reader/platform/preferences_store.h"
#include "reader/platform/reader_error.h"
#include "reader/screen/interface_language.h"
#include "reader/start/saved_page.h"
#include "reader/start/progress_indicator.h"
#include "reader/start/reader_root.h"
#include "reader/screen/quran_app.h"
#include "reader/start/start_log.h"

#include <QLocale>

namespace lumara {

StartView::StartView(ReaderEnvironment environment, QWidget *parent)
    : QWidget(parent), _environment(std::move(environment)), _stack(new QStackedLayout(this)),
      _progress(new ProgressIndicator(this))
{
    _stack->addWidget(_progress);
    runDetached(start(), QStringLiteral("start"));
}

QCoro::Task<> StartView::start()
{
    // The window may close while the preferences are read: the start then ends with it.
    const Lifetime::Watch alive = _lifetime.watch();
    // The language first: every text the reader shows is made after it.
    const InterfaceLanguage language = co_await configuredInterfaceLanguage();
    alive.ensureAlive();
    useInterfaceLanguage(language);
    std::int64_t page = 0;
    try {
        page = co_await savedPage();
    } catch (const std::exception &) {
        // An unreadable store or value opens the first page, like a first start.
    }
    alive.ensureAlive();
    const ViewFit fit = co_await savedViewFit();
    alive.ensureAlive();
    if (_environment.audioBase.isEmpty()) {
        const AudioBase audioBase = co_await chooseConfiguredAudioBase();
        alive.ensureAlive();
        _environment.audioBase = audioBase.address;
        if (!audioBase.refused.isEmpty())
            _environment.refusedAudioBase = ReaderEnvironment::RefusedSetting {audioBase.refused, audioBase.warning};
    }
    const qint64 verseCacheBytes = co_await configuredVerseCacheBytes();
    alive.ensureAlive();
    _environment.verseCacheBytes = verseCacheBytes;
    _root = new ReaderRoot(_askedPage.value_or(page), fit, _environment, this);
    _stack->addWidget(_root);
    _stack->setCurrentWidget(_root);
    _stack->removeWidget(_progress);
    _progress->deleteLater();
    _progress = nullptr;
    _root->setFocus();
    emit readerShown(_root);
    co_await tellPreferencesNotice();
}

QCoro::Task<> StartView::tellPreferencesNotice()
{
    // Told once the screen is up, so that it shows as well as goes to stderr.
    try {
        const auto store = co_await PreferencesStore::open();
        if (std::optional<PreferencesError> notice = store->takeOpeningNotice())
            reportUnhandledError(QStringLiteral("reading the preferences"), notice->message(),
                                 std::make_exception_ptr(*notice));
    } catch (const std::exception &) {
        // No store, nothing was moved aside.
    }
}

void StartView::showPage(int pageIndex)
{
    if (_root)
        _root->app().goToPageIndex(pageIndex);
    else
        _askedPage = pageIndex;
}

QCoro::Task<InterfaceLanguage> configuredInterfaceLanguage()
{
    QString forced;
    try {
        const auto store = co_await PreferencesStore::open();
        forced = store->textValue(preferences::kInterfaceLanguage).value_or(QString());
    } catch (const std::exception &) {
        // Without preferences the system's languages decide.
    }
    co_return chooseInterfaceLanguage(forced, QLocale::system().uiLanguages());
}

QCoro::Task<AudioBase> chooseConfiguredAudioBase()
{
    QString fromPreferences;
    try {
        const auto store = co_await PreferencesStore::open();
        fromPreferences = store->textValue(preferences::kAudioBase).value_or(QString());
    } catch (const std::exception &) {
        // Without preferences the environment or the default decides.
    }
    const AudioBase base = chooseAudioBase(qEnvironmentVariable("LUMARA_AUDIO_BASE"), fromPreferences);
    if (!base.warning.isEmpty()) {
        qCWarning(startLog, "%s", qPrintable(base.warning));
    }
    co_return base;
}

QCoro::Task<qint64> configuredVerseCacheBytes()
{
    using namespace preferences;
    constexpr qint64 megabyte = 1024 * 1024;
    std::optional<std::int64_t> configured;
    try {
        const auto store = co_await PreferencesStore::open();
        configured = store->intValue(kVerseCacheMegabytes);
    } catch (const FormatError &) {
        qCWarning(startLog, "%s is not a whole number; using %lld", kVerseCacheMegabytes.data(),
                  static_cast<long long>(kDefaultVerseCacheMegabytes));
    } catch (const std::exception &) {
        // Without preferences the default decides.
    }
    if (configured && (*configured < kLeastVerseCacheMegabytes || *configured > kMostVerseCacheMegabytes)) {
        qCWarning(startLog, "%s %lld is outside %lld..%lld; using %lld", kVerseCacheMegabytes.data(),
                  static_cast<long long>(*configured), static_cast<long long>(kLeastVerseCacheMegabytes),
                  static_cast<long long>(kMostVerseCacheMegabytes),
                  static_cast<long long>(kDefaultVerseCacheMegabytes));
        configured.reset();
    }
    co_return configured.value_or(kDefaultVerseCacheMegabytes) * megabyte;
}

} // namespace lumara
