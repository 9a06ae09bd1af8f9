#pragma once

#include "reader/search/search_index.h"

#include <QString>

namespace lumara {

// A verse as it is copied: the mushaf's text with every mark, between ornate parentheses,
// then its reference, "﴿...﴾ [البقرة: ٢٥٥]".
QString verseClipboardText(const IndexedVerse &verse);
// The same in the standard spelling; the mushaf's text for a reading without one.
QString verseStandardClipboardText(const IndexedVerse &verse);

} // namespace lumara
