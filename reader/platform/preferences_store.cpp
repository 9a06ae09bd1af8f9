#include "reader/platform/preferences_store.h"

#include "reader/platform/reader_error.h"

#include <QCoro/QCoroFuture>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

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

// Whether the text reads as INI throughout: sections, "key=value" lines, comments and blank
// lines. QSettings itself reads almost anything as some values, a shell script included.
bool inIniForm(const QByteArray &content)
{
    static const QRegularExpression iniLine(QStringLiteral(R"(^(\s*|[;#].*|\[[^\]]*\]\s*|[^\s=;#\[][^\s=]*\s*=.*)$)"));
    for (const QByteArray &line : content.split('\n')) {
        if (!iniLine.match(QString::fromUtf8(line).remove(u'\r')).hasMatch())
            return false;
    }
    return true;
}

// A link is written through only to a regular file in INI form: any other target belongs to
// someone else.
void requireOurLinkTarget(const QString &filePath)
{
    const QFileInfo link(filePath);
    if (!link.isSymLink())
        return;
    const QString target = link.symLinkTarget();
    QFile file(target);
    const bool ours = QFileInfo(target).isFile() && file.size() <= PreferencesStore::kMostBytes
        && file.open(QIODevice::ReadOnly) && inIniForm(file.readAll());
    if (!ours)
        throw PreferencesError(PreferencesError::Kind::notSaved,
                               QStringLiteral("preferences file %1 is a link to %2, which is not a preferences file; "
                                              "it is not overwritten")
                                   .arg(filePath, target));
}

// Why the file cannot be written, in the system's words: learnt by writing a block to a
// temporary file beside it, which is then dropped.
QString systemReason(const QString &filePath)
{
    QSaveFile probe(filePath);
    if (!probe.open(QIODevice::WriteOnly))
        return probe.errorString();
    const QByteArray block(64 * 1024, '\n');
    QString reason = QStringLiteral("the system gave no reason");
    if (probe.write(block) != block.size() || !probe.flush())
        reason = probe.errorString();
    probe.cancelWriting();
    return reason;
}

// On the writer's thread: writes through the store's QSettings, whose sync writes the file
// atomically.
std::exception_ptr writeValue(std::unique_ptr<QSettings> &settings, const QString &filePath, const QString &key,
                              const QVariant &value)
{
    try {
        requireRegularFile(filePath); // it may have been replaced since it was read
        requireOurLinkTarget(filePath);
        QDir().mkpath(QFileInfo(filePath).absolutePath());
        if (!settings) // made here, so that it belongs to this thread
            settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
        settings->setValue(key, value);
        settings->sync();
        if (settings->status() == QSettings::FormatError) {
            // QSettings keeps the first error it meets for good: content not in INI form, once
            // read, would stay its status and hide the outcome of the write. A fresh object on
            // the same file shares what waits to be written and starts without an error; its own
            // sync writes what still waits, and nothing when the write was done.
            settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
            settings->sync();
        }
        // setValue also asked this thread's event loop for a sync of its own later; there is none
        // here, and the sync is done.
        QCoreApplication::removePostedEvents(settings.get(), QEvent::UpdateRequest);
        if (settings->status() != QSettings::NoError)
            throw PreferencesError(
                PreferencesError::Kind::notSaved,
                QStringLiteral("cannot write preferences file %1: %2").arg(filePath, systemReason(filePath)));
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

// A name beside the file that nothing holds yet, for a file moved aside.
QString asideName(const QString &filePath)
{
    QString name = filePath + QStringLiteral(".too-large");
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = filePath + QStringLiteral(".too-large.%1").arg(n);
    return name;
}

} // namespace

PreferencesStore::PreferencesStore(const QString &filePath) : _filePath(filePath)
{
    requireRegularFile(filePath);
    const QFileInfo info(filePath);
    if (info.isFile() && info.size() > kMostBytes) {
        const QString aside = asideName(filePath);
        if (!QFile::rename(filePath, aside))
            throw AssetError(QStringLiteral("preferences file %1 is %2 bytes, too large to be ours, and cannot be "
                                            "moved aside")
                                 .arg(filePath)
                                 .arg(info.size()));
        _openingNotice = PreferencesError(PreferencesError::Kind::setAside,
                                          QStringLiteral("preferences file %1 was %2 bytes, more than %3: moved aside "
                                                         "to %4; the preferences start afresh")
                                              .arg(filePath)
                                              .arg(info.size())
                                              .arg(kMostBytes)
                                              .arg(aside));
    }
    _writer.setMaxThreadCount(1);
    _writer.setExpiryTimeout(-1);
    _writer.setObjectName(QStringLiteral("preferences writer"));
    // Read here, by a QSettings of its own: the writer's is made on the writer's thread, where a
    // QSettings' own later sync (an event it sends itself) can never run beside a write.
    QSettings reading(_filePath, QSettings::IniFormat);
    const QStringList keys = reading.allKeys(); // QSettings reads and parses on demand
    for (const QString &key : keys)
        _values.insert(key, reading.value(key));
    if (reading.status() == QSettings::AccessError)
        throw AssetError(QStringLiteral("cannot read preferences file %1").arg(filePath));
}

PreferencesStore::~PreferencesStore()
{
    _writer.start([this] { _settings.reset(); });
    waitForWrites();
}

void PreferencesStore::waitForWrites()
{
    // Never through the QFuture of a write or of an empty task queued after the writes: waiting
    // on a QtConcurrent future runs its task at once on the waiting thread when it has not
    // started yet, ahead of the writes queued before it.
    _writer.waitForDone();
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
    // The writes already made reach the file first: the folder that holds it may go next (a
    // test's temporary folder), and a suspended save may keep the store itself for a while.
    if (sharedStore())
        sharedStore()->waitForWrites();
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
    const QVariant value = _values.value(key);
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
    const QVariant value = _values.value(key);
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
    _values.insert(key, value);
    // Named before it is awaited: GCC destroys the temporaries of a co_await expression twice.
    QFuture<std::exception_ptr> writing =
        QtConcurrent::run(&_writer, [this, key, value] { return writeValue(_settings, _filePath, key, value); });
    const std::exception_ptr failure = co_await writing;
    if (failure)
        std::rethrow_exception(failure);
}

std::optional<PreferencesError> PreferencesStore::takeOpeningNotice()
{
    return std::exchange(_openingNotice, std::nullopt);
}

} // namespace lumara
