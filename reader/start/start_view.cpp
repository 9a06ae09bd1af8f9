/*
 * Shows the progress arc while a coroutine reads the preferences, then puts the reader in its
 * place. The coroutine settles the language, page, view fit, audio base and cache size in turn,
 * because the reader is built from them in one go. The free functions at the end each read one
 * preference and fall back to a default when the store cannot be read.
 */
#include "reader/start/start_view.h"

#include "reader/platform/detached.h"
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
    // The coroutine runs at once up to its first real wait. If nothing makes it wait, the reader
    // is up and readerShown emitted before this constructor returns, so callers must look at
    // root() before connecting.
    runDetached(start(), QStringLiteral("start"));
}

QCoro::Task<> StartView::start()
{
    // The window may close while the preferences are read: the start then ends with it.
    const Lifetime::Watch alive = _lifetime.watch();
    // The language first: every text the reader shows is made after it.
    const InterfaceLanguage language = co_await configuredInterfaceLanguage();
    // The widget may be destroyed during a wait, so this check follows each one before a member is
    // touched.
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
    // An audio base already present in the environment is kept, and the preferences are not asked
    // for one.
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
    // A page asked for during the wait wins over the saved one: with 300 saved and showPage(17)
    // called, the reader opens at 17. The environment is complete by now, as the reader is made
    // from it.
    _root = new ReaderRoot(_askedPage.value_or(page), fit, _environment, this);
    _stack->addWidget(_root);
    _stack->setCurrentWidget(_root);
    _stack->removeWidget(_progress);
    _progress->deleteLater();
    _progress = nullptr;
    _root->setFocus();
    // Comes last, so that slots find root() set, the reader on top and the focus given.
    emit readerShown(_root);
}

// While the reader is not there yet, a later request replaces an earlier one.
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
        forced = store->textValue(interfaceLanguageKey()).value_or(QString());
    } catch (const std::exception &) {
        // Without preferences the system's languages decide.
    }
    // An empty string here means that no language is set in the preferences.
    co_return chooseInterfaceLanguage(forced, QLocale::system().uiLanguages());
}

QCoro::Task<AudioBase> chooseConfiguredAudioBase()
{
    QString fromPreferences;
    try {
        const auto store = co_await PreferencesStore::open();
        fromPreferences = store->textValue(QStringLiteral("audio/base")).value_or(QString());
    } catch (const std::exception &) {
        // Without preferences the environment or the default decides.
    }
    const AudioBase base = chooseAudioBase(qEnvironmentVariable("LUMARA_AUDIO_BASE"), fromPreferences);
    // The warning is logged here and also returned, so the caller can pass it to the screen.
    if (!base.warning.isEmpty()) {
        qCWarning(startLog, "%s", qPrintable(base.warning));
    }
    co_return base;
}

QCoro::Task<qint64> configuredVerseCacheBytes()
{
    constexpr qint64 megabyte = 1024 * 1024;
    constexpr qint64 defaultMegabytes = 500;
    // From a megabyte (little more than a page of verses) to a terabyte.
    constexpr qint64 leastMegabytes = 1;
    constexpr qint64 mostMegabytes = 1024 * 1024;
    std::optional<std::int64_t> configured;
    try {
        const auto store = co_await PreferencesStore::open();
        configured = store->intValue(QStringLiteral("audio/cacheMegabytes"));
    } catch (const FormatError &) {
        // Only a value of the wrong form earns this warning; other failures fall through to the
        // silent handler below.
        qCWarning(startLog, "audio/cacheMegabytes is not a whole number; using %lld",
                  static_cast<long long>(defaultMegabytes));
    } catch (const std::exception &) {
        // Without preferences the default decides.
    }
    // Both bounds are allowed: 1 and 1048576 pass, 0 and 1048577 go back to the default.
    if (configured && (*configured < leastMegabytes || *configured > mostMegabytes)) {
        qCWarning(startLog, "audio/cacheMegabytes %lld is outside %lld..%lld; using %lld",
                  static_cast<long long>(*configured), static_cast<long long>(leastMegabytes),
                  static_cast<long long>(mostMegabytes), static_cast<long long>(defaultMegabytes));
        configured.reset();
    }
    // The range check above keeps the product within 64 bits: the most is 2^40 bytes, the default
    // 524288000.
    co_return configured.value_or(defaultMegabytes) * megabyte;
}

} // namespace lumara
