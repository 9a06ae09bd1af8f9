#pragma once

#include "reader/search/search_index.h"
#include "tools/typeset/page_layout.h"
#include "tools/typeset/reading_source.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace lumara::typeset {

// The standard spelling of each verse (`aya_text_emlaey` of hafs.csv), by chapter * 1000 + verse;
// it serves hafs and shubah, whose verses are numbered alike.
using StandardSpelling = QHash<int, QStringList>;
StandardSpelling loadStandardSpelling(const QString &sourceDir);

// Whether a reading is searched in the standard spelling too.
bool hasStandardSpelling(const QString &readingId);

// The standard spelling's words grouped one group per mushaf word: in order, a group taking
// the next words while more remain than mushaf words and the next word is more like the rest
// of this mushaf word than the start of the next. Groups join their words with spaces.
QStringList groupStandardWords(const QStringList &mushafWords, const QStringList &standardWords);

// Every verse of a set reading with its words, its standard spelling (empty when none is
// given) and the box of each word on its page. Throws TypesetError naming the verse when
// the pages do not hold as many of its words as its text.
std::vector<IndexedVerse> indexedVerses(const ReadingSource &source, const std::vector<PageLayout> &pages,
                                        const StandardSpelling &standard);

// Writes OUT/search/<reading>.tsv for a reading set on all its pages.
void writeSearchIndex(const QString &outDir, const QString &sourceDir, const ReadingSource &source,
                      const std::vector<PageLayout> &pages);

} // namespace lumara::typeset
