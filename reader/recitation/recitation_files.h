#pragma once

#include "reader/state/verse_counts.h"

#include <QStringList>

namespace lumara {

struct Reciter;

// A run of verses in book order, both ends included.
struct VerseSpan {
    VersePlace first;
    VersePlace last;
};

// Chapters first..last (1..114, first <= last).
VerseSpan chaptersSpan(int first, int last);
// A part (1..30).
VerseSpan partSpan(int part);
// The whole book.
VerseSpan wholeSpan();

// The audio file names a reciter plays for the verses of `span`, in order: each verse's file
// and, when a chapter opens within the span, the file the reciter plays for the chapter's
// opening (once, even when several chapters share it). Without a reciter (a server folder
// outside the catalogue), the verses' files alone.
QStringList recitationFiles(const VerseSpan &span, const Reciter *reciter);

} // namespace lumara
