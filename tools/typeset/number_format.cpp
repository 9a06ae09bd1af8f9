/*
 * Turns a double into short decimal text, rounding before formatting so that a tiny negative value
 * ends as 0.
 */
#include "tools/typeset/number_format.h"

#include <cmath>

namespace lumara::typeset {

QByteArray plainDecimal(double value, int decimals)
{
    const double unit = std::pow(10.0, decimals);
    double rounded = std::round(value * unit) / unit;
    if (rounded == 0)
        rounded = 0; // turns -0 into 0
    QByteArray text = QByteArray::number(rounded, 'f', decimals);
    // With `decimals` 0, 100 has no point and must keep its zeros.
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    return text;
}

} // namespace lumara::typeset
