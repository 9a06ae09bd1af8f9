#include "reader/screen/services.h"

namespace lumara {

TextEditingValue NumericalRangeFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                           const TextEditingValue &newValue) const
{
    if (newValue.text.isEmpty())
        return newValue;
    bool parsed = false;
    const qlonglong number = newValue.text.toLongLong(&parsed);
    // Digits only reach this filter, so a failed parse means a run too long for 64 bits: as
    // far above max as a number can be.
    if (!parsed)
        return oldValue;
    if (number < _min)
        return TextEditingValue {QString::number(_min), -1};
    if (number > _max)
        return oldValue;
    return newValue;
}

} // namespace lumara
