#pragma once

#include "reader/search/division_table.h"
#include "tools/typeset/reading_source.h"

namespace lumara::typeset {

// How the reading's print divides a hizb: hafs and shubah in quarters, the others in eighths.
DivisionKind divisionKindOf(const QString &readingId);

// The reading's divisions, found from its own text: each part begins a hizb, the part's second
// hizb begins halfway through its divisions, and every verse holding the mark ۞ begins a
// division. The print leaves the mark out where a division begins with a part or a chapter:
// the divisions a part still lacks are put at the openings of its chapters, those that cut
// the part into the most even lengths of text. The prints in eighths depart from their marks
// in a few places (a mark left out inside a chapter, one too many): there the fewest
// departures are taken, then the most even lengths. Throws TypesetError when a part of a
// print in quarters has more marks than divisions or too few chapter openings.
DivisionTable buildDivisions(const ReadingSource &source);

// Writes OUT/divisions/<reading>.tsv.
void writeDivisions(const QString &outDir, const ReadingSource &source);

} // namespace lumara::typeset
