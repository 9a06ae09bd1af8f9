#pragma once

#include <QString>

namespace lumara::typeset {

// A chapter's name as its title line writes it: the letters of the name as the source gives
// it, without the vowel marks the source puts on a few of its letters (a fatha here, a kasra
// there, differently from name to name), so that every title is written alike. The madda of
// the names spelled as letters (يسٓ، صٓ، قٓ) and the small alef of الرحمٰن belong to their
// spelling and stay.
QString titleChapterName(const QString &sourceName);

} // namespace lumara::typeset
