#pragma once

#include <QString>

namespace lumara {

// Type-to-filter for the menus: what a typed text matches.
//
// Letters match anywhere in a name, ignoring the marks of vowelling, the tatweel and the
// spelling variants people type interchangeably (alef with or without hamza or madda, alef
// maqsura and ya, ta marbuta and ha). Digits, Arabic-Indic or Latin, match the start of an
// entry's number.
class MenuFilter {
public:
    explicit MenuFilter(const QString &typed = {});

    bool isEmpty() const { return _letters.isEmpty() && _digits.isEmpty(); }
    // True for an empty filter.
    bool matches(const QString &name, int number) const;

    // The text as matching sees it: marks dropped, variants folded, digits made Latin.
    static QString folded(const QString &text);

private:
    QString _letters; // the folded letters and spaces typed, trimmed
    QString _digits;  // the digits typed, as Latin digits
};

// The decimal form of a number in Arabic-Indic digits (114 gives "١١٤").
QString arabicIndicNumber(int number);

} // namespace lumara
