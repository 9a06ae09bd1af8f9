#pragma once

#include "reader/platform/lifetime.h"
#include "reader/recitation/audio_address.h"
#include "reader/screen/interface_language.h"
#include "reader/screen/reader_environment.h"

#include <QCoro/QCoroTask>
#include <QStackedLayout>
#include <QWidget>
#include <optional>

namespace lumara {

class ProgressIndicator;
class ReaderRoot;

// The only screen of the window: a progress indicator while the saved page is read, then
// the reader at that page (at the first page when it cannot be read).
class StartView : public QWidget {
    Q_OBJECT
public:
    // The environment's audio base is chosen here, once the preferences are open.
    StartView(ReaderEnvironment environment, QWidget *parent = nullptr);

    // The reader, once the saved page is known; nullptr while waiting.
    ReaderRoot *root() const { return _root; }
    // Shows the page (an index, 0..603): at once in the reader, or, while the saved page is
    // read, instead of it.
    void showPage(int pageIndex);

signals:
    void readerShown(ReaderRoot *root);

private:
    QCoro::Task<> start();
    QCoro::Task<> tellPreferencesNotice();

    ReaderEnvironment _environment;
    QStackedLayout *_stack;
    ProgressIndicator *_progress;
    ReaderRoot *_root = nullptr;
    std::optional<int> _askedPage;
    Lifetime _lifetime;
};

// The interface's language: the preferences' "interface/language" ("ar" or "en") when set,
// else the first of the system's languages the reader speaks (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG), else Arabic.
QCoro::Task<InterfaceLanguage> configuredInterfaceLanguage();

// The audio server base address: LUMARA_AUDIO_BASE, else the preferences' "audio/base", else
// the default. A refused address is reported on stderr (and returned, for the screen to say).
QCoro::Task<AudioBase> chooseConfiguredAudioBase();

// The bytes of verse audio kept on disk: the preferences' "audio/cacheMegabytes" (1 to
// 1048576), else 500 MB. A value outside that range or not a whole number is reported on
// stderr and the default used.
QCoro::Task<qint64> configuredVerseCacheBytes();

} // namespace lumara
