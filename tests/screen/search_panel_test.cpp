/*
 * Exercises a SearchPanel against small index files written to temporary folders, and a VerseMenu
 * built on one verse. verse() makes the sample data, SearchIndex::write() turns it into the bytes
 * of the file, and that file has to be complete on disk before the panel that reads it is opened.
 * The panel tests choose a reading, open the panel, send text to its field and spin the event loop
 * until the list or the count label changes. Results are then checked through the list, the labels
 * and the arguments of the emitted signals.
 */
#include "reader/screen/search_panel.h"
#include "reader/screen/verse_menu.h"

#include "support/qstring_printer.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

namespace lumara {
namespace {

// The mushaf words are split at spaces but the standard spellings at '|', so a spelling could hold
// a space itself. The two lists correspond by index, and each call here passes equally many of
// both.
IndexedVerse verse(int chapter, int number, int page, const char16_t *words, const char16_t *standard)
{
    IndexedVerse v {
        chapter, number, page, QString::fromUtf16(words).split(u' '), QString::fromUtf16(standard).split(u'|'), {}};
    // Boxes run right to left: word 0 starts at x = 900, word 1 at 840, each 50 wide with a gap of
    // 10. Up to 15 words keep a positive x.
    for (qsizetype w = 0; w < v.words.size(); ++w)
        v.boxes.push_back({page, QRect(int(900 - 60 * w), 100, 50, 92)});
    return v;
}

// Types text into a widget a character at a time, as a keyboard with an Arabic layout does.
void type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // The letter travels in the event's text, since no key code is given for it. sendEvent()
        // delivers at once, so the whole text has been handled when type() returns.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
    }
}

// An assets folder holding a small hafs index.
struct SmallAssets {
    SmallAssets()
    {
        // QFile creates no folders, so the one that holds the index has to exist before the file
        // is opened.
        QDir(folder.path()).mkpath("search");
        // The file is closed, and so flushed, when the constructor ends; a panel made after it
        // finds the whole index.
        QFile file(QDir(folder.path()).filePath(SearchIndex::assetPath("hafs")));
        file.open(QIODevice::WriteOnly);
        // Two of the three verses contain the word for prayer and 2:255 does not; the expected
        // result counts depend on this.
        file.write(SearchIndex::write({
            verse(2, 3, 2, u"ٱلَّذِينَ يُؤۡمِنُونَ بِٱلۡغَيۡبِ وَيُقِيمُونَ ٱلصَّلَوٰةَ", u"الذين|يؤمنون|بالغيب|ويقيمون|الصلاة"),
            verse(2, 43, 7, u"وَأَقِيمُواْ ٱلصَّلَوٰةَ وَءَاتُواْ ٱلزَّكَوٰةَ", u"وأقيموا|الصلاة|وآتوا|الزكاة"),
            verse(2, 255, 42, u"ٱللَّهُ لَآ إِلَٰهَ إِلَّا هُوَ", u"الله|لا|إله|إلا|هو"),
        }));
    }
    // Removes the folder and the index on destruction, so declare the assets before the panel that
    // reads them.
    QTemporaryDir folder;
};

TEST(SearchPanel, ResultsAsTypedOpenedByKeys)
{
    const SmallAssets assets;
    SearchPanel panel(assets.folder.path());
    panel.resize(SearchPanel::kWidth, 600);
    panel.setReading("hafs");
    panel.open();
    QSignalSpy opened(&panel, &SearchPanel::resultOpened);
    QSignalSpy closed(&panel, &SearchPanel::closed);

    type(panel.field(), QString::fromUtf16(u"الصلاة"));
    // Results of the first search arrive through the event loop, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.list()->count() == 2; }));
    // The count is written with Arabic-Indic digits.
    EXPECT_TRUE(panel.countLabel()->text().contains(u'٢')) << panel.countLabel()->text().toStdString();

    // Keys go to the field, not to the list. One Down reaches the second row, 2:43, so the first
    // row was already the current one.
    QTest::keyClick(panel.field(), Qt::Key_Down);
    QTest::keyClick(panel.field(), Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][0].value<IndexedVerse>().verse, 43);
    // The second argument holds the zero-based indexes of the matching words: the word is the
    // second of 2:43, hence {1}.
    EXPECT_EQ(opened[0][1].value<std::vector<int>>(), std::vector<int> {1});

    // F3 goes round to the first; Shift+F3 back to the last.
    QTest::keyClick(panel.field(), Qt::Key_F3);
    EXPECT_EQ(opened.last()[0].value<IndexedVerse>().verse, 3);
    QTest::keyClick(panel.field(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(opened.last()[0].value<IndexedVerse>().verse, 43);

    // A reference first.
    panel.field()->setText(QString::fromUtf16(u"٢:٢٥٥"));
    // No wait here: the list must already hold the reference's verse when setText() returns.
    ASSERT_EQ(panel.list()->count(), 1);
    // Key_Enter is the keypad's key, Key_Return the main one; both open a result. The single row
    // needs no Down first.
    QTest::keyClick(panel.field(), Qt::Key_Enter);
    EXPECT_EQ(opened.last()[0].value<IndexedVerse>().verse, 255);

    QTest::keyClick(panel.field(), Qt::Key_Escape);
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(panel.isVisible());
}

// With more results than the list shows at once, it scrolls up and down only: every row is
// as wide as the list beside its scroll bar, and none is cut at the side.
TEST(SearchPanel, ManyResultsScrollDownAndFitTheListsWidth)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkpath("search");
    std::vector<IndexedVerse> verses;
    for (int number = 1; number <= 12; ++number)
        verses.push_back(verse(2, number, 2 + number, u"وَأَقِيمُواْ ٱلصَّلَوٰةَ وَءَاتُواْ ٱلزَّكَوٰةَ وَٱرۡكَعُواْ مَعَ ٱلرَّٰكِعِينَ",
                               u"وأقيموا|الصلاة|وآتوا|الزكاة|واركعوا|مع|الراكعين"));
    QFile file(QDir(folder.path()).filePath(SearchIndex::assetPath("hafs")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SearchIndex::write(verses));
    // Unlike in SmallAssets, the QFile lives on to the end of the test, so it must be closed by
    // hand or the panel could read an index that is not fully written.
    file.close();

    SearchPanel panel(folder.path());
    panel.resize(SearchPanel::kWidth, 400);
    panel.setReading("hafs");
    panel.show();
    panel.open();
    type(panel.field(), QString::fromUtf16(u"الصلاة"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.list()->count() == 12; }));
    // Lets pending layout work finish, as the scroll bar ranges read below depend on it.
    QCoreApplication::processEvents();
    QListWidget *list = panel.list();
    // A maximum above 0 means there is more than fits; a maximum of 0 means there is nowhere to
    // scroll.
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    for (int row = 0; row < list->count(); ++row)
        EXPECT_LE(list->item(row)->sizeHint().width(), list->viewport()->width()) << row;
}

