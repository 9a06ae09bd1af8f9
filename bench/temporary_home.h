#pragma once

// Gives a benchmark process a temporary HOME and XDG folders for as long as it lives, so that
// the preferences, the verse cache and anything else the reader keeps never reach the user's.

#include <QDir>
#include <QTemporaryDir>
#include <utility>

namespace lumara::bench {

class TemporaryHome {
public:
    TemporaryHome()
    {
        const std::pair<const char *, const char *> folders[] = {
            {"HOME", "."},
            {"XDG_CONFIG_HOME", ".config"},
            {"XDG_CACHE_HOME", ".cache"},
            {"XDG_DATA_HOME", ".local/share"},
            {"XDG_STATE_HOME", ".local/state"},
            {"LUMARA_PREFERENCES", ".config/lumara/lumara.conf"},
        };
        for (const auto &[name, relative] : folders)
            qputenv(name, QDir::cleanPath(_home.filePath(QString::fromLatin1(relative))).toUtf8());
    }

private:
    QTemporaryDir _home;
};

} // namespace lumara::bench
