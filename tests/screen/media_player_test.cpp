// The reader as a media player of the desktop, driven through a private session bus by a real
// D-Bus client (dbus-send) and read back through QtDBus, as a desktop's media controls would.
#include "screen_rig.h"

#include "reader/platform/audio/audio_player.h"
#include "reader/recitation/reciter_catalogue.h"
#include "reader/screen/mpris/media_player_service.h"
#include "reader/state/mushaf_tables.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lumara {
namespace {

const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
// The path and the name are read from the service's own constants, while the two interface names
// above are spelled out, so a slip in the interface names the reader publishes makes the calls
// below fail.
const QString kPath = QString::fromLatin1(MediaPlayerService::kObjectPath);
const QString kName = QString::fromLatin1(MediaPlayerService::kServiceName);

// Every PropertiesChanged the player sends, as (interface, changed values).
class PropertyChanges : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival and not cleared within a test; `announced` relies on the order when
    // it searches from the back.
    QList<QPair<QString, QVariantMap>> received;

public slots:
    // The third argument, the names of invalidated properties, is dropped: a property sent without
    // its new value does not count as announced.
    void record(const QString &interface, const QVariantMap &changed, const QStringList &)
    {
        received.append({interface, changed});
    }
};

// Every Seeked the player sends, as its position.
class SeekRecorder : public QObject {
    Q_OBJECT
public:
    // Keeps a reference, so the list has to be declared before the recorder and outlive it.
    explicit SeekRecorder(QList<qlonglong> &seeks) : _seeks(seeks) { }

public slots:
    void record(qlonglong position) { _seeks.append(position); }

private:
    QList<qlonglong> &_seeks;
};

