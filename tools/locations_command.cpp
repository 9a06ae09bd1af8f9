// lumara-tool locations FILE --width W: loads a verse-location file as the reader does at
// window width W and prints each entry's index, verse, chapter and region bounding box.
#include "reader/pages/verse_location_parser.h"
#include "reader/platform/asset_reader.h"
#include "reader/platform/reader_error.h"
#include "tools/tool_command.h"

#include <QFile>
#include <QTextStream>

namespace lumara::tool {
namespace {

// Fixed notation with a point as the decimal sign in any locale: 12.5 prints as "12.500".
QString decimal(double value)
{
    return QString::number(value, 'f', 3);
}

int runLocations(const QCommandLineParser &arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList files = arguments.positionalArguments();
    bool widthOk = false;
    // A missing --width gives an empty string, which fails to convert, so leaving the option out
    // and mistyping the number are refused by the same test below.
    const double width = arguments.value(QStringLiteral("width")).toDouble(&widthOk);
    if (files.size() != 1)
        return usageError("locations", QStringLiteral("one FILE is needed"));
    if (!widthOk || width <= 0)
        return usageError("locations", QStringLiteral("--width W is needed, W above 0"));
    QFile file(files.first());
    if (!file.open(QIODevice::ReadOnly)) {
        err << "cannot read " << files.first() << ": " << file.errorString() << '\n';
        return 1;
    }
    try {
        const QString text = decodeUtf8(file.readAll(), files.first());
        // Counts from 0 and advances for entries with an empty region too, so the printed index is
        // the entry's position among those delivered.
        int index = 0;
        parseVerseLocations(text, width, files.first(), [&](VerseLocationEntry &&entry) {
            out << index++ << ' ' << entry.verse << ' ' << entry.chapter << ' ';
            if (entry.region.isEmpty()) {
                out << "empty\n";
                return;
            }
            // QRectF's right and bottom are the true edges: a box at x 10 that is 5 wide prints
            // 10.000 and 15.000.
            const QRectF box = entry.region.boundingRect();
            out << decimal(box.left()) << ',' << decimal(box.top()) << ',' << decimal(box.right()) << ','
                << decimal(box.bottom()) << '\n';
        });
    } catch (const ReaderError &error) {
        // Pushes out the entries printed so far before the message, so that on a terminal the
        // error follows them.
        out.flush();
        err << error.message() << '\n';
        return 1;
    }
    return 0;
}

// The parser only describes FILE in the help; that exactly one is given is checked in
// runLocations.
const ToolCommand
    command("locations", "load a verse-location file at a window width and print its entries",
            {{QStringLiteral("width"), QStringLiteral("the window width W the reader draws at"), QStringLiteral("W")}},
            {{"file", "the verse-location file", "FILE"}}, runLocations);

} // namespace
} // namespace lumara::tool
