#include "reader/screen/menu_filter.h"

namespace lumara {

namespace {

bool isVowelMark(char16_t c)
{
    // Harakat, tanwin, shadda, sukun and the dagger alef; the tatweel only stretches a word.
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || c == 0x0640;
}

char16_t foldedLetter(char16_t c)
{
    switch (c) {
        case 0x0622: // alef with madda
        case 0x0623: // alef with hamza above
        case 0x0625: // alef with hamza below
        case 0x0671: // alef wasla
            return 0x0627;
        case 0x0649: // alef maqsura
            return 0x064A;
        case 0x0629: // ta marbuta
            return 0x0647;
        default:
            return QChar::toLower(c);
    }
}

} // namespace

MenuFilter::MenuFilter(const QString &typed)
{
    const QString text = folded(typed);
    for (const QChar c : text) {
        if (c.isDigit())
            _digits.append(c);
        else
            _letters.append(c);
    }
    _letters = _letters.simplified();
}

QString MenuFilter::folded(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (isVowelMark(c.unicode()))
            continue;
        if (c.isDigit())
            result.append(QChar(u'0' + c.digitValue()));
        else
            result.append(QChar(foldedLetter(c.unicode())));
    }
    return result;
}

bool MenuFilter::matches(const QString &name, int number) const
{
    if (!_letters.isEmpty() && !folded(name).contains(_letters))
        return false;
    if (!_digits.isEmpty() && (number <= 0 || !QString::number(number).startsWith(_digits)))
        return false;
    return true;
}

QString arabicIndicNumber(int number)
{
    QString digits = QString::number(number);
    for (QChar &c : digits) {
        if (c.isDigit())
            c = QChar(u'\u0660' + c.digitValue());
    }
    return digits;
}

} // namespace lumara
