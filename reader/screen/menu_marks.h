#pragma once

#include <QStringList>

namespace lumara {

// The chapters whose text appears on the page (0-based index): those that open on it, and the
// one running into it from before unless a chapter opens at its top.
QStringList chaptersOnPage(int pageIndex);
// The part the page belongs to: the last one beginning on it or before it.
QString partOfPage(int pageIndex);

} // namespace lumara
