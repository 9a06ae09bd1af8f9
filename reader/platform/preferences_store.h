#pragma once

#include <QCoro/QCoroTask>
#include <QSettings>
#include <QString>
#include <memory>
#include <optional>

namespace lumara {

// The key-value preferences store: an INI file in the user's configuration folder, written
// atomically. Opened once per process (see open()); reads after opening are immediate.
//
// Only a regular file is read or written: a FIFO would block the opening thread, a device
// would be replaced by the atomic write, and a folder cannot hold values.
class PreferencesStore {
public:
    // Fails with AssetError when something other than a regular file is at filePath, or the
    // file cannot be read. Content that is not in INI form holds no values; the next write
    // replaces it.
    explicit PreferencesStore(const QString &filePath);

    // The file used when no other is given: <XDG config>/lumara/lumara.conf, or the file named
    // by LUMARA_PREFERENCES.
    static QString defaultFilePath();

    // The process's store: the first call opens it, later calls receive the same instance.
    // Fails with AssetError when the file exists but cannot be read; the next call then tries
    // again.
    static QCoro::Task<std::shared_ptr<PreferencesStore>> open();
    // Forgets the process's store (tests point it at another file between cases), and the
    // failure saveInt last reported.
    static void resetShared();

    // Opens the process's store and writes the integer under key. A failure is thrown once:
    // the same failure again (the same unusable file) ends quietly, until a save succeeds or
    // the failure changes.
    static QCoro::Task<> saveInt(QString key, std::int64_t value);
    // The same for a text value.
    static QCoro::Task<> saveText(QString key, QString value);

    // The integer under key; nullopt when absent; FormatError when the value is not an integer.
    std::optional<std::int64_t> intValue(const QString &key) const;
    std::optional<QString> textValue(const QString &key) const;

    // Writes the integer under key and waits until it is on disk; throws AssetError when the
    // file is no longer a regular file or cannot be written.
    QCoro::Task<> setInt(QString key, std::int64_t value);
    // Writes the text under key, as setInt does.
    QCoro::Task<> setText(QString key, QString value);

    QString filePath() const { return _filePath; }

private:
    static QCoro::Task<> save(QString key, QVariant value);
    QCoro::Task<> setValue(QString key, QVariant value);

    // QSettings keeps the first error it meets for good: content not in INI form, once read,
    // would stay its status and hide the outcome of every later write. A fresh object on the
    // same file shares what was read and what waits to be written, and starts without an error.
    void forgetFormatError();

    QString _filePath;
    std::unique_ptr<QSettings> _settings;
};

} // namespace lumara
