#pragma once

#include <QByteArray>

namespace lumara::typeset {

// A number as a plain decimal with at most `decimals` digits after the point, trailing
// zeros dropped: no exponent, and no minus sign on zero.
QByteArray plainDecimal(double value, int decimals);

} // namespace lumara::typeset