// Calls and property writes go out through a dbus-send process, reads through the `client`
// connection. The reader answers both from the event loop of this very thread, so the helpers wait
// by running that loop; a blocking wait would hold up the reply it is waiting for. The bus and its
// address belong to the suite, while the reader, its service and the recorded changes are new for
// each test.
class MediaPlayerTest : public ::testing::Test {
protected:
    // One bus daemon for the suite, listening in a folder of its own; the process's session bus
    // is pointed at it before anything connects to a session bus.
    static void SetUpTestSuite()
    {
        _socketFolder = new QTemporaryDir;
        _daemon = new QProcess;
        // With `--nofork` the daemon stays the process that QProcess started, so `terminate`
        // reaches it later. `unix:dir=` lets the daemon pick the socket's name inside the folder,
        // which is why the full address is known only once `--print-address` has written it to
        // standard output.
        _daemon->start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                        QStringLiteral("--address=unix:dir=%1").arg(_socketFolder->path())});
        // Leaves `_address` empty, on which `SetUp` then fails with a message of its own.
        if (!_daemon->waitForStarted(10000))
            return;
        // Ends when a whole line is there, or when ten seconds pass without output or the daemon
        // exits; in the latter cases the address may come out empty.
        while (!_daemon->canReadLine() && _daemon->waitForReadyRead(10000)) { }
        _address = QString::fromUtf8(_daemon->readLine()).trimmed();
        // The dbus-send processes inherit this variable, and their `--session` finds the private
        // bus through it.
        qputenv("DBUS_SESSION_BUS_ADDRESS", _address.toUtf8());
    }

    static void TearDownTestSuite()
    {
        // The named connection is shared by the tests of the suite, so it is closed here, before
        // its daemon goes away, and not in `TearDown`.
        QDBusConnection::disconnectFromBus(QStringLiteral("media player test client"));
        _daemon->terminate();
        _daemon->waitForFinished(10000);
        delete _daemon;
        delete _socketFolder;
    }

    void SetUp() override
    {
        // A fatal failure here skips the test's body but still runs `TearDown`, which therefore
        // has to cope with an empty `rig` and an unconnected `client`.
        ASSERT_FALSE(_address.isEmpty()) << "dbus-daemon did not start";
        rig = std::make_unique<ScreenRig>(5);
        service = MediaPlayerService::publish(*rig->app);
        ASSERT_NE(service, nullptr);
        // From the second test on, Qt finds the connection already open under this name and
        // returns it again instead of opening another.
        client = QDBusConnection::connectToBus(_address, QStringLiteral("media player test client"));
        ASSERT_TRUE(client.isConnected());
        // The slot is named by its text, and its argument types must fit the signal's: the
        // interface, the changed values and the invalidated names.
        ASSERT_TRUE(client.connect(service->serviceName(), kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"), &changes,
                                   SLOT(record(QString, QVariantMap, QStringList))));
    }

    void TearDown() override
    {
        // The connection outlives the test while `changes` does not, so the subscription is taken
        // off before the fixture is destroyed.
        client.disconnect(kName, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                          QStringLiteral("PropertiesChanged"), &changes,
                          SLOT(record(QString, QVariantMap, QStringList)));
        rig.reset();
    }

    // Runs `dbus-send --print-reply` calling the method on the player; the reader's event loop
    // runs while it waits for the reply. Its exit status.
    int dbusSend(const QString &interface, const QString &method, const QStringList &arguments = {})
    {
        // Arguments follow the method in dbus-send's type:value form. With `--print-reply` the
        // process stays until the answer arrives and exits with a nonzero status on an error
        // reply, so 0 tells the caller that the player accepted the call.
        QProcess send;
        send.start(QStringLiteral("dbus-send"),
                   QStringList {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                QStringLiteral("--dest=") + kName, kPath, interface + QLatin1Char('.') + method}
                       + arguments);
        EXPECT_TRUE(ScreenRig::waitFor([&] { return send.state() == QProcess::NotRunning; }, 10000)) << "dbus-send";
        // Lets the reader finish work the call has queued before the caller looks at its state.
        ScreenRig::settle();
        // A crashed dbus-send has no meaningful exit code, so it becomes -1, which no test takes
        // for success.
        return send.exitStatus() == QProcess::NormalExit ? send.exitCode() : -1;
    }

    // A property of the player as a client reads it, through QtDBus on a connection of its own.
    QVariant property(const QString &interface, const QString &name)
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            kName, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << interface << name;
        // Sent asynchronously for the same reason: the answer comes from this thread's own event
        // loop, which `waitFor` keeps running.
        QDBusPendingCall pending = client.asyncCall(get);
        EXPECT_TRUE(ScreenRig::waitFor([&] { return pending.isFinished(); }, 10000)) << name.toStdString();
        const QDBusMessage reply = pending.reply();
        // An error reply, or one without a value, fails the test here. The invalid QVariant
        // returned then turns into false, 0 or an empty text in the caller, so a check that
        // expects false may pass, but the test as a whole does not.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            ADD_FAILURE() << name.toStdString() << ": " << reply.errorMessage().toStdString();
            return {};
        }
        // `Get` answers with a D-Bus variant, which QtDBus hands over as a QDBusVariant; the value
        // itself lies one layer further in.
        return reply.arguments().first().value<QDBusVariant>().variant();
    }

    // Asks over the bus on each call, so a check that retries it sees fresh values.
    QString status() { return property(kPlayerInterface, QStringLiteral("PlaybackStatus")).toString(); }

    // Sets a property of the player as a client does, through dbus-send; its exit status.
    // `value` in dbus-send's form ("double:0.5", "string:Track").
    int setProperty(const QString &name, const QString &value)
    {
        // `Set` takes the interface, the property and a variant. For example, `setProperty("Rate",
        // "double:1.25")` sends `string:org.mpris.MediaPlayer2.Player`, `string:Rate` and
        // `variant:double:1.25`.
        return dbusSend(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                        {QStringLiteral("string:") + kPlayerInterface, QStringLiteral("string:") + name,
                         QStringLiteral("variant:") + value});
    }

    // A map inside a variant arrives still marshalled, as a QDBusArgument; `qdbus_cast` unpacks it
    // where a plain `toMap` would give an empty map.
    QVariantMap metadata() { return qdbus_cast<QVariantMap>(property(kPlayerInterface, QStringLiteral("Metadata"))); }

    // The last value of a property announced by PropertiesChanged; invalid when none was.
    QVariant announced(const QString &name) const
    {
        // Searches from the newest change back, passing over changes that do not hold this
        // property. The interface is compared as well because PropertiesChanged is one signal for
        // both interfaces on this path.
        for (auto change = changes.received.crbegin(); change != changes.received.crend(); ++change)
            if (change->first == kPlayerInterface && change->second.contains(name))
                return change->second.value(name);
        return {};
    }

    // The title expected for an entry of the reader's current list, built from state and not from
    // the service. Chapter numbers start at 1 and table rows at 0, hence the minus one. An entry
    // whose verse is 0 has the chapter's name alone; verse 3 has the name followed by "، الآية 3".
    QString titleOfEntry(int entry) const
    {
        const QString chapter = chapterTable()[rig->state.chapters[entry] - 1].name.toString();
        const int verse = rig->state.verses[entry];
        return verse > 0 ? QStringLiteral("%1، الآية %2").arg(chapter).arg(verse) : chapter;
    }

    static inline QProcess *_daemon = nullptr;
    static inline QTemporaryDir *_socketFolder = nullptr;
    static inline QString _address;

    std::unique_ptr<ScreenRig> rig;
    MediaPlayerService *service = nullptr;
    // QDBusConnection has no default constructor; the empty name gives an unconnected one until
    // `SetUp` replaces it.
    QDBusConnection client {QString()};
    PropertyChanges changes;
};

