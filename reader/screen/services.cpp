#include "reader/screen/services.h"

namespace lumara {

namespace {

// Removes every character that is not 0-9, moving the cursor back by those before it.
void keepDigits(QString &input, int &cursor)
{
    QString digits;
    int digitsBeforeCursor = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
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
