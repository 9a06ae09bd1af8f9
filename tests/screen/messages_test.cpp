/*
 * Checks how failures reach the user: as a short Arabic sentence in a banner, with the technical
 * text kept behind a details button. The first tests cover the two steps on their own, from an
 * error or a playback failure kind to a cause, and from a cause to its sentence. The rest build a
 * real screen, bring about a failure, and read the banner and, in some tests, what was written to
 * stderr. Those that capture stderr end the capture before a fatal check, because such a check
 * leaves the test at once.
 */
#include "screen_rig.h"
#include "tiny_book.h"
#include "support/qstring_printer.h"

#include "reader/platform/audio/player_exception.h"
#include "reader/platform/detached.h"
#include "reader/platform/reader_error.h"
#include "reader/recitation/audio_address.h"
#include "reader/screen/message_banner.h"
#include "reader/screen/plain_message.h"
#include "reader/screen/player_bar.h"
#include "reader/screen/play_pause_button.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace lumara {
namespace {

// `says` is UTF-8 text and is decoded before the search; it is a telling piece of the sentence, so
// the rest of the wording can change without touching the table.
struct SentenceCase {
    FailureCause cause;
    const char *says; // a word the sentence must hold
};

// Every cause has its own short Arabic sentence that says what to do; none carries Latin
// text (an operation name such as "_init", an English error, an address).
TEST(PlainMessageTest, EveryCauseHasItsOwnArabicSentence)
{
    using enum FailureCause;
    // Written out by hand: a new cause is not covered until it gets a row here.
    const QList<SentenceCase> cases = {
        {noConnection, "اتصالك بالإنترنت"},
        {slowConnection, "بطيء"},
        {serverError, "أعد المحاولة"},
        {fileMissing, "غير موجودة على الخادم"},
        {certificateRefused, "هوية"},
        {unplayable, "تشغيل"},
        {soundOutput, "جهاز الصوت"},
        {audioEngine, "أعد تثبيت"},
        {missingAsset, "أعد تشغيل الإعداد"},
        {damagedAsset, "تالفة"},
        {preferencesNotSaved, "حفظ الصفحة"},
        {preferencesSetAside, "ملف الإعدادات"},
        {unknown, "غير متوقع"},
    };
    const QRegularExpression latin(QStringLiteral("[A-Za-z_]"));
    // Collects the sentences across the cases, so two causes that share one are caught at the
    // second.
    QSet<QString> seen;
    for (const SentenceCase &c : cases) {
        const QString sentence = plainSentence(c.cause);
        SCOPED_TRACE(sentence.toStdString());
        EXPECT_TRUE(sentence.contains(QString::fromUtf8(c.says)));
        EXPECT_FALSE(sentence.contains(latin));
        EXPECT_TRUE(sentence.endsWith(u'.'));
        // Counted in UTF-16 units; the limit keeps the sentence short enough for a banner.
        EXPECT_LE(sentence.size(), 120);
        EXPECT_FALSE(seen.contains(sentence)) << "two causes, one sentence";
        seen.insert(sentence);
    }
}

TEST(PlainMessageTest, APlaybackFailureKindGivesItsCause)
{
    using enum PlaybackFailureKind;
    // Unqualified names are playback kinds, since `using enum` brings those in; the causes are
    // written in full. Most pairs share a name, but `engineUnavailable` becomes `audioEngine` and
    // `other` becomes `unknown`.
    const QList<std::pair<PlaybackFailureKind, FailureCause>> cases = {
        {noConnection, FailureCause::noConnection},
        {slowConnection, FailureCause::slowConnection},
        {serverError, FailureCause::serverError},
        {fileMissing, FailureCause::fileMissing},
        {certificateRefused, FailureCause::certificateRefused},
        {unplayable, FailureCause::unplayable},
        {soundOutput, FailureCause::soundOutput},
        {engineUnavailable, FailureCause::audioEngine},
        {other, FailureCause::unknown},
    };
    for (const auto &[kind, cause] : cases)
        EXPECT_EQ(causeOf(kind), cause) << int(kind);
}

TEST(PlainMessageTest, AnErrorNobodyAwaitedGivesItsCauseByType)
{
    // The type decides, not the message. A RangeError counts as a damaged asset just as a
    // FormatError does. Two types are split further by their kind: a PlayerException gives
    // `audioEngine` when the engine is unavailable but `unknown` when it merely fails. A null
    // pointer must be accepted and gives `unknown`.
    const QList<std::pair<std::exception_ptr, FailureCause>> cases = {
        {std::make_exception_ptr(AssetError("cannot read asset db/5")), FailureCause::missingAsset},
        {std::make_exception_ptr(FormatError("asset db/5 is not valid UTF-8")), FailureCause::damagedAsset},
        {std::make_exception_ptr(RangeError("a rectangle off its page")), FailureCause::damagedAsset},
        {std::make_exception_ptr(PreferencesError(PreferencesError::Kind::notSaved,
                                                  "cannot write preferences file /x: No space left on device")),
         FailureCause::preferencesNotSaved},
        {std::make_exception_ptr(PreferencesError(PreferencesError::Kind::setAside, "moved aside")),
         FailureCause::preferencesSetAside},
        {std::make_exception_ptr(PlayerException(PlayerException::engineUnavailable, "libmpv could not start")),
         FailureCause::audioEngine},
        {std::make_exception_ptr(PlayerException(PlayerException::engineFailure, "mpv refused")),
         FailureCause::unknown},
        {std::make_exception_ptr(std::runtime_error("anything else")), FailureCause::unknown},
        {std::exception_ptr(), FailureCause::unknown},
    };
    for (const auto &[error, cause] : cases)
        EXPECT_EQ(causeOf(error), cause);
}

TEST(MessageBannerTest, AMissingAssetIsSaidPlainlyWithTheCauseBehindTheDetails)
{
    ScreenRig rig;
    MessageBanner *banner = rig.app->messageBanner();
    const QString technical = QStringLiteral("cannot read asset db/5 (/x/db/5): No such file or directory");
    // Reported directly, the way an error that nobody awaited arrives; the operation name is
    // passed along so the test can check that it stays off the screen.
    reportUnhandledError(QStringLiteral("_init"), technical, std::make_exception_ptr(AssetError(technical)));
    ASSERT_EVENTUALLY_TRUE(banner->isVisible());
    EXPECT_EQ(banner->text(), plainSentence(FailureCause::missingAsset));
    EXPECT_FALSE(banner->detailsShown());
    ASSERT_TRUE(banner->detailsButton()->isVisible());
    EXPECT_EQ(banner->detailsButton()->text(), QStringLiteral("التفاصيل"));

    // Remembered so the banner can be shown to grow with its details and to return to exactly this
    // height.
    const int closedHeight = banner->height();
    QTest::mouseClick(banner->detailsButton(), Qt::LeftButton);
    EXPECT_TRUE(banner->detailsShown());
    EXPECT_EQ(banner->details(), technical);
    // Goes through every label in the banner while the details are open, when the most text is
    // showing.
    for (const QLabel *label : banner->findChildren<QLabel *>())
        EXPECT_FALSE(label->text().contains(QStringLiteral("_init"))) << "no internal operation on the screen";
    EXPECT_GT(banner->height(), closedHeight) << "the banner grows with its details";

    QTest::mouseClick(banner->detailsButton(), Qt::LeftButton);
    EXPECT_FALSE(banner->detailsShown());
    EXPECT_EQ(banner->height(), closedHeight);
    QTest::mouseClick(banner->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(banner->isVisible());
}

TEST(MessageBannerTest, AFailedVerseGoesToStderrOnceAndToTheScreenInPlainWords)
{
    ScreenRig rig;
    QTest::mouseClick(rig.app->playerBar()->playPauseButton(), Qt::LeftButton);
    // The failure below hits the current verse, so playback must have begun first.
    ASSERT_EVENTUALLY_TRUE(rig.player().playing());
    const QString technical = QStringLiteral("https://127.0.0.1:9/data/x/001001.mp3: Connection refused");
    ::testing::internal::CaptureStderr();
    // Capturing starts just before this, so earlier output does not enter the count.
    rig.fake->failCurrent(technical, PlaybackFailureKind::noConnection);
    // Kept in a variable instead of being asserted here: an assertion that left the test now would
    // leave stderr captured for the tests after it.
    const bool shown = ScreenRig::waitFor([&] { return rig.app->messageBanner()->isVisible(); });
    // Gives a second report time to be written, so the count of one below means something.
    ScreenRig::settle();
    const QString written = QString::fromStdString(::testing::internal::GetCapturedStderr());
    ASSERT_TRUE(shown);
    EXPECT_EQ(written.count(technical), 1) << written.toStdString();
    EXPECT_EQ(rig.app->messageBanner()->text(),
              QStringLiteral("تعذّر الاتصال بخادم التلاوة. تحقق من اتصالك بالإنترنت ثم أعد المحاولة."));
    EXPECT_EQ(rig.app->messageBanner()->details(), technical);
}

// The screen the start builds, with the audio base it chose from the environment.
std::unique_ptr<QuranApp> screenWithConfiguredBase(Setting &setting, ReaderState &state, const QString &configured,
                                                   const QString &assetsFolder = TinyBook::folder())
{
    // Yields the address to use and, when the configured one was turned down, that address with a
    // warning. The two go into `refusedAudioBase` only if something was refused, so an accepted or
    // empty setting leaves it unset.
    const AudioBase base = chooseAudioBase(configured, {});
    ReaderEnvironment environment;
    environment.assetsFolder = assetsFolder;
    environment.audioBase = base.address;
    if (!base.refused.isEmpty())
        environment.refusedAudioBase = ReaderEnvironment::RefusedSetting {base.refused, base.warning};
    // The player is the real one on a fake backend, so the screen runs its usual code without an
    // audio device.
    environment.createPlayer = [](const ReaderEnvironment &) {
        return std::make_unique<AudioPlayer>(std::make_unique<FakeAudioBackend>());
    };
    // The screen is given `setting` and `state` by reference; the callers declare both before the
    // screen, so they are destroyed after it.
    auto app = std::make_unique<QuranApp>(setting, state, environment);
    app->resize(ScreenRig::kWidth, ScreenRig::kHeight);
    app->show();
    ScreenRig::settle();
    return app;
}

TEST(RefusedSettingTest, ARefusedAudioServerIsSaidOnceAtStartNamingBothAddresses)
{
    Setting setting;
    ReaderState state;
    // A plain http address is refused, while the https one in the next test is accepted. The
    // banner has to name the address ignored and the default used in its place.
    const auto app = screenWithConfiguredBase(setting, state, QStringLiteral("http://mirror.example/"));
    MessageBanner *banner = app->messageBanner();
    ASSERT_TRUE(banner->isVisible());
    EXPECT_TRUE(banner->text().contains(QStringLiteral("http://mirror.example/")));
    EXPECT_TRUE(banner->text().contains(QString::fromLatin1(kDefaultAudioBase)));
    EXPECT_TRUE(banner->text().contains(QStringLiteral("تم تجاهل عنوان خادم التلاوة")));
    EXPECT_TRUE(banner->details().contains(QStringLiteral("refused")));

    // Said once: once it is gone, nothing brings it back.
    QTest::mouseClick(banner->closeButton(), Qt::LeftButton);
    ScreenRig::settle();
    // Two toggles bring the bars back to where they were, after passing through the layout changes
    // that might show the message again.
    app->toggleBars();
    app->toggleBars();
    ScreenRig::settle();
    EXPECT_FALSE(banner->isVisible());
}

TEST(RefusedSettingTest, AnAcceptedAudioServerIsNotMentioned)
{
    // The empty string means nothing was configured: the default applies, and there is nothing to
    // tell the user.
    for (const QString &configured : {QString(), QStringLiteral("https://mirror.example/quran/")}) {
        Setting setting;
        ReaderState state;
        const auto app = screenWithConfiguredBase(setting, state, configured);
        EXPECT_FALSE(app->messageBanner()->isVisible()) << app->messageBanner()->text().toStdString();
    }
}

TEST(PageImageFailureTest, AMissingOrDamagedPageImageIsSaidOnceWithTheFileBehindTheDetails)
{
    // The tiny book, but hafs page 1 has no image and page 2 an image that is not SVG.
    QTemporaryDir assets;
    const QDir book(TinyBook::folder());
    const QDir folder(assets.path());
    // Folders that need no change are linked whole. `hafs` is made as a real folder with a link
    // for each page, so that single pages can differ without touching the shared book.
    QFile::link(book.filePath(QStringLiteral("db")), folder.filePath(QStringLiteral("db")));
    QFile::link(book.filePath(QStringLiteral("warsh")), folder.filePath(QStringLiteral("warsh")));
    folder.mkdir(QStringLiteral("hafs"));
    // Starts at 3: page 1 stays absent and page 2 is written by hand below.
    for (int page = 3; page <= 604; ++page) {
        const QString name = QStringLiteral("hafs/%1.svg").arg(page);
        QFile::link(book.filePath(name), folder.filePath(name));
    }
    QFile damaged(folder.filePath(QStringLiteral("hafs/2.svg")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not an image");
    // Closing writes the buffered bytes out, so the screen finds the bad content and not an empty
    // file.
    damaged.close();

    // `pageIndex` counts from 0 and the file names from 1, so index 0 belongs to hafs/1.svg.
    struct Case {
        int pageIndex;
        FailureCause cause;
        const char *file;
    };
    for (const Case &c :
         {Case {0, FailureCause::missingAsset, "hafs/1.svg"}, Case {1, FailureCause::damagedAsset, "hafs/2.svg"}}) {
        // Setting, state and screen are new for each case, so the message shown for the first page
        // cannot hold back the one for the second.
        Setting setting;
        setting.page = c.pageIndex;
        ReaderState state;
        ::testing::internal::CaptureStderr();
        const auto app = screenWithConfiguredBase(setting, state, {}, assets.path());
        MessageBanner *banner = app->messageBanner();
        // Kept in a variable until the capture has ended, as in the failed-verse test.
        const bool shown = ScreenRig::waitFor([&] { return banner->isVisible(); });
        // Painting the page again tells nothing new.
        app->update();
        ScreenRig::settle();
        const QString written = QString::fromStdString(::testing::internal::GetCapturedStderr());
        ASSERT_TRUE(shown) << c.file;
        EXPECT_EQ(banner->text(), plainSentence(c.cause));
        // Compared by its end, since the text before it may hold the temporary folder's path. For
        // the first case it ends with "hafs/1.svg: no such file".
        EXPECT_TRUE(banner->details().endsWith(QString::fromLatin1(c.file) + QStringLiteral(": ")
                                               + (c.cause == FailureCause::missingAsset
                                                      ? QStringLiteral("no such file")
                                                      : QStringLiteral("not a readable SVG image"))))
            << banner->details().toStdString();
        // Counted after the repaint, so a report repeated on each painting would give more than
        // one.
        EXPECT_EQ(written.count(QStringLiteral("cannot show page image")), 1) << written.toStdString();
    }
}

} // namespace
} // namespace lumara
