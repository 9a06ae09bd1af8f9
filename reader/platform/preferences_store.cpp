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
} // namespace

PreferencesStore::PreferencesStore(const QString &filePath) : _settings(filePath, QSettings::IniFormat)
{
    if (_settings.status() != QSettings::NoError)
        throw AssetError(QStringLiteral("cannot read preferences file %1").arg(filePath));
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
}

std::optional<std::int64_t> PreferencesStore::intValue(const QString &key) const
{
    const QVariant value = _settings.value(key);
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
    const QVariant value = _settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

QCoro::Task<> PreferencesStore::setInt(QString key, std::int64_t value)
{
    QDir().mkpath(QFileInfo(_settings.fileName()).absolutePath());
    _settings.setValue(key, qlonglong(value));
    _settings.sync();
    if (_settings.status() != QSettings::NoError)
        throw AssetError(QStringLiteral("cannot write preferences file %1").arg(_settings.fileName()));
    co_return;
}

} // namespace lumara
