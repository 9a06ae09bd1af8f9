/*
 * Checks how the interface language is chosen and that the chosen one reaches the whole screen.
 * The choice is first tried as a plain function of a preference and the system's languages, and at
 * the end through a preferences file and a real start of the reader. In between, the English tests
 * gather the texts that widgets and message functions give and look for Arabic characters left in
 * them. The language is shared by the whole process, so a test that changes it sets Arabic again
 * when it finishes.
 */
#include "screen_rig.h"
#include "tiny_book.h"

#include "support/temporary_preferences.h"

#include "reader/platform/preferences_store.h"
#include "reader/recitation/reciter_catalogue.h"
#include "reader/screen/go_to_page_dialog.h"
#include "reader/screen/help_overlay.h"
#include "reader/screen/interface_language.h"
#include "reader/screen/keyboard_shortcuts.h"
#include "reader/screen/message_banner.h"
#include "reader/screen/mpris/now_playing.h"
#include "reader/screen/plain_message.h"
#include "reader/screen/player_bar.h"
#include "reader/screen/popup_menu.h"
#include "reader/screen/top_bar.h"
#include "reader/start/reader_root.h"
#include "reader/start/start_view.h"
#include "reader/state/mushaf_tables.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <gtest/gtest.h>

namespace lumara {
namespace {

// The system languages stand in order of preference, the most wanted first.
struct LanguageCase {
    const char *preference;
    QStringList systemLanguages;
    InterfaceLanguage expected;
};

TEST(InterfaceLanguageChoice, FollowsThePreferenceThenTheFirstSystemLanguageItSpeaks)
{
    const auto english = InterfaceLanguage::english;
    const auto arabic = InterfaceLanguage::arabic;
    // A preference of "ar" or "en" wins over the system, even with spaces around it; an empty or
    // unknown one such as "klingon" counts as none. The system list is then read from the front:
    // with fr-FR and en-GB, French is passed over and English taken, while fr-FR and de match
    // nothing and end in Arabic. Region and encoding suffixes do not matter, so en_GB.UTF-8 is
    // English.
    const LanguageCase cases[] = {
        {"", {QStringLiteral("en-US")}, english},
        {"", {QStringLiteral("en_GB.UTF-8")}, english},
        {"", {QStringLiteral("ar-EG")}, arabic},
        {"", {QStringLiteral("fr-FR"), QStringLiteral("en-GB")}, english},
        {"", {QStringLiteral("fr-FR"), QStringLiteral("de")}, arabic},
        {"", {QStringLiteral("ar"), QStringLiteral("en")}, arabic},
        {"", {QStringLiteral("C")}, arabic},
        {"", {}, arabic},
        {"ar", {QStringLiteral("en-US")}, arabic},
        {"en", {QStringLiteral("ar-SA")}, english},
        {" en ", {}, english},
        {"klingon", {QStringLiteral("en-US")}, english},
    };
    for (const LanguageCase &c : cases)
        EXPECT_EQ(chooseInterfaceLanguage(QString::fromUtf8(c.preference), c.systemLanguages), c.expected)
            << c.preference << " " << c.systemLanguages.join(QLatin1Char(',')).toStdString();
}

bool hasArabicLetter(const QString &text)
{
    // This is Unicode's whole Arabic block, so Arabic-Indic digits and Arabic punctuation count as
    // well as letters: ٥ is U+0665 and would be reported.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x600 && c.unicode() <= 0x6FF; });
}

// Every text a widget and its children show, except the entries of menus (the names of chapters,
// readings and reciters stay Arabic).
QStringList shownTexts(const QWidget *root)
{
    QStringList texts;
    QList<const QWidget *> widgets {root};
    // findChildren goes down through all levels but leaves out the root, which is why the list
    // begins with it.
    for (const QWidget *child : root->findChildren<QWidget *>())
        widgets.append(child);
    for (const QWidget *widget : widgets) {
        texts.append(widget->toolTip());
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts.append(label->text());
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts.append(button->text());
        if (const auto *field = qobject_cast<const QLineEdit *>(widget))
            texts.append(field->placeholderText());
    }
    // Widgets without a tooltip or text give empty strings, which say nothing about the language.
    texts.removeAll(QString());
    return texts;
}

// An empty list passes, so a caller that must know texts were found has to check that itself.
void expectEnglish(const QStringList &texts)
{
    for (const QString &text : texts)
        EXPECT_FALSE(hasArabicLetter(text)) << "untranslated: " << text.toStdString();
}

// The English interface, chosen before the screen is made, and Arabic again afterwards.
class EnglishInterfaceTest : public ::testing::Test {
protected:
    // GoogleTest's ASSERT macros cannot be used in a constructor, hence EXPECT.
    EnglishInterfaceTest() { EXPECT_TRUE(useInterfaceLanguage(InterfaceLanguage::english)); }
    ~EnglishInterfaceTest() override { useInterfaceLanguage(InterfaceLanguage::arabic); }
};

TEST_F(EnglishInterfaceTest, BarsMenusDialogAndHelpReadLeftToRightWithNoArabicText)
{
    // The rig is local to the test on purpose: as a member of the fixture it would be built before
    // the constructor's body switches the language. Here it is also destroyed before the
    // destructor switches back.
    ScreenRig rig(5);
    ASSERT_EQ(rig.app->layoutDirection(), Qt::LeftToRight);
    expectEnglish(shownTexts(rig.app.get()));

    // The bars' labels and hints, and the page an entry opens on, in English.
    TopBar *top = rig.app->topBar();
    QStringList menuTexts;
    for (PopupMenu *menu :
         {top->chapterMenu(), top->partMenu(), top->readingMenu(), rig.app->playerBar()->reciterMenu()}) {
        EXPECT_EQ(menu->layoutDirection(), Qt::LeftToRight);
        menuTexts += shownTexts(menu);
    }
    expectEnglish(menuTexts);
    // Besides checking the hint's wording, this shows that the menus did yield texts, so the check
    // above was not passed by an empty list.
    EXPECT_TRUE(menuTexts.contains(QStringLiteral("Type a chapter's name or number")));

    rig.app->toggleHelp();
    HelpOverlay *help = rig.app->helpOverlay();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->layoutDirection(), Qt::LeftToRight);
    expectEnglish(shownTexts(help));
    // Each line's description stands to the left of its keys.
    QLabel *description = nullptr;
    QLabel *keys = nullptr;
    for (QLabel *label : help->findChildren<QLabel *>()) {
        if (label->text() == QStringLiteral("Go to a page"))
            description = label;
        if (label->text() == QStringLiteral("Ctrl+G"))
            keys = label;
    }
    // Stops the test if either label was not found, before the pointers are used below.
    ASSERT_TRUE(description && keys);
    // The labels may have different parents, so both left edges are mapped into the overlay's
    // coordinates before they are compared.
    EXPECT_LT(description->mapTo(help, QPoint()).x(), keys->mapTo(help, QPoint()).x());
    rig.app->toggleHelp();

