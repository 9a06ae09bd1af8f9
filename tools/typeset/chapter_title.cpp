#include "tools/typeset/chapter_title.h"

namespace lumara::typeset {

namespace {

// Tanween, fatha, damma, kasra, shadda and sukun.
bool isVowelMark(QChar c)
{
    return c.unicode() >= 0x064B && c.unicode() <= 0x0652;
}

} // namespace

QString titleChapterName(const QString &sourceName)
{
    QString name;
    for (const QChar c : sourceName.trimmed()) {
        if (!isVowelMark(c))
            name += c;
    }
    return name;
}

} // namespace lumara::typeset
