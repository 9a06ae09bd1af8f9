#pragma once

#include "reader/platform/preferences_store.h"

#include <QByteArray>
#include <QTemporaryDir>

namespace lumara::testing {

// Points the process's preferences at a file in a fresh temporary folder for as long as it
// lives, as a new process would find them; afterwards back at the file the test main chose.
class TemporaryPreferences {
public:
    TemporaryPreferences() : _previous(qgetenv("LUMARA_PREFERENCES"))
    {
        qputenv("LUMARA_PREFERENCES", file().toUtf8());
        PreferencesStore::resetShared();
    }
    ~TemporaryPreferences()
    {
        PreferencesStore::resetShared();
        qputenv("LUMARA_PREFERENCES", _previous);
    }
    TemporaryPreferences(const TemporaryPreferences &) = delete;
    TemporaryPreferences &operator=(const TemporaryPreferences &) = delete;

    QString file() const { return _folder.filePath(QStringLiteral("lumara.conf")); }

private:
    QByteArray _previous;
    QTemporaryDir _folder;
};

} // namespace lumara::testing
