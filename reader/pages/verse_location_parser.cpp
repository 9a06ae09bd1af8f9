#include "reader/pages/verse_location_parser.h"

#include "reader/platform/reader_error.h"

#include <QList>
#include <QStringView>
#include <charconv>
#include <cmath>
#include <limits>

namespace lumara {

namespace {

constexpr QChar kFieldSeparator(0x00F6); // "ö"

// Splits text into lines ending at LF, CR or CRLF; a terminator at the very end starts no
// further line.
QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

class LineParser {
public:
    LineParser(const QString &source, int lineNumber) : _source(source), _line(lineNumber) { }

    int integer(QStringView text, const char *what) const
    {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok, 10);
        if (!ok)
            throw FormatError(
                where() + QStringLiteral("%1 is not an integer: \"%2\"").arg(QLatin1String(what), text.toString()));
        return value;
    }

    double number(QStringView text) const
    {
        // Numbers are short ASCII; copy them to a stack buffer for from_chars.
        const QStringView trimmed = text.trimmed();
        char buffer[64];
        double value = 0;
        bool ascii = !trimmed.isEmpty() && trimmed.size() < qsizetype(sizeof buffer);
        for (qsizetype i = 0; ascii && i < trimmed.size(); ++i) {
            const char16_t c = trimmed[i].unicode();
            ascii = c < 128;
            buffer[i] = char(c);
        }
        const char *end = buffer + (ascii ? trimmed.size() : 0);
        const auto [stop, error] = std::from_chars(buffer, end, value);
        if (!ascii || stop != end || (error != std::errc() && error != std::errc::result_out_of_range))
            throw FormatError(where() + QStringLiteral("Invalid double \"%1\"").arg(text.toString()));
        if (error == std::errc::result_out_of_range)
            value = std::numeric_limits<double>::infinity();
        return value;
    }

    template<typename List>
    auto at(const List &list, qsizetype index, const char *what) const
    {
        if (index >= list.size())
            throw RangeError(where()
                             + QStringLiteral("index out of range: %1 needs %2, found %3")
                                   .arg(QLatin1String(what))
                                   .arg(index + 1)
                                   .arg(list.size()));
        return list.at(index);
    }

    QString where() const { return QStringLiteral("%1 line %2: ").arg(_source).arg(_line); }

private:
    const QString &_source;
    int _line;
};

Region parseRegion(QStringView rectangles, double windowWidth, const LineParser &parser)
{
    QPainterPath area;
    area.setFillRule(Qt::WindingFill);
    if (rectangles.isEmpty())
        return Region(area);

    const QList<QStringView> elements = rectangles.split(u'-');
    const QList<QStringView> size = elements.first().split(u',');
    const double referenceWidth = parser.number(parser.at(size, 0, "the reference size"));
    const double referenceHeight = parser.number(parser.at(size, 1, "the reference size"));
    const double scaledHeight = (windowWidth * referenceHeight) / referenceWidth;

    for (qsizetype e = 1; e < elements.size(); ++e) {
        const QList<QStringView> numbers = elements.at(e).split(u',');
        const double x = parser.number(parser.at(numbers, 0, "a rectangle"));
        const double y = parser.number(parser.at(numbers, 1, "a rectangle"));
        const double w = parser.number(parser.at(numbers, 2, "a rectangle"));
        const double h = parser.number(parser.at(numbers, 3, "a rectangle"));
        const double left = (x / referenceWidth) * windowWidth;
        const double top = (y / referenceHeight) * scaledHeight;
        const double right = (w / referenceWidth) * windowWidth + left;
        const double bottom = (h / referenceHeight) * scaledHeight + top;
        if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
            throw StateError(
                parser.where()
                + QStringLiteral("combining the areas failed: rectangle \"%1\" is not finite at this width")
                      .arg(elements.at(e).toString()));
        area.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
    }
    return Region(area);
}

} // namespace

void parseVerseLocations(const QString &text, double windowWidth, const QString &source,
                         const std::function<void(VerseLocationEntry &&)> &onEntry)
{
    const QList<QStringView> lines = splitLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const LineParser parser(source, int(i + 1));
        const QList<QStringView> fields = lines.at(i).split(kFieldSeparator);
        VerseLocationEntry entry;
        entry.aya = parser.integer(fields.at(0), "the verse number");
        entry.sura = parser.integer(parser.at(fields, 1, "a line"), "the chapter number");
        entry.region = parseRegion(parser.at(fields, 2, "a line"), windowWidth, parser);
        onEntry(std::move(entry));
    }
}

QList<VerseLocationEntry> parseVerseLocations(const QString &text, double windowWidth, const QString &source)
{
    QList<VerseLocationEntry> entries;
    parseVerseLocations(text, windowWidth, source, [&](VerseLocationEntry &&entry) { entries << std::move(entry); });
    return entries;
}

} // namespace lumara