    rig.app->openGoToPage();
    GoToPageDialog *dialog = rig.app->goToPageDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->layoutDirection(), Qt::LeftToRight);
    expectEnglish(shownTexts(dialog));
}

TEST_F(EnglishInterfaceTest, EveryMessageAndShortcutIsInEnglish)
{
    QStringList texts;
    for (const ShortcutRow &row : keyboardShortcuts())
        texts << row.description << shortcutKeysText(row);
    // The causes are listed by hand: one added to FailureCause is covered here only once it is
    // added to this list too.
    const FailureCause causes[] = {
        FailureCause::noConnection,
        FailureCause::slowConnection,
        FailureCause::serverError,
        FailureCause::fileMissing,
        FailureCause::certificateRefused,
        FailureCause::unplayable,
        FailureCause::soundOutput,
        FailureCause::audioEngine,
        FailureCause::missingAsset,
        FailureCause::damagedAsset,
        FailureCause::unknown,
    };
    for (FailureCause cause : causes)
        texts << plainSentence(cause);
    texts << refusedAudioBaseSentence(QStringLiteral("http://example.org/"), QStringLiteral("https://everyayah.com/"));
    expectEnglish(texts);

    ScreenRig rig;
    rig.app->showMessage(plainSentence(FailureCause::noConnection), QStringLiteral("socket error"));
    MessageBanner *banner = rig.app->messageBanner();
    EXPECT_EQ(banner->layoutDirection(), Qt::LeftToRight);
    expectEnglish(shownTexts(banner));
}

TEST_F(EnglishInterfaceTest, TheRecitedVerseIsTitledInEnglishWithTheChapterNameInArabic)
{
    // A bare state is enough, with no screen. locationIndex 0 picks the first entry of both lists,
    // which is chapter 2, verse 255.
    ReaderState state;
    state.chapters = {2};
    state.verses = {255};
    state.locationIndex = 0;
    const QVariantMap metadata = verseMetadata(state, ReciterCatalogue::builtIn());
    // The table counts from 0, so chapter 2 is at index 1. Its name stays Arabic in the English
    // title, so the exact strings are compared instead of using expectEnglish.
    const QString chapter = chapterTable()[1].name.toString();
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), chapter + QStringLiteral(", verse 255"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:album")).toString(), QStringLiteral("Chapter ") + chapter);
}

// This is a plain test without the English fixture, because the language has to come from the
// preferences file alone.
TEST(InterfaceLanguagePreference, ForcesTheLanguageTheReaderStartsIn)
{
    for (const auto &[value, direction] : {std::pair {"en", Qt::LeftToRight}, std::pair {"ar", Qt::RightToLeft}}) {
        testing::TemporaryPreferences preferences;
        {
            // The inner block matters: QSettings writes its pending changes when it is destroyed,
            // so the file holds the value before the reader starts.
            QSettings settings(preferences.file(), QSettings::IniFormat);
            settings.setValue(interfaceLanguageKey(), QString::fromLatin1(value));
        }
        // Drops the shared store, so that settings held from earlier do not stand in for the file
        // just written.
        PreferencesStore::resetShared();
        ReaderEnvironment environment;
        environment.assetsFolder = TinyBook::folder();
        environment.audioBase = QStringLiteral("https://audio.test/");
        environment.createPlayer = [](const ReaderEnvironment &) {
            return std::make_unique<AudioPlayer>(std::make_unique<FakeAudioBackend>());
        };
        StartView view(environment);
        // The root is not there as soon as the view is built, so the test waits for it before
        // reading directions from it.
        ASSERT_TRUE(ScreenRig::waitFor([&] { return view.root() != nullptr; })) << value;
        EXPECT_EQ(view.root()->layoutDirection(), direction) << value;
        EXPECT_EQ(view.root()->app().topBar()->chapterMenu()->layoutDirection(), direction) << value;
        useInterfaceLanguage(InterfaceLanguage::arabic);
    }
}

} // namespace
} // namespace lumara
