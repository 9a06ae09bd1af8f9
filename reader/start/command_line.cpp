/*
 * Turns the program's arguments into a CommandLine, carries that request as a one-line message and
 * back, and finds the page a verse stands on. Help, version and refused arguments come back as an
 * exit status with text to print, so nothing here prints or ends the program. Pages are counted
 * from 1 for the user and in the asset files, but from 0 in pageIndex, in the message and in the
 * result of pageIndexOfVerse.
 */
#include "reader/start/command_line.h"

#include "reader/state/mushaf_tables.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

namespace lumara {

namespace {

CommandLine refused(const QString &why)
{
    CommandLine line;
    line.exitStatus = 2;
    line.output = QStringLiteral("lumara: %1\nTry 'lumara --help'.\n").arg(why);
    return line;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Lumara, a reader of the printed 604-page mushaf."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    const QCommandLineOption page(QStringLiteral("page"), QStringLiteral("Open page <number> (1-604)."),
                                  QStringLiteral("number"));
    parser.addOptions({help, version, page});
    parser.addPositionalArgument(QStringLiteral("chapter:verse"), QStringLiteral("Open the page of a verse (18:10)."),
                                 QStringLiteral("[chapter:verse]"));
    // parse only reports failure, where process would print the error and exit by itself.
    if (!parser.parse(arguments))
        return refused(parser.errorText());

    CommandLine line;
    // Help, then version, is answered before any other value is checked, so "--help --page 0"
    // still shows the help.
    if (parser.isSet(help)) {
        line.exitStatus = 0;
        // Without an application the parser does not know the program's name.
        line.output = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("lumara"));
        return line;
    }
    if (parser.isSet(version)) {
        line.exitStatus = 0;
        line.output = QStringLiteral("lumara %1\n").arg(QStringLiteral(LUMARA_VERSION));
        return line;
    }
    if (parser.isSet(page)) {
        bool parsed = false;
        const int number = parser.value(page).toInt(&parsed);
        if (!parsed || number < 1 || number > kPageCount)
            return refused(QStringLiteral("--page takes a page number from 1 to %1").arg(kPageCount));
        // "--page 18" is stored as 17.
        line.pageIndex = number - 1;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return refused(QStringLiteral("one chapter:verse at most"));
    if (!positional.isEmpty()) {
        static const QRegularExpression verseForm(QStringLiteral("^(\\d{1,3}):(\\d{1,3})$"));
        const QRegularExpressionMatch match = verseForm.match(positional.first());
        // A failed match gives 0 for both numbers, which the range check below refuses. The verse
        // has no upper limit here, so 1:200 passes.
        const int chapter = match.hasMatch() ? match.captured(1).toInt() : 0;
        const int verse = match.hasMatch() ? match.captured(2).toInt() : 0;
        if (chapter < 1 || chapter > int(chapterTable().size()) || verse < 1)
            return refused(QStringLiteral("\"%1\" is no chapter:verse (1:1 to 114:6)").arg(positional.first()));
        // Tests whether a page was given, not its value: page 1 is stored as 0 and still counts.
        if (line.pageIndex)
            return refused(QStringLiteral("a page or a verse, not both"));
        line.chapter = chapter;
        line.verse = verse;
    }
    return line;
}

// "--page 18" becomes "page 17" and 18:10 becomes "verse 18:10"; a request with neither becomes
// "show". fromMessage reads the same forms.
QByteArray CommandLine::message() const
{
    if (pageIndex)
        return "page " + QByteArray::number(*pageIndex) + '\n';
    if (chapter && verse)
        return "verse " + QByteArray::number(*chapter) + ':' + QByteArray::number(*verse) + '\n';
    return "show\n";
}

// Ranges are checked again here. Whatever cannot be read, like "show" itself, gives a line with
// neither page nor verse instead of an error.
CommandLine CommandLine::fromMessage(const QByteArray &message)
{
    CommandLine line;
    const QList<QByteArray> words = message.trimmed().split(' ');
    if (words.size() != 2)
        return line;
    if (words[0] == "page") {
        bool parsed = false;
        const int index = words[1].toInt(&parsed);
        if (parsed && index >= 0 && index <= kLastPageIndex)
            line.pageIndex = index;
    } else if (words[0] == "verse") {
        const QList<QByteArray> numbers = words[1].split(':');
        bool chapterParsed = false;
        bool verseParsed = false;
        // value() gives an empty array when a part is missing, so "verse 18" fails the conversion
        // instead of reading past the list.
        const int chapter = numbers.value(0).toInt(&chapterParsed);
        const int verse = numbers.value(1).toInt(&verseParsed);
        if (chapterParsed && verseParsed && chapter >= 1 && chapter <= int(chapterTable().size()) && verse >= 1) {
            line.chapter = chapter;
            line.verse = verse;
        }
    }
    return line;
}

std::optional<int> pageIndexOfVerse(const QString &assetsFolder, int chapter, int verse)
{
    if (chapter < 1 || chapter > int(chapterTable().size()))
        return std::nullopt;
    const int firstPage = chapterTable()[chapter - 1].startPage;
    // The next chapter's first page is searched too, since this chapter may end on it.
    // chapterTable()[chapter] is that next chapter, as the table counts from 0; the last chapter
    // runs to the last page.
    const int lastPage = chapter < int(chapterTable().size()) ? chapterTable()[chapter].startPage : kPageCount;
    for (int page = firstPage; page <= lastPage; ++page) {
        QFile file(QStringLiteral("%1/db/%2").arg(assetsFolder).arg(page));
        // A page file that cannot be opened ends the search; later pages are not tried.
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // Each line: verse number, "ö", chapter number, "ö", the verse's rectangles.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (const QString &line : lines) {
            const QStringList fields = line.split(u'ö');
            // The chapter is compared as well because one page can hold the same verse number from
            // two chapters. Pages are read upwards, so a verse listed on two pages gives the
            // first.
            if (fields.size() >= 2 && fields[0].toInt() == verse && fields[1].toInt() == chapter)
                return page - 1;
        }
    }
    return std::nullopt;
}

} // namespace lumara
