/*
 * Builds a complete recitation on a fake sound engine and lets a test drive it and look at the
 * outcome. Every constructor ends in the private one, which prepares the folder for page files and
 * connects the signals that record errors and highlighted verses. A test writes its pages first,
 * then calls start, then acts through await or playAt, which let queued follow-up work run before
 * returning. Results are read from the shared state and from the engine itself.
 */
#include "recitation_rig.h"

#include "reader/platform/detached.h"
#include "reader/recitation/audio_address.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <tuple>

namespace lumara {

namespace {

// The recitation and address() use this same catalogue, so expected addresses are built from the
// list the recitation has.
const ReciterCatalogue &catalogue()
{
    return ReciterCatalogue::builtIn();
}

std::unique_ptr<FakeAudioBackend> newFake(RecitationRig::Engine engine)
{
    if (engine == RecitationRig::Engine::slow)
        return std::make_unique<SlowAudioBackend>();
    return std::make_unique<FakeAudioBackend>();
}

} // namespace

RecitationRig::RecitationRig(Engine engine, QString base) : RecitationRig(newFake(engine), std::move(base))
{
}

RecitationRig::RecitationRig(SlowAudioBackend::Turns turns)
    : RecitationRig(std::make_unique<SlowAudioBackend>(std::move(turns)), QStringLiteral("https://audio.test/"))
{
}

// The member fake borrows the engine that player receives. It is declared before player, so it
// takes the pointer before the move empties it.
RecitationRig::RecitationRig(std::unique_ptr<FakeAudioBackend> engine, QString base)
    : audioBase(std::move(base)), fake(engine.get()), player(std::move(engine)),
      recitation(RecitationContext {state, setting, player, playlist, pager, assets, catalogue(), plan, audioBase})
{
    QDir(dir.path()).mkpath(QStringLiteral("db"));
    QObject::connect(&pager, &FakePager::pageChanged, &pageChanges, &PageChangeHandler::pageChanged);
    // The reporter is shared by the whole process, so the connection is tied to _listening. That
    // member is declared last and destroyed first, which ends the recording before the lists go
    // away.
    QObject::connect(&UnhandledErrorReporter::instance(), &UnhandledErrorReporter::reported, &_listening,
                     [this](const QString &operation, const QString &error) {
                         unhandledErrors << operation + QStringLiteral(": ") + error;
                     });
    QObject::connect(&state, &ReaderState::locationIndexChanged, &_listening, [this] {
        const int entry = state.locationIndex;
        // The highlight can be -1, or lie beyond the entries while a page is being replaced; such
        // reports are not recorded.
        if (entry >= 0 && entry < state.entryCount() && entry < state.verses.size())
            versesHighlighted << QStringLiteral("%1:%2").arg(state.chapters.at(entry)).arg(state.verses.at(entry));
    });
}

RecitationRig::~RecitationRig() = default;

void RecitationRig::writePage(std::int64_t pageIndex, const QList<Entry> &entries)
{
    writePageFile(pageIndex, entries);
    // The read goes through the same AssetReader the recitation uses, which is what spares later
    // loads the wait.
    lumara::testing::waitFor(assets.readText(VerseLocationLoader::pathForPage(pageIndex)));
}

// The verse comes before the chapter in the file, the reverse of Entry: {2, 5} as the second entry
// starts with 5, then 2, and has 40 as its varying number.
void RecitationRig::writePageFile(std::int64_t pageIndex, const QList<Entry> &entries)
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
}

void RecitationRig::writePage(std::int64_t pageIndex, int count, int chapter, int firstVerse)
{
    QList<Entry> entries;
    // The end is exclusive: count 3 from verse 4 writes verses 4, 5 and 6.
    for (int verse = firstVerse; verse < firstVerse + count; ++verse)
        entries.append({chapter, verse});
    writePage(pageIndex, entries);
}

void RecitationRig::start(std::int64_t pageIndex)
{
    setting.page = pageIndex;
    await(recitation.init());
}

void RecitationRig::settle()
{
    lumara::testing::runQueued();
}

void RecitationRig::settleUntilQuiet()
{
    // A snapshot of what a test can observe; a change in anything not listed here does not prolong
    // the wait.
    auto seen = [this] {
        return std::make_tuple(fake->commands().size(), player.currentIndex(), player.playing(),
                               state.locationIndex.value(), state.track, state.editingPlaylist, state.entryCount(),
                               setting.page.value(), unhandledErrors.size());
    };
    // Three unchanged rounds in a row are needed, since a slow reply may leave one round without
    // visible change. Any change starts the count again, and 500 rounds end the loop even if
    // activity never stops.
    for (int round = 0, quiet = 0; round < 500 && quiet < 3; ++round) {
        const auto before = seen();
        settle();
        quiet = seen() == before ? quiet + 1 : 0;
    }
}

void RecitationRig::await(QCoro::Task<> task)
{
    lumara::testing::waitFor(std::move(task));
    settle();
}

void RecitationRig::playAt(int item)
{
    // The seek is awaited before play, so playback begins at the item asked for.
    await(player.seek(item));
    await(player.play());
}

QString RecitationRig::address(int chapter, int verse) const
{
    // Follows the reciter selected at the time of the call, so the result changes after another
    // reciter is chosen.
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
    // Compares the whole first word of the command, and each match adds one.
    for (const QString &command : fake->commands())
        count += command.section(u' ', 0, 0) == kind;
    return count;
}

} // namespace lumara
