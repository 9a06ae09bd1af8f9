/*
 * Turns a reading's index file into verses in memory and back, and answers lookups on them. load
 * decodes the file and hands its text to parse, which throws at the first broken line, so a partly
 * read index is never returned. rowOf and wordsOnPage search by halving, so they need the verses
 * in book order with page numbers that never fall. parse keeps the lines in the order they stand,
 * so that order has to come from whoever writes the file.
 */
#include "reader/search/search_index.h"

#include "reader/platform/asset_reader.h"
#include "reader/platform/reader_error.h"

#include <QFile>

#include <algorithm>

namespace lumara {

namespace {

// The whole first line must equal this, tab and number included. write puts out the same constant,
// so both sides change together.
const QString kHeader = QStringLiteral("lumara-search-index\t1");
constexpr int kFieldCount = 6;
constexpr int kChapterCount = 114;

int number(QStringView text, const QString &where)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw FormatError(QStringLiteral("%1: \"%2\" is not a number").arg(where, text.toString()));
    return value;
}

// A box is written PAGE:X,Y,WIDTH,HEIGHT: "3:120,80,45,60" becomes page 3 with QRect(120, 80, 45,
// 60).
WordBox parseBox(QStringView text, const QString &where)
{
    const qsizetype colon = text.indexOf(u':');
    const QList<QStringView> parts = text.mid(colon + 1).split(u',');
    // Without a colon the index is -1 and the split above ran over the whole text, so the colon is
    // tested too before left(colon) relies on it.
    if (colon < 0 || parts.size() != 4)
        throw FormatError(QStringLiteral("%1: \"%2\" is no word box").arg(where, text.toString()));
    return {number(text.left(colon), where),
            QRect(number(parts[0], where), number(parts[1], where), number(parts[2], where), number(parts[3], where))};
}

} // namespace

// Entries without a standard spelling are skipped so that they leave no double space: "a", "", "b"
// gives "a b".
QString IndexedVerse::standardText() const
{
    QStringList present;
    for (const QString &words : standardWords) {
        if (!words.isEmpty())
            present << words;
    }
    return present.join(u' ');
}

SearchIndex::SearchIndex(std::vector<IndexedVerse> verses) : _verses(std::move(verses))
{
}

QString SearchIndex::assetPath(const QString &reading)
{
    return QStringLiteral("search/%1.tsv").arg(reading);
}

SearchIndex SearchIndex::parse(const QString &text, const QString &what)
{
    const QList<QStringView> lines = QStringView(text).split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty() || lines.first() != kHeader)
        throw FormatError(QStringLiteral("%1: not a search index (no \"%2\" line)").arg(what, kHeader));
    std::vector<IndexedVerse> verses;
    verses.reserve(std::size_t(lines.size()));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString where = QStringLiteral("%1 line %2").arg(what).arg(i + 1);
        // Empty fields are kept here: a verse without a standard spelling still has six fields,
        // the fifth being empty.
        const QList<QStringView> fields = lines[i].split(u'\t');
        if (fields.size() != kFieldCount)
            throw FormatError(
                QStringLiteral("%1: %2 fields instead of %3").arg(where).arg(fields.size()).arg(kFieldCount));
        IndexedVerse verse;
        verse.chapter = number(fields[0], where);
        verse.verse = number(fields[1], where);
        verse.page = number(fields[2], where);
        for (const QStringView word : fields[3].split(u' '))
            verse.words << word.toString();
        // Splitting an empty field would give one empty entry, and the list would no longer read
        // as "no standard spelling". The separator is a bar because one entry may itself hold
        // several words.
        if (!fields[4].isEmpty()) {
            for (const QStringView words : fields[4].split(u'|'))
                verse.standardWords << words.toString();
        }
        for (const QStringView box : fields[5].split(u' ', Qt::SkipEmptyParts))
            verse.boxes.push_back(parseBox(box, where));
        if (verse.chapter < 1 || verse.chapter > kChapterCount || verse.verse < 1 || verse.page < 1 || verse.page > 604)
            throw FormatError(QStringLiteral("%1: no such verse or page").arg(where));
        // Words, boxes and standard spellings are matched by position alone, so the counts must
        // agree. The standard list may also be missing altogether.
        if (verse.boxes.size() != std::size_t(verse.words.size())
            || (!verse.standardWords.isEmpty() && verse.standardWords.size() != verse.words.size()))
            throw FormatError(QStringLiteral("%1: %2 words, %3 boxes, %4 standard spellings")
                                  .arg(where)
                                  .arg(verse.words.size())
                                  .arg(verse.boxes.size())
                                  .arg(verse.standardWords.size()));
        verses.push_back(std::move(verse));
    }
    return SearchIndex(std::move(verses));
}

SearchIndex SearchIndex::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AssetError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return parse(decodeUtf8(file.readAll(), path), path);
}

// Writes the fields in the order and with the separators parse expects; a change to one needs the
// same change in the other.
QByteArray SearchIndex::write(const std::vector<IndexedVerse> &verses)
{
    QString text = kHeader + u'\n';
    for (const IndexedVerse &verse : verses) {
        QStringList boxes;
        for (const WordBox &word : verse.boxes) {
            const QRect &r = word.box;
            boxes
                << QStringLiteral("%1:%2,%3,%4,%5").arg(word.page).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        }
        text += QStringLiteral("%1\t%2\t%3\t").arg(verse.chapter).arg(verse.verse).arg(verse.page)
            + verse.words.join(u' ') + u'\t' + verse.standardWords.join(u'|') + u'\t' + boxes.join(u' ') + u'\n';
    }
    return text.toUtf8();
}

int SearchIndex::rowOf(int chapter, int verse) const
{
    // Verses are in book order.
    const auto found = std::lower_bound(
        _verses.begin(), _verses.end(), std::pair(chapter, verse),
        [](const IndexedVerse &v, const std::pair<int, int> &place) { return std::pair(v.chapter, v.verse) < place; });
    // For a verse that is not there the search stops at the next one in book order: 1:8, where
    // chapter 1 has seven verses, lands on 2:1. Hence the test for equality.
    return found != _verses.end() && found->chapter == chapter && found->verse == verse ? int(found - _verses.begin())
                                                                                        : -1;
}

std::vector<PageWordBox> SearchIndex::wordsOnPage(int page) const
{
    std::vector<PageWordBox> words;
    // Verses are in book order and a verse reaches at most one page beyond its first.
    const auto first = std::lower_bound(_verses.begin(), _verses.end(), page - 1,
                                        [](const IndexedVerse &verse, int p) { return verse.page < p; });
    for (auto it = first; it != _verses.end() && it->page <= page; ++it) {
        for (std::size_t w = 0; w < it->boxes.size(); ++w) {
            // For page 50 the loop also visits verses beginning on page 49 and takes only their
            // words that run over; words of a verse running on to page 51 are left out in the same
            // way.
            if (it->boxes[w].page == page)
                words.push_back({int(it - _verses.begin()), int(w), it->boxes[w].box});
        }
    }
    return words;
}

} // namespace lumara
