#include "reader/search/arabic_folding.h"

namespace lumara {

namespace {

constexpr char16_t kAlef = u'\u0627';
constexpr char16_t kYeh = u'\u064A';
constexpr char16_t kWaw = u'\u0648';

// Marks written over or under the letters: Quranic annotation signs (U+0610..U+061A), the
// vowel marks, tanween, shadda, sukun and the further combining marks (U+064B..U+065F), the
// small high and low Quranic signs and the rub el hizb and sajda marks (U+06D6..U+06ED), and
// the extended Quranic marks (U+08D3..U+08FF).
bool isDroppedMark(char16_t c)
{
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || (c >= 0x06D6 && c <= 0x06ED)
        || (c >= 0x08D3 && c <= 0x08FF) || c == 0x0640;
}

} // namespace

QChar foldedCharacter(QChar character)
{
    const char16_t c = character.unicode();
    if (isDroppedMark(c))
        return {};
    switch (c) {
        case u'\u0623': // alef with hamza above
        case u'\u0625': // alef with hamza below
        case u'\u0622': // alef with madda
        case u'\u0671': // alef wasla
        case u'\u0670': // dagger alef
            return QChar(kAlef);
        case u'\u0649': // alef maksura
        case u'\u0626': // yeh with hamza
            return QChar(kYeh);
        case u'\u0624': // waw with hamza
            return QChar(kWaw);
        default:
            break;
    }
    if (c >= 0x0660 && c <= 0x0669)
        return QChar(u'0' + (c - 0x0660));
    if (c >= 0x06F0 && c <= 0x06F9)
        return QChar(u'0' + (c - 0x06F0));
    if (character.isSpace())
        return QChar(u' ');
    return character;
}

QString foldArabic(QStringView text)
{
    QString folded;
    folded.reserve(text.size());
    for (const QChar c : text) {
        const QChar f = foldedCharacter(c);
        if (!f.isNull())
            folded.append(f);
    }
    return folded;
}

} // namespace lumara
