#include "recitation_rig.h"

#include "slow_audio_backend.h"

#include "reader/platform/detached.h"
#include "reader/recitation/audio_address.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace lumara {

namespace {

const ReciterCatalogue &catalogue()
{
    return ReciterCatalogue::builtIn();
}

std::unique_ptr<FakeAudioBackend> newFake(RecitationRig::Engine engine, FakeAudioBackend *&keep)
{
    std::unique_ptr<FakeAudioBackend> owned;
    if (engine == RecitationRig::Engine::slow)
        owned = std::make_unique<SlowAudioBackend>();
    else
        owned = std::make_unique<FakeAudioBackend>();
    keep = owned.get();
    return owned;
}

} // namespace

RecitationRig::RecitationRig(Engine engine, QString base)
    : audioBase(std::move(base)), player(newFake(engine, fake)),
      recitation(RecitationContext {state, setting, player, playlist, pager, catalogue(), audioBase})
{
    QDir(dir.path()).mkpath(QStringLiteral("db"));
    pager.setHandler(&pageChanges);
    QObject::connect(&UnhandledErrorReporter::instance(), &UnhandledErrorReporter::reported, &_listening,
                     [this](const QString &operation, const QString &error) {
                         unhandledErrors << operation + QStringLiteral(": ") + error;
                     });
}

RecitationRig::~RecitationRig() = default;

void RecitationRig::writePage(std::int64_t pageIndex, const QList<Entry> &entries)
{
    const QString path = VerseLocationLoader::pathForPage(pageIndex);
    QString text;
    for (int i = 0; i < entries.size(); ++i)
        text += QStringLiteral("%1\u00f6%2\u00f61000,1600-0,%3,1000,40\n")
                    .arg(entries[i].second)
                    .arg(entries[i].first)
                    .arg(40 * i);
    QFile file(QDir(dir.path()).filePath(path));
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
    file.close();
    lumara::testing::waitFor(assets.readText(path));
}

void RecitationRig::writePage(std::int64_t pageIndex, int count, int chapter, int firstVerse)
{
    QList<Entry> entries;
    for (int verse = firstVerse; verse < firstVerse + count; ++verse)
        entries.append({chapter, verse});
    writePage(pageIndex, entries);
}

void RecitationRig::start(std::int64_t pageIndex)
{
    setting.page = pageIndex;
    await(recitation.init(loader));
}

void RecitationRig::settle()
{
    lumara::testing::runQueued();
}

void RecitationRig::await(QCoro::Task<> task)
{
    lumara::testing::waitFor(std::move(task));
    settle();
}

void RecitationRig::playAt(int item)
{
    await(player.seek(item));
    await(player.play());
}

QString RecitationRig::address(int chapter, int verse) const
{
    return audioAddress(audioBase, catalogue(), state.reciterIndex, chapter, verse);
}

QStringList RecitationRig::queue() const
{
    QStringList urls;
    for (const QUrl &url : fake->queueUrls())
        urls << url.toString();
    return urls;
}

int RecitationRig::commandCount(const QString &kind) const
{
    int count = 0;
    for (const QString &command : fake->commands())
        count += command.section(u' ', 0, 0) == kind;
    return count;
}

} // namespace lumara
