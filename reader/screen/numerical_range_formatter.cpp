#include "reader/screen/numerical_range_formatter.h"

namespace lumara {

namespace {

// The Latin digit of a decimal digit, Latin, Arabic-Indic (U+0660..) or Persian (U+06F0..);
// a null character for anything else.
QChar latinDigit(QChar c)
{
    for (const char16_t zero : {u'0', u'\u0660', u'\u06F0'})
        if (c.unicode() >= zero && c.unicode() <= zero + 9)
            return QChar(u'0' + (c.unicode() - zero));
    return {};
}

// Keeps only the digits, as Latin digits, moving the cursor back by the characters dropped
// before it.
void keepDigits(QString &input, int &cursor)
{
    QString digits;
    int digitsBeforeCursor = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = latinDigit(input.at(i));
        if (c.isNull())
            continue;
        digits.append(c);
        if (cursor > i)
            ++digitsBeforeCursor;
    }
    input = digits;
    cursor = digitsBeforeCursor;
}

} // namespace

NumericalRangeFormatter::NumericalRangeFormatter(int min, int max, QObject *parent)
    : QValidator(parent), _min(min), _max(max)
{
}

QValidator::State NumericalRangeFormatter::validate(QString &input, int &cursor) const
{
    keepDigits(input, cursor);
    if (input.isEmpty())
        return Acceptable;
    bool parsed = false;
    const qlonglong number = input.toLongLong(&parsed);
    // Only digits are left, so a failed parse means a run too long for 64 bits: as far above
    // max as a number can be.
    if (!parsed || number > _max)
        return Invalid;
    if (number < _min) {
        input = QString::number(_min);
        cursor = int(input.size());
    }
    return Acceptable;
}

} // namespace lumara
