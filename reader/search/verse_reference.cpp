/*
 * Reads a search query as a chapter and verse, by numbers or by chapter name. The query and the
 * names in the chapter table are folded the same way before they are compared, so differences that
 * folding removes do not matter.
 */
#include "reader/search/verse_reference.h"

#include "reader/search/arabic_folding.h"
#include "reader/state/mushaf_tables.h"

#include <QRegularExpression>
#include <QStringList>

namespace lumara {

namespace {

constexpr int kChapterCount = 114;

QString withoutSpaces(QString text)
{
    text.remove(u' ');
    return text;
}

// The chapter names folded, without spaces: index chapter - 1.
const QStringList &foldedChapterNames()
{
    static const QStringList names = [] {
        QStringList folded;
        for (const ChapterRow &row : chapterTable())
            folded << withoutSpaces(foldArabic(row.name));
        return folded;
    }();
    return names;
}

int chapterByName(QString name)
{
    static const QString kChapterWord = foldArabic(u"سورة");
    name = withoutSpaces(name);
    // The longer-than test keeps a query of the prefix word alone from becoming an empty name.
    if (name.startsWith(kChapterWord) && name.size() > kChapterWord.size())
        name = name.mid(kChapterWord.size());
    const int index = int(foldedChapterNames().indexOf(name));
    // 0 stands for an unknown name; the range check in parseVerseReference then turns it into no
    // reference.
    return index < 0 ? 0 : index + 1;
}

} // namespace

std::optional<VerseReference> parseVerseReference(QStringView query)
{
    static const QRegularExpression numbers(QStringLiteral(R"(^(\d{1,3})\s*[:./]\s*(\d{1,3})$)"));
    // The name may hold no digit, so "2:255" cannot match here. The number is optional, and
    // without it verse 1 is taken.
    static const QRegularExpression named(QStringLiteral(R"(^(\D+?)\s*(\d{1,3})?$)"));
    const QString folded = foldArabic(query).trimmed();

    VerseReference reference;
    if (const QRegularExpressionMatch match = numbers.match(folded); match.hasMatch()) {
        reference = {match.captured(1).toInt(), match.captured(2).toInt()};
    } else if (const QRegularExpressionMatch match = named.match(folded); match.hasMatch()) {
        const QString verse = match.captured(2);
        reference = {chapterByName(match.captured(1)), verse.isEmpty() ? 1 : verse.toInt()};
    }
    if (reference.chapter < 1 || reference.chapter > kChapterCount || reference.verse < 1)
        return std::nullopt;
    return reference;
}

} // namespace lumara
