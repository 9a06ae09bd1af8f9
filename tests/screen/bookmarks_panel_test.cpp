// The bookmarks panel's rows: a bookmark's name, then its place, page, reading and date, each
// once and in the interface's language.
#include "reader/screen/bookmarks_panel.h"
#include "reader/screen/interface_language.h"

#include <QListWidget>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace lumara;

namespace {

Bookmark bookmarkOn(int page, int chapter, int verse)
{
    Bookmark bookmark;
    bookmark.id = page;
    bookmark.chapter = chapter;
    bookmark.verse = verse;
    bookmark.page = page;
    bookmark.reading = QStringLiteral("hafs");
    bookmark.created = QDateTime(QDate(2026, 12, 18), QTime(9, 30));
    return bookmark;
}

// The second line of each row, in the panel's order (the book's).
QStringList placeLines(const QList<Bookmark> &bookmarks)
{
    BookmarksPanel panel;
    panel.setBookmarks(bookmarks, std::nullopt);
    QStringList lines;
    for (int row = 0; row < panel.list()->count(); ++row)
        lines << panel.list()->item(row)->text().section(u'\n', 1);
    return lines;
}

TEST(BookmarksPanelTest, ARowNamesItsPlaceAndPageOnceInTheInterfacesLanguage)
{
    const QList<Bookmark> bookmarks {bookmarkOn(2, 0, 0), bookmarkOn(42, 2, 255)};
    struct Case {
        InterfaceLanguage language;
        QString page;                     // how the page bookmark's page reads
        QString verseBookmarkStart;       // the verse bookmark's second line begins so
        QRegularExpression foreignDigits; // digits of the other language
    };
    const Case cases[] = {
        {InterfaceLanguage::arabic, QStringLiteral("ص ٢"), QStringLiteral("البقرة ٢٥٥ · ص ٤٢ · "),
         QRegularExpression(QStringLiteral("[0-9]"))},
        {InterfaceLanguage::english, QStringLiteral("p. 2"), QStringLiteral("البقرة 255 · p. 42 · "),
         QRegularExpression(QStringLiteral("[٠-٩]"))},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(useInterfaceLanguage(c.language));
        const QStringList lines = placeLines(bookmarks);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].startsWith(c.page + QStringLiteral(" · "))) << lines[0].toStdString();
        EXPECT_EQ(lines[0].count(c.page), 1) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith(c.verseBookmarkStart)) << lines[1].toStdString();
        for (const QString &line : lines)
            EXPECT_FALSE(line.contains(c.foreignDigits)) << line.toStdString();
    }
    useInterfaceLanguage(InterfaceLanguage::arabic);
}

} // namespace
