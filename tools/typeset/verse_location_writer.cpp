#include "tools/typeset/verse_location_writer.h"

#include "tools/typeset/number_format.h"
#include "tools/typeset/page_geometry.h"

namespace lumara::typeset {

namespace {

constexpr int kDecimals = 2;

bool isEntry(const LaidLine &line)
{
    switch (line.role) {
    case LineRole::Verses:
        return true;
    case LineRole::Basmala:
        return line.chapter != 1 && line.chapter != 9;
    case LineRole::ChapterTitle:
        return false;
    }
    return false;
}

} // namespace

std::vector<VerseLocation> verseLocations(const PageLayout &layout)
{
    std::vector<VerseLocation> entries;
    for (const LaidLine &line : layout.lines) {
        if (!isEntry(line))
            continue;
        for (const PlacedWord &word : line.words) {
            const int sura = line.role == LineRole::Basmala ? line.chapter : word.sura;
            const int aya = line.role == LineRole::Basmala ? 0 : word.aya;
            if (entries.empty() || entries.back().sura != sura || entries.back().aya != aya)
                entries.push_back({sura, aya, {}});
            // Words run right to left: the entry's span on this line grows to the left.
            const double left = line.pageX(word.x);
            const double right = line.pageX(word.x + word.shape->advance);
            std::vector<QRectF> &rects = entries.back().rects;
            if (rects.empty() || rects.back().top() != line.bandTop) {
                rects.emplace_back(left, line.bandTop, right - left, line.bandHeight);
            } else {
                QRectF &span = rects.back();
                span.setLeft(std::min(span.left(), left));
                span.setRight(std::max(span.right(), right));
            }
        }
    }
    return entries;
}

QByteArray writeVerseLocations(const std::vector<VerseLocation> &entries)
{
    const QByteArray size = QByteArray::number(geometry::kPageWidth) + ','
        + QByteArray::number(geometry::kPageHeight);
    QByteArray text;
    for (const VerseLocation &entry : entries) {
        text += QByteArray::number(entry.aya) + "\xC3\xB6" + QByteArray::number(entry.sura)
            + "\xC3\xB6" + size;
        for (const QRectF &rect : entry.rects) {
            text += '-' + plainDecimal(rect.x(), kDecimals) + ',' + plainDecimal(rect.y(), kDecimals)
                + ',' + plainDecimal(rect.width(), kDecimals) + ','
                + plainDecimal(rect.height(), kDecimals);
        }
        text += '\n';
    }
    return text;
}

} // namespace lumara::typeset