// The interface font lacks some letters of the mushaf's script (alef wasla, yeh barree): a
// result shows them in their common form and never drops a letter.
TEST(SearchPanel, AResultKeepsEveryLetterOfItsVerse)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkpath("search");
    // Holds both special letters: alef wasla at the start of several words and yeh barree in the
    // fourth.
    const IndexedVerse shown = verse(2, 3, 2, u"ٱلَّذِينَ يُؤۡمِنُونَ بِٱلۡغَيۡبِ فِے ٱلصَّلَوٰةِ", u"الذين|يؤمنون|بالغيب|في|الصلاة");
    QFile file(QDir(folder.path()).filePath(SearchIndex::assetPath("hafs")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SearchIndex::write({shown}));
    file.close();

    SearchPanel panel(folder.path());
    panel.resize(SearchPanel::kWidth, 400);
    panel.setReading("hafs");
    panel.open();
    // The typed word is part of a longer one in the verse, which has a preposition joined to its
    // front, so this also needs a match inside a word.
    type(panel.field(), QString::fromUtf16(u"الغيب"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.list()->count() == 1; }));

    // Reduces a text to its letters: vowel marks and spaces are not in the category Letter_Other
    // and fall away. Alef wasla becomes plain alef and yeh barree becomes alef maksura, on both
    // sides of the comparison, so either form passes but a dropped letter does not.
    const auto letters = [](const QString &text) {
        QString kept;
        for (const QChar c : text)
            if (c.category() == QChar::Letter_Other)
                kept.append(c == u'\u0671' ? u'\u0627' : c == u'\u06D2' ? u'\u0649' : c);
        return kept;
    };
    const auto *label = qobject_cast<QLabel *>(panel.list()->itemWidget(panel.list()->item(0)));
    ASSERT_NE(label, nullptr);
    // The label's text is read as HTML, so tags have to go before letters are compared.
    const QString labelText = QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    EXPECT_TRUE(letters(labelText).contains(letters(shown.words.join(u' ')))) << labelText.toStdString();
}

TEST(SearchPanel, AMissingIndexIsSaidInThePanel)
{
    // The folder stays empty, so there is no index to load for the reading.
    const QTemporaryDir empty;
    SearchPanel panel(empty.path());
    panel.setReading("warsh");
    panel.open();
    QTest::keyClicks(panel.field(), "x");
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.countLabel()->text().contains(QString::fromUtf16(u"تعذّر")); }));
    EXPECT_EQ(panel.list()->count(), 0);
}

TEST(VerseMenu, CopiesTheVerseWithItsMarksAndReference)
{
    const IndexedVerse throneVerse = verse(2, 255, 42, u"ٱللَّهُ لَآ إِلَٰهَ إِلَّا هُوَۚ", u"الله|لا|إله|إلا|هو");
    VerseMenu menu(throneVerse, true);
    EXPECT_EQ(menu.entries().size(), 7); // recite, range start and end, two copies, bookmark, facts
    // Emitting the signal runs the menu's handler without showing the menu; the clipboard is read
    // straight after, with no wait.
    emit menu.chosen(VerseMenu::copyName());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf16(u"﴿ٱللَّهُ لَآ إِلَٰهَ إِلَّا هُوَۚ﴾ [البقرة: ٢٥٥]"));
    emit menu.chosen(VerseMenu::copyStandardName());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf16(u"﴿الله لا إله إلا هو﴾ [البقرة: ٢٥٥]"));
    // Without a standard spelling or recitation, those entries are not offered.
    IndexedVerse warsh = throneVerse;
    warsh.standardWords.clear();
    // Four of the seven entries go: recite, range start, range end and the standard copy. One
    // copy, the bookmark and the facts remain.
    EXPECT_EQ(VerseMenu(warsh, false).entries().size(), 3);
}

} // namespace
} // namespace lumara
