/*
 * Looks up the chapters and the part of a page by start page, relying on both tables being in
 * ascending order.
 */
#include "reader/screen/menu_marks.h"

#include "reader/state/mushaf_tables.h"

namespace lumara {

QStringList chaptersOnPage(int pageIndex)
{
    const int page = pageIndex + 1;
    const auto chapters = chapterTable();
    QStringList names;
    int runningIn = -1;
    for (int row = 0; row < int(chapters.size()); ++row) {
        if (chapters[row].startPage < page)
            runningIn = row;
        else if (chapters[row].startPage == page)
            names.append(chapters[row].name.toString());
    }
    // A first offset above 0 means earlier text still fills the top, so the running chapter is
    // named first.
    const bool opensAtTop = !names.isEmpty() && chapters[chapterRowByName(names.first())].firstEntryOffset == 0;
    if (runningIn >= 0 && !opensAtTop)
        names.prepend(chapters[runningIn].name.toString());
    return names;
}

QString partOfPage(int pageIndex)
{
    QString name;
    // No early exit: the last match wins.
    for (const PartRow &row : partTable())
        if (row.startPage <= pageIndex + 1)
            name = row.name.toString();
    return name;
}

} // namespace lumara
