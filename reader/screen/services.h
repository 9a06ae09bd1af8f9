#pragma once

#include <QString>

namespace lumara {

// The value of a text field as an input filter sees it: the text and the cursor position
// (the selection collapsed to one point; -1 when the value carries none).
struct TextEditingValue {
    QString text;
    int cursor = -1;

    friend bool operator==(const TextEditingValue &, const TextEditingValue &) = default;
};

// Keeps a field of decimal digits within [min, max]: a number below min becomes min, an edit
// that would exceed max (or overflow a 64-bit integer) is refused and the old value kept.
// Meant to run after a filter that lets only digits through.
class NumericalRangeFormatter {
public:
    NumericalRangeFormatter(int min, int max) : _min(min), _max(max) { }

    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue, const TextEditingValue &newValue) const;

    int min() const { return _min; }
    int max() const { return _max; }

private:
    int _min;
    int _max;
};

} // namespace lumara
