#pragma once

// Gives a test or benchmark process a temporary HOME, XDG configuration, cache, data and state
// folders and preferences file for as long as it lives, so that nothing it does (or a program
// it starts) reads or writes the user's files.

#include <QDir>
#include <QTemporaryDir>
#include <utility>

namespace lumara::testing {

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

    bool isValid() const { return _home.isValid(); }
    QString errorString() const { return _home.errorString(); }

private:
    QTemporaryDir _home;
};

} // namespace lumara::testing
