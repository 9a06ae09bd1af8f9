#pragma once

#include <QCoro/QCoroTask>
#include <QSettings>
#include <QString>
#include <memory>
#include <optional>

namespace lumara {

// The key-value preferences store: an INI file in the user's configuration folder, written
// atomically. Opened once per process (see open()); reads after opening are immediate.
class PreferencesStore {
public:
    explicit PreferencesStore(const QString &filePath);

    // The file used when no other is given: <XDG config>/lumara/lumara.conf, or the file named
    // by LUMARA_PREFERENCES.
    static QString defaultFilePath();

    // The process's store: the first call opens it, later calls receive the same instance.
    // Fails with AssetError when the file exists but cannot be read or parsed; the next call
    // then tries again.
    static QCoro::Task<std::shared_ptr<PreferencesStore>> open();
    // Forgets the process's store (tests point it at another file between cases).
    static void resetShared();

    // The integer under key; nullopt when absent; FormatError when the value is not an integer.
    std::optional<std::int64_t> intValue(const QString &key) const;
    std::optional<QString> textValue(const QString &key) const;

    // Writes the integer under key and waits until it is on disk; throws on failure.
    QCoro::Task<> setInt(QString key, std::int64_t value);

    QString filePath() const { return _settings.fileName(); }

private:
    QSettings _settings;
};

} // namespace lumara
