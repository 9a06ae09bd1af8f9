/*
 * Turns a laid-out page into clickable-style regions per verse and serialises them as text. Words
 * are walked in layout order, and each either extends the newest entry or opens another, so a
 * verse's words must be contiguous to share one entry. The writer then prints the entries in that
 * same order.
 */
#include "tools/typeset/verse_location_writer.h"

#include "tools/typeset/number_format.h"
#include "tools/typeset/page_geometry.h"

namespace lumara::typeset {

namespace {

constexpr int kDecimals = 2;

bool isEntry(const LaidLine &line)
{
    switch (line.role) {
        case LineRole::verses:
            return true;
        case LineRole::basmala:
            return line.chapter != 1 && line.chapter != 9;
        case LineRole::chapterTitle:
            return false;
    }
    return false;
}

} // namespace

std::vector<VerseLocation> verseLocations(const PageLayout &layout)
{
    std::vector<VerseLocation> entries;
    // Kept in step with entries, one element each. The initial 0 means no rectangle yet, so line
    // numbers must not be 0: the first word has to take the push_back branch before rects.back()
    // is valid.
    std::vector<int> rectLine; // the line of each entry's last rectangle
    for (const LaidLine &line : layout.lines) {
        if (!isEntry(line))
            continue;
        for (const PlacedWord &word : line.words) {
            // Basmala words take the line's chapter and verse 0, which gathers the whole line into
            // one entry.
            const int chapter = line.role == LineRole::basmala ? line.chapter : word.chapter;
            const int verse = line.role == LineRole::basmala ? 0 : word.verse;
            if (entries.empty() || entries.back().chapter != chapter || entries.back().verse != verse) {
                entries.push_back({chapter, verse, {}});
                rectLine.push_back(0);
            }
            // The rectangle spans the ink of the entry's words on the line (it may reach past
            // their advances) and the whole line band.
            InkBox ink = word.ink();
            if (ink.isEmpty())
                ink = {word.x, 0, word.x + word.advance(), 0};
            // Ink may enlarge the band but never shrink it: with band top 85, baseline 100, scale
            // 0.02 and ink top -900, the box starts at 82.
            const QRectF wordBox(
                QPointF(line.pageX(ink.left), std::min(line.bandTop, line.baseline + line.scale * ink.top)),
                QPointF(line.pageX(ink.right),
                        std::max(line.bandTop + line.bandHeight, line.baseline + line.scale * ink.bottom)));
            std::vector<QRectF> &rects = entries.back().rects;
            if (rectLine.back() != line.number)
                rects.push_back(wordBox);
            else
                rects.back() = rects.back().united(wordBox);
            rectLine.back() = line.number;
        }
    }
    return entries;
}

QByteArray writeVerseLocations(const std::vector<VerseLocation> &entries)
{
    const QByteArray size = QByteArray::number(geometry::kPageWidth) + ',' + QByteArray::number(geometry::kPageHeight);
    QByteArray text;
    for (const VerseLocation &entry : entries) {
        // The separator is the two UTF-8 bytes of ö; verse 5 of chapter 2 starts "5ö2ö".
        text += QByteArray::number(entry.verse) + "\xC3\xB6" + QByteArray::number(entry.chapter) + "\xC3\xB6" + size;
        for (const QRectF &rect : entry.rects) {
            text += '-' + plainDecimal(rect.x(), kDecimals) + ',' + plainDecimal(rect.y(), kDecimals) + ','
                + plainDecimal(rect.width(), kDecimals) + ',' + plainDecimal(rect.height(), kDecimals);
        }
        text += '\n';
    }
    return text;
}

} // namespace lumara::typeset