// Nothing has been played yet, so this also fixes what a client sees at first: Stopped, and a
// track id that is present but says there is no track.
TEST_F(MediaPlayerTest, NamesItselfAsTheDesktopExpects)
{
    EXPECT_EQ(service->serviceName(), kName);
    EXPECT_EQ(property(kRootInterface, QStringLiteral("Identity")).toString(), QStringLiteral("Lumara"));
    EXPECT_EQ(property(kRootInterface, QStringLiteral("DesktopEntry")).toString(), QStringLiteral("lumara"));
    EXPECT_TRUE(property(kRootInterface, QStringLiteral("CanQuit")).toBool());
    EXPECT_TRUE(property(kRootInterface, QStringLiteral("CanRaise")).toBool());
    EXPECT_FALSE(property(kRootInterface, QStringLiteral("HasTrackList")).toBool());
    for (const char *name : {"CanPlay", "CanPause", "CanGoNext", "CanGoPrevious", "CanControl"})
        EXPECT_TRUE(property(kPlayerInterface, QString::fromLatin1(name)).toBool()) << name;
    EXPECT_FALSE(property(kPlayerInterface, QStringLiteral("CanSeek")).toBool());
    EXPECT_EQ(status(), QStringLiteral("Stopped"));
    // MPRIS reserves this path for "no track". The id travels as a D-Bus object path, not as a
    // string, so it is read through QDBusObjectPath.
    EXPECT_EQ(metadata().value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
              QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
}

// The same method is sent twice, first to a stopped and then to a playing reader. The signal is
// checked as well as the property, since a desktop's controls refresh from PropertiesChanged.
TEST_F(MediaPlayerTest, PlayPausePlaysAndPausesTheRecitationAndSaysSo)
{
    ASSERT_EQ(dbusSend(kPlayerInterface, QStringLiteral("PlayPause")), 0);
    EXPECT_EVENTUALLY_TRUE(rig->player().playing());
    EXPECT_FALSE(rig->fake->paused());
    EXPECT_EVENTUALLY_EQ(announced(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    EXPECT_EQ(status(), QStringLiteral("Playing"));
    ASSERT_EQ(rig->state.locationIndex.value(), 0);
    // One snapshot for the checks that follow, so title, artist, album and track id describe the
    // same moment.
    const QVariantMap playing = metadata();
    EXPECT_EQ(playing.value(QStringLiteral("xesam:title")).toString(), titleOfEntry(0));
    EXPECT_EQ(qdbus_cast<QStringList>(playing.value(QStringLiteral("xesam:artist"))),
              QStringList {ReciterCatalogue::builtIn().at(rig->state.reciterIndex).displayName});
    EXPECT_EQ(playing.value(QStringLiteral("xesam:album")).toString(),
              QStringLiteral("سورة %1").arg(chapterTable()[rig->state.chapters[0] - 1].name.toString()));
    EXPECT_TRUE(playing.value(QStringLiteral("mpris:trackid"))
                    .value<QDBusObjectPath>()
                    .path()
                    .startsWith(QStringLiteral("/lumara/verse/")));

    ASSERT_EQ(dbusSend(kPlayerInterface, QStringLiteral("PlayPause")), 0);
    EXPECT_EVENTUALLY_FALSE(rig->player().playing());
    // The backend has to be paused, not merely silent: the status below must read Paused, which
    // differs from the Stopped of a reader that holds no verse.
    EXPECT_TRUE(rig->fake->paused());
    EXPECT_EVENTUALLY_EQ(announced(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));
    EXPECT_EQ(status(), QStringLiteral("Paused"));
}

// Runs one sequence on one reader, so each step starts from the state the step before it left.
TEST_F(MediaPlayerTest, PlayPauseAndStopDoOnlyWhatTheySay)
{
    struct Step {
        const char *method;
        bool playing;
        const char *status;
    };
    // Pause on a stopped reader leaves it Stopped, not Paused. The repeated Play and Pause show
    // that neither is a toggle: the second Play keeps playing and the second Pause stays paused.
    // Stop then comes while playing.
    const QList<Step> steps = {
        {"Pause", false, "Stopped"}, {"Play", true, "Playing"}, {"Play", true, "Playing"},  {"Pause", false, "Paused"},
        {"Pause", false, "Paused"},  {"Play", true, "Playing"}, {"Stop", false, "Stopped"},
    };
    for (const Step &step : steps) {
        ASSERT_EQ(dbusSend(kPlayerInterface, QString::fromLatin1(step.method)), 0) << step.method;
        EXPECT_EVENTUALLY_EQ(rig->player().playing(), step.playing) << step.method;
        EXPECT_EVENTUALLY_EQ(status(), QString::fromLatin1(step.status)) << step.method;
    }
    // -1 is the index for no current verse; after Pause the verse would still be held.
    EXPECT_EQ(rig->state.locationIndex.value(), -1);
    EXPECT_EVENTUALLY_EQ(announced(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    // Stop has to announce new metadata too, or a client would go on showing the last verse's
    // title.
    EXPECT_EQ(qdbus_cast<QVariantMap>(announced(QStringLiteral("Metadata")))
                  .value(QStringLiteral("mpris:trackid"))
                  .value<QDBusObjectPath>()
                  .path(),
              QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
}

TEST_F(MediaPlayerTest, NextAndPreviousStepByVerse)
{
    ASSERT_EQ(dbusSend(kPlayerInterface, QStringLiteral("Play")), 0);
    ASSERT_EVENTUALLY_EQ(rig->state.locationIndex.value(), 0);
    ASSERT_EQ(dbusSend(kPlayerInterface, QStringLiteral("Next")), 0);
    EXPECT_EVENTUALLY_EQ(rig->state.locationIndex.value(), 1);
    // Waits for the announcement first; the read that follows then checks that the property agrees
    // with what was announced.
    EXPECT_EVENTUALLY_EQ(
        qdbus_cast<QVariantMap>(announced(QStringLiteral("Metadata"))).value(QStringLiteral("xesam:title")).toString(),
        titleOfEntry(1));
    EXPECT_EQ(metadata().value(QStringLiteral("xesam:title")).toString(), titleOfEntry(1));
    ASSERT_EQ(dbusSend(kPlayerInterface, QStringLiteral("Previous")), 0);
    EXPECT_EVENTUALLY_EQ(rig->state.locationIndex.value(), 0);
    EXPECT_EQ(metadata().value(QStringLiteral("xesam:title")).toString(), titleOfEntry(0));
    EXPECT_TRUE(rig->player().playing());
}

// The cases share one reader and run in order. Each value is followed from the bus to the backend
// or the state, then back through a read and through the announcement.
TEST_F(MediaPlayerTest, VolumeRateAndLoopStatusAreSetThroughTheBus)
{
    struct Case {
        const char *name;
        QString value;
        // Looks at the backend or the reader's state directly, so a service that merely echoed the
        // value it was given would not pass.
        std::function<bool()> applied;
        QVariant read; // the property's value afterwards
    };
    // Values outside a range are brought to its nearest end, not refused: volume 1.5 becomes 1.0,
    // rate 3 becomes `kMostSpeed` and rate 0.1 becomes `kLeastSpeed`. Track means a repetition
    // count of 2, and sending it twice must leave the count at 2 instead of stepping it on. 0.25
    // and 1.25 have exact binary forms, so comparing them with == holds.
    const QList<Case> cases = {
        {"Volume", "double:0.25", [this] { return rig->fake->volume() == 0.25; }, 0.25},
        {"Volume", "double:1.5", [this] { return rig->fake->volume() == 1.0; }, 1.0},
        {"Rate", "double:1.25", [this] { return rig->fake->speed() == 1.25; }, 1.25},
        {"Rate", "double:3", [this] { return rig->fake->speed() == AudioPlayer::kMostSpeed; }, AudioPlayer::kMostSpeed},
        {"Rate", "double:0.1", [this] { return rig->fake->speed() == AudioPlayer::kLeastSpeed; },
         AudioPlayer::kLeastSpeed},
        {"LoopStatus", "string:Track", [this] { return rig->state.repetitionCount == 2; }, QStringLiteral("Track")},
        {"LoopStatus", "string:Track", [this] { return rig->state.repetitionCount == 2; }, QStringLiteral("Track")},
        {"LoopStatus", "string:None", [this] { return rig->state.repetitionCount == 1; }, QStringLiteral("None")},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        ASSERT_EQ(setProperty(name, c.value), 0) << c.name << " " << c.value.toStdString();
        EXPECT_EVENTUALLY_TRUE(c.applied()) << c.name << " " << c.value.toStdString();
        EXPECT_EQ(property(kPlayerInterface, name), c.read) << c.name << " " << c.value.toStdString();
        // `announced` gives the latest value sent, so for the second Track the announcement of the
        // first one is enough.
        EXPECT_EVENTUALLY_EQ(announced(name), c.read) << c.name << " " << c.value.toStdString();
    }
    EXPECT_EQ(property(kPlayerInterface, QStringLiteral("MinimumRate")).toDouble(), AudioPlayer::kLeastSpeed);
    EXPECT_EQ(property(kPlayerInterface, QStringLiteral("MaximumRate")).toDouble(), AudioPlayer::kMostSpeed);
    // The repeat button and the loop status are one setting.
    rig->app->stepRepetition();
    // The last case left None as the latest announced value, so Track can only come from the
    // repeat step just made.
    EXPECT_EVENTUALLY_EQ(announced(QStringLiteral("LoopStatus")).toString(), QStringLiteral("Track"));
}

// The backend counts milliseconds and MPRIS microseconds: 1500 heard of 4200 must be read as
// 1'500'000 of 4'200'000. MPRIS does not send Position through PropertiesChanged, so it is checked
// by reading alone, while the length is part of the metadata and has to be announced.
TEST_F(MediaPlayerTest, PositionAndLengthAreTheVerses)
{
    EXPECT_EQ(property(kPlayerInterface, QStringLiteral("Position")).toLongLong(), 0);
    ASSERT_EQ(dbusSend(kPlayerInterface, QStringLiteral("Play")), 0);
    ASSERT_EVENTUALLY_EQ(rig->state.locationIndex.value(), 0);
    rig->fake->startCurrent();
    rig->fake->setHeard(1500, 4200);
    EXPECT_EQ(property(kPlayerInterface, QStringLiteral("Position")).toLongLong(), 1'500'000);
    EXPECT_EVENTUALLY_EQ(metadata().value(QStringLiteral("mpris:length")).toLongLong(), 4'200'000);
    EXPECT_EVENTUALLY_EQ(qdbus_cast<QVariantMap>(announced(QStringLiteral("Metadata")))
                             .value(QStringLiteral("mpris:length"))
                             .toLongLong(),
                         4'200'000);
}

// Each verse twice: the second time the same verse starts again, which a client hears of as a
// seek back to its start.
TEST_F(MediaPlayerTest, ARepeatedVerseStartingAgainIsSentAsSeeked)
{
    QList<qlonglong> seeks;
    SeekRecorder recorder(seeks);
    ASSERT_TRUE(client.connect(service->serviceName(), kPath, kPlayerInterface, QStringLiteral("Seeked"), &recorder,
                               SLOT(record(qlonglong))));
    // Set before Play, so the first verse already counts as heard twice.
    ASSERT_EQ(setProperty(QStringLiteral("LoopStatus"), QStringLiteral("string:Track")), 0);
    ASSERT_EVENTUALLY_EQ(rig->state.repetitionCount.value(), 2);
    ASSERT_EQ(dbusSend(kPlayerInterface, QStringLiteral("Play")), 0);
    ASSERT_EVENTUALLY_EQ(rig->state.locationIndex.value(), 0);
    rig->fake->startCurrent();
    ScreenRig::settle();
    // The very first start of a verse is a new track and must not be sent as a seek.
    ASSERT_TRUE(seeks.isEmpty());
    rig->fake->finishCurrent(); // the first hearing ends; the second begins
    rig->fake->startCurrent();
    EXPECT_EVENTUALLY_EQ(seeks.size(), 1);
    // The index has not moved, which tells the repetition from a step to the next verse.
    EXPECT_EQ(rig->state.locationIndex.value(), 0);
    rig->fake->finishCurrent(); // the next verse: a new track, no seek
    rig->fake->startCurrent();
    EXPECT_EVENTUALLY_EQ(rig->state.locationIndex.value(), 1);
    ScreenRig::settle();
    // Checked after the loop has settled, so a Seeked sent late for the new verse would be counted
    // too.
    EXPECT_EQ(seeks.size(), 1);
}

// Next on a stopped reader starts at entry 1, not at entry 0 where Play would start, and a further
// Next while playing goes to entry 2.
TEST_F(MediaPlayerTest, NextAndPreviousWhileStoppedStartAtTheNeighbouringVerse)
{
    ASSERT_EQ(status(), QStringLiteral("Stopped"));
    ASSERT_EQ(dbusSend(kPlayerInterface, QStringLiteral("Next")), 0);
    EXPECT_EVENTUALLY_EQ(rig->state.locationIndex.value(), 1);
    EXPECT_EVENTUALLY_EQ(status(), QStringLiteral("Playing"));
    ASSERT_EQ(dbusSend(kPlayerInterface, QStringLiteral("Next")), 0);
    EXPECT_EVENTUALLY_EQ(rig->state.locationIndex.value(), 2);

    // Stop drops the current verse, yet the place is remembered: entry 2 was the last one, so
    // Previous starts at entry 1.
    ASSERT_EQ(dbusSend(kPlayerInterface, QStringLiteral("Stop")), 0);
    ASSERT_EVENTUALLY_EQ(status(), QStringLiteral("Stopped"));
    ASSERT_EQ(dbusSend(kPlayerInterface, QStringLiteral("Previous")), 0);
    EXPECT_EVENTUALLY_EQ(rig->state.locationIndex.value(), 1);
    EXPECT_EVENTUALLY_TRUE(rig->player().playing());
}

TEST_F(MediaPlayerTest, InAReadingWithoutRecitationItCannotPlay)
{
    rig->app->chooseReading(QStringLiteral("ورش"));
    // Waits until any value of CanPlay has been announced; without that, the check for false below
    // would also pass on an invalid QVariant.
    EXPECT_EVENTUALLY_TRUE(announced(QStringLiteral("CanPlay")).isValid());
    EXPECT_FALSE(announced(QStringLiteral("CanPlay")).toBool());
    for (const char *name : {"CanPlay", "CanPause", "CanGoNext", "CanGoPrevious"})
        EXPECT_FALSE(property(kPlayerInterface, QString::fromLatin1(name)).toBool()) << name;
    // Forgets the commands sent so far, so the empty list below proves that none of the three
    // methods reached the backend.
    rig->fake->clearRecords();
    for (const char *method : {"PlayPause", "Play", "Next"}) {
        // The call itself still succeeds; it is answered normally and has no effect.
        ASSERT_EQ(dbusSend(kPlayerInterface, QString::fromLatin1(method)), 0) << method;
        EXPECT_FALSE(rig->player().playing()) << method;
    }
    EXPECT_TRUE(rig->fake->commands().isEmpty()) << rig->fake->commands().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(status(), QStringLiteral("Stopped"));

    rig->app->chooseReading(QStringLiteral("حفص"));
    EXPECT_EVENTUALLY_TRUE(announced(QStringLiteral("CanPlay")).toBool());
}

TEST_F(MediaPlayerTest, QuitClosesTheWindow)
{
    ASSERT_TRUE(rig->app->isVisible());
    // Status 0 also means the caller got its answer although the call closes the window.
    ASSERT_EQ(dbusSend(kRootInterface, QStringLiteral("Quit")), 0);
    EXPECT_EVENTUALLY_FALSE(rig->app->isVisible());
}

// A second reader on the same desktop takes the instance name the media-player convention
// gives it; without a bus, the reader has no player and goes on.
TEST_F(MediaPlayerTest, ASecondReaderTakesAnInstanceNameAndNoBusNone)
{
    // A connection with a name of its own is a separate client to the bus. The fixture's service
    // already owns the plain name, so this one finds it taken.
    QDBusConnection second = QDBusConnection::connectToBus(_address, QStringLiteral("second reader"));
    {
        // The inner block ends the second service before its connection is closed below.
        MediaPlayerService another(*rig->app, second);
        // With process id 4321 the name would be `kName` followed by ".instance4321".
        EXPECT_EQ(another.serviceName(),
                  QStringLiteral("%1.instance%2").arg(kName).arg(QCoreApplication::applicationPid()));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("second reader"));

    // Nothing listens at this path, so Qt returns an unconnected connection; building the service
    // on it must still work and leave it unregistered.
    const QDBusConnection none =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("no bus"));
    MediaPlayerService unpublished(*rig->app, none);
    EXPECT_FALSE(unpublished.isRegistered());
    QDBusConnection::disconnectFromBus(QStringLiteral("no bus"));
}

} // namespace
} // namespace lumara

#include "media_player_test.moc"
