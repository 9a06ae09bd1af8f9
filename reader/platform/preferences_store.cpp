#include "reader/platform/preferences_store.h"

#include "reader/platform/reader_error.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lumara {

namespace {

std::shared_ptr<PreferencesStore> &sharedStore()
{
    static std::shared_ptr<PreferencesStore> store;
    return store;
}

QString &lastReportedSaveFailure()
{
    static QString failure;
    return failure;
}

// A regular file, or nothing yet: the only things the store reads or writes. Asked of the file
// system before QSettings opens anything, so a FIFO never blocks and a device is never replaced.
void requireRegularFile(const QString &filePath)
{
    const QFileInfo info(filePath);
    if (info.exists() && !info.isFile())
        throw AssetError(QStringLiteral("preferences file %1 is not a regular file").arg(filePath));
}

} // namespace

PreferencesStore::PreferencesStore(const QString &filePath) : _filePath(filePath)
{
    requireRegularFile(filePath);
    _settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    _settings->allKeys(); // QSettings reads and parses on demand: all of it now
    if (_settings->status() == QSettings::AccessError)
        throw AssetError(QStringLiteral("cannot read preferences file %1").arg(filePath));
    forgetFormatError();
}

void PreferencesStore::forgetFormatError()
{
    if (_settings->status() == QSettings::FormatError)
        _settings = std::make_unique<QSettings>(_filePath, QSettings::IniFormat);
}

QString PreferencesStore::defaultFilePath()
{
    const QString configured = qEnvironmentVariable("LUMARA_PREFERENCES");
    if (!configured.isEmpty())
        return configured;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("lumara/lumara.conf"));
}

QCoro::Task<std::shared_ptr<PreferencesStore>> PreferencesStore::open()
{
    if (!sharedStore())
        sharedStore() = std::make_shared<PreferencesStore>(defaultFilePath());
    // A copy: QCoro moves from whatever co_return names, and the shared handle must stay.
    std::shared_ptr<PreferencesStore> store = sharedStore();
    co_return store;
}

void PreferencesStore::resetShared()
{
    sharedStore().reset();
    lastReportedSaveFailure().clear();
}

QCoro::Task<> PreferencesStore::saveInt(QString key, std::int64_t value)
{
    co_await save(std::move(key), qlonglong(value));
}

QCoro::Task<> PreferencesStore::saveText(QString key, QString value)
{
    co_await save(std::move(key), std::move(value));
}

QCoro::Task<> PreferencesStore::save(QString key, QVariant value)
{
    try {
        const std::shared_ptr<PreferencesStore> store = co_await open();
        co_await store->setValue(key, value);
    } catch (const ReaderError &failure) {
        if (failure.message() == lastReportedSaveFailure())
            co_return;
        lastReportedSaveFailure() = failure.message();
        throw;
    }
    lastReportedSaveFailure().clear();
}

std::optional<std::int64_t> PreferencesStore::intValue(const QString &key) const
{
    const QVariant value = _settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        throw FormatError(QStringLiteral("preference \"%1\" is not an integer: %2").arg(key, value.toString()));
    return number;
}

std::optional<QString> PreferencesStore::textValue(const QString &key) const
{
    const QVariant value = _settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

QCoro::Task<> PreferencesStore::setInt(QString key, std::int64_t value)
{
    co_await setValue(std::move(key), qlonglong(value));
}

QCoro::Task<> PreferencesStore::setText(QString key, QString value)
{
    co_await setValue(std::move(key), std::move(value));
}

QCoro::Task<> PreferencesStore::setValue(QString key, QVariant value)
{
    requireRegularFile(_filePath); // it may have been replaced since it was read
    QDir().mkpath(QFileInfo(_filePath).absolutePath());
    _settings->setValue(key, value);
    _settings->sync();
    if (_settings->status() == QSettings::FormatError) {
        // The file changed on disk to content not in INI form and was read again; whether the
        // write went through, the fresh object's own sync tells (it writes what is still
        // waiting, and nothing when the write was done).
        forgetFormatError();
        _settings->sync();
    }
    if (_settings->status() != QSettings::NoError)
        throw AssetError(QStringLiteral("cannot write preferences file %1").arg(_filePath));
    co_return;
}

} // namespace lumara
