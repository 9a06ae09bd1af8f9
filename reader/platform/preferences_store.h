#pragma once

#include "reader/platform/reader_error.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSettings>
#include <QString>
#include <QThreadPool>
#include <QVariant>
#include <memory>
#include <optional>

namespace lumara {

// The key-value preferences store: an INI file in the user's configuration folder, written
// atomically. Opened once per process (see open()); reads after opening are immediate, from
// the values read then and written since. Writes go to the file on a thread of their own, one
// after the other in the order they were made, so the UI thread never waits for the disk.
//
// Only a regular file is read or written: a FIFO would block the opening thread, a device
// would be replaced by the atomic write, and a folder cannot hold values. A link is written
// through only to a file already in INI form (a dotfile manager's link to our own file);
// another target is never overwritten. A file larger than kMostBytes is no preferences file of
// ours: it is moved aside (its name followed by ".too-large") and the store starts empty.
class PreferencesStore {
public:
    static constexpr qint64 kMostBytes = 256 * 1024;

    // Fails with AssetError when something other than a regular file is at filePath, or the
    // file cannot be read. Content that is not in INI form holds no values; the next write
    // replaces it.
    explicit PreferencesStore(const QString &filePath);
    ~PreferencesStore();

    // The file used when no other is given: <XDG config>/lumara/lumara.conf, or the file named
    // by LUMARA_PREFERENCES.
    static QString defaultFilePath();

    // The process's store: the first call opens it, later calls receive the same instance.
    // Fails with AssetError when the file exists but cannot be read; the next call then tries
    // again.
    static QCoro::Task<std::shared_ptr<PreferencesStore>> open();
    // Waits until the writes already made are on disk (or have failed), then forgets the
    // process's store (tests point it at another file between cases) and the failure saveInt
    // last reported.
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

    // Writes the integer under key and completes when it is on disk; throws AssetError when
    // the file is no longer a regular file, PreferencesError when it cannot be written (with
    // the file and the system's reason) or is a link to a file not in INI form.
    QCoro::Task<> setInt(QString key, std::int64_t value);
    // Writes the text under key, as setInt does.
    QCoro::Task<> setText(QString key, QString value);

    // What the opening did that the user should know of (a file moved aside); told once.
    std::optional<PreferencesError> takeOpeningNotice();

    QString filePath() const { return _filePath; }

private:
    static QCoro::Task<> save(QString key, QVariant value);
    QCoro::Task<> setValue(QString key, QVariant value);
    // Blocks until every write queued so far has run.
    void waitForWrites();

    QString _filePath;
    QHash<QString, QVariant> _values;
    std::unique_ptr<QSettings> _settings; // made and used on the writer's thread only
    std::optional<PreferencesError> _openingNotice;
    // One thread, so that writes reach the file in order.
    QThreadPool _writer;
};

} // namespace lumara
