#pragma once

#include <QByteArray>

namespace lumara::typeset {

// The em of a font (its units per em), in which the lengths of lengthened joins are measured;
// throws TypesetError when the data holds no font.
int fontUnitsPerEm(const QByteArray &fontData);

} // namespace lumara::typeset
