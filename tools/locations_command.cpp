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

QString decimal(double value)
{
    return QString::number(value, 'f', 3);
}

int runLocations(const QStringList &args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList files = positionalArguments(args, {"--width"});
    bool widthOk = false;
    const double width = optionValue(args, "--width").toDouble(&widthOk);
    if (files.size() != 1 || !widthOk || width <= 0) {
        err << "usage: lumara-tool locations FILE --width W\n";
        return 2;
    }
    QFile file(files.first());
    if (!file.open(QIODevice::ReadOnly)) {
        err << "cannot read " << files.first() << ": " << file.errorString() << '\n';
        return 1;
    }
    try {
        const QString text = decodeUtf8(file.readAll(), files.first());
        int index = 0;
        parseVerseLocations(text, width, files.first(), [&](VerseLocationEntry &&entry) {
            out << index++ << ' ' << entry.aya << ' ' << entry.sura << ' ';
            if (entry.region.isEmpty()) {
                out << "empty\n";
                return;
            }
            const QRectF box = entry.region.boundingRect();
            out << decimal(box.left()) << ',' << decimal(box.top()) << ',' << decimal(box.right()) << ','
                << decimal(box.bottom()) << '\n';
        });
    } catch (const ReaderError &error) {
        out.flush();
        err << error.message() << '\n';
        return 1;
    }
    return 0;
}

const ToolCommand command("locations", "locations FILE --width W        load a verse-location file at window width W",
                          runLocations);

} // namespace
} // namespace lumara::tool
