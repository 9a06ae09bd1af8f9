#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace lumara {

// A word's box on a page image: the page number (1..604) and the rectangle in the page's
// reference units (1000 wide, 1620 high, as the page images' viewBox), the word's ink across
// and its line's band up and down.
struct WordBox {
    int page = 0;
    QRect box;

    bool operator==(const WordBox &) const = default;
};

// One verse of a reading as the typesetter set it.
struct IndexedVerse {
    int chapter = 0;
    int verse = 0;
    int page = 0;      // the page its first word stands on
    QStringList words; // the mushaf's words in reading order, pause marks kept, no verse-end number
    // The standard spelling, one entry per mushaf word (several words where the standard
    // spelling writes apart what the mushaf joins, "" where it has none); empty for a
    // reading without a standard spelling.
    QStringList standardWords;
    std::vector<WordBox> boxes; // one per mushaf word

    // The mushaf text: its words joined by spaces.
    QString text() const { return words.join(u' '); }
    // The standard spelling's text, or "" when the reading has none.
    QString standardText() const;
};

// A word on a page: its verse (row of the index) and its place in the verse.
struct PageWordBox {
    int row = 0;
    int word = 0;
    QRect box;
};

// The search index of one reading, written by the typesetter into the assets as
// search/<reading>.tsv (see the README, "The search index"): every verse with its words, its
// standard spelling and the box of each word on its page.
class SearchIndex {
public:
    SearchIndex() = default;
    explicit SearchIndex(std::vector<IndexedVerse> verses);

    // The asset path of a reading's index, relative to the assets folder.
    static QString assetPath(const QString &reading);

    // Reads an index file; throws FormatError naming `what` and the line when it is broken.
    static SearchIndex parse(const QString &text, const QString &what);
    // Reads the file at path; throws AssetError when it cannot be read, FormatError as parse.
    static SearchIndex load(const QString &path);
    // The file's text for these verses.
    static QByteArray write(const std::vector<IndexedVerse> &verses);

    const std::vector<IndexedVerse> &verses() const { return _verses; }
    // The row of a verse, or -1 when the reading has no such verse.
    int rowOf(int chapter, int verse) const;
    // Every word standing on a page, in reading order.
    std::vector<PageWordBox> wordsOnPage(int page) const;

private:
    std::vector<IndexedVerse> _verses;
};

} // namespace lumara
