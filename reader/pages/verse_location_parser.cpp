/*
 * Turns the text of a verse-location file into entries whose regions are scaled to the window
 * width. The text is walked twice: a first pass only counts lines, so that an overlong text is
 * refused before an entry goes out, and a second splits each line into fields and converts them. A
 * LineParser made for the line does the conversions and starts each error message with the source
 * and line number. Lines and fields are views into the caller's text, which must stay unchanged
 * until parsing ends.
 */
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

// Cuts text into lines ending at LF, CR or CRLF, one at a time; a terminator at the very end
// starts no further line.
class Lines {
public:
    explicit Lines(QStringView text) : _rest(text) { }

    // Returns false once the text is used up. A blank line still counts as a line: "a\n\n" gives
    // "a" and then an empty line, which the entry parser refuses because it has no verse number.
    bool next(QStringView &line)
    {
        if (_rest.isEmpty())
            return false;
        qsizetype end = 0;
        while (end < _rest.size() && _rest[end] != u'\n' && _rest[end] != u'\r')
            ++end;
        line = _rest.first(end);
        qsizetype next = end;
        // CRLF is skipped as one terminator, or it would yield an extra empty line: in "a\r\nb"
        // the first line ends at 1 and the rest starts at 3.
        if (next < _rest.size())
            next += _rest.sliced(next).startsWith(u"\r\n") ? 2 : 1;
        _rest = _rest.sliced(next);
        return true;
    }

private:
    QStringView _rest;
};

// Converts and checks the pieces of one line. It keeps a reference to the source name, so it must
// not outlive that string.
class LineParser {
public:
    LineParser(const QString &source, int lineNumber) : _source(source), _line(lineNumber) { }

    int integer(QStringView text, const char *what) const
    {
        bool ok = false;
        // Spaces around the number are accepted; an empty field or a value too large for int
        // clears ok.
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
        // The copy takes at most 63 characters; a longer text is refused as invalid, as is an
        // empty one.
        bool ascii = !trimmed.isEmpty() && trimmed.size() < qsizetype(sizeof buffer);
        for (qsizetype i = 0; ascii && i < trimmed.size(); ++i) {
            const char16_t c = trimmed[i].unicode();
            ascii = c < 128;
            buffer[i] = char(c);
        }
        const char *end = buffer + (ascii ? trimmed.size() : 0);
        const auto [stop, error] = std::from_chars(buffer, end, value);
        // Stopping before the end means trailing characters, as in "12x". Overflow is let through
        // here and handled below.
        if (!ascii || stop != end || (error != std::errc() && error != std::errc::result_out_of_range))
            throw FormatError(where() + QStringLiteral("Invalid double \"%1\"").arg(text.toString()));
        // from_chars leaves value at 0 on overflow, and "1e999" would then pass for a real
        // coordinate. Infinity makes the finiteness checks on sizes and rectangles refuse it.
        if (error == std::errc::result_out_of_range)
            value = std::numeric_limits<double>::infinity();
        return value;
    }

    // The integer of `text` when it lies in first..last; a RangeError otherwise.
    int integerIn(QStringView text, int first, int last, const char *what) const
    {
        const int value = integer(text, what);
        if (value < first || value > last)
            throw RangeError(where()
                             + QStringLiteral("%1 is outside %2..%3: \"%4\"")
                                   .arg(QLatin1String(what))
                                   .arg(first)
                                   .arg(last)
                                   .arg(text.toString()));
        return value;
    }

    // Turns a missing field or number into an error that gives counts from one: index 2 in a list
    // of two reports "needs 3, found 2". The index must not be negative.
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

// The reference size of a line with rectangles: positive and finite, or no area can be formed
// from them; and shaped like a page, or its rectangles would be scaled far off the screen.
void checkPageShape(double width, double height, QStringView text, const LineParser &parser)
{
    // Written as a negated condition so that NaN, for which each comparison is false, is refused
    // too.
    if (!(width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height)))
        throw StateError(parser.where()
                         + QStringLiteral("combining the areas failed: reference size \"%1\" is not a positive size")
                               .arg(text.toString()));
    // A size of 1000 by 1600 gives 1.6 and passes; 100 by 2000 gives 20 and is refused.
    const double aspect = height / width;
    if (!(aspect >= 1 / kMaxPageAspect && aspect <= kMaxPageAspect))
        throw RangeError(parser.where()
                         + QStringLiteral("reference size \"%1\" is not the shape of a page").arg(text.toString()));
}

// Scales a rectangle list to the window. For "100,160-10,20,30,5" at width 200 the page becomes
// 320 high, and the rectangle runs from (20, 40) to (80, 50).
Region parseRegion(QStringView rectangles, double windowWidth, const LineParser &parser)
{
    QPainterPath area;
    // With the default odd-even rule, the overlap of two rectangles would become a hole in the
    // area.
    area.setFillRule(Qt::WindingFill);
    if (rectangles.isEmpty())
        return Region(area);

    // The minus sign is the separator, so a negative number cannot reach the parser: "-5" is cut
    // into an empty element and "5".
    const QList<QStringView> elements = rectangles.split(u'-');
    const QList<QStringView> size = elements.first().split(u',');
    const double referenceWidth = parser.number(parser.at(size, 0, "the reference size"));
    const double referenceHeight = parser.number(parser.at(size, 1, "the reference size"));
    const double scaledHeight = (windowWidth * referenceHeight) / referenceWidth;
    // A size with no rectangles after it scales nothing, so its shape is not checked and the area
    // stays empty. With rectangles, the check must come before the loop divides by the size.
    if (elements.size() > 1)
        checkPageShape(referenceWidth, referenceHeight, elements.first(), parser);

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
        // This comes before the edge test, whose comparisons are false for NaN and would let it
        // through. The edge test works in the file's own units: on a page 1000 wide, x + w may
        // reach about 1005.
        if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
            throw StateError(
                parser.where()
                + QStringLiteral("combining the areas failed: rectangle \"%1\" is not finite at this width")
                      .arg(elements.at(e).toString()));
        // Numbers carry no sign, so only the far edges can leave the page.
        if (x + w > referenceWidth * (1 + kPageEdgeTolerance) || y + h > referenceHeight * (1 + kPageEdgeTolerance))
            throw RangeError(parser.where()
                             + QStringLiteral("rectangle \"%1\" lies outside the page \"%2\"")
                                   .arg(elements.at(e).toString(), elements.first().toString()));
        area.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
    }
    return Region(area);
}

// Refuses a text of more lines than a page has entries, counting no further than one line
// past the limit.
void checkEntryCount(QStringView text, const QString &source)
{
    // Uses its own Lines, since walking one consumes it. Blank lines count towards the limit of
    // 120, and the 121st line throws.
    Lines lines(text);
    QStringView line;
    for (int count = 1; lines.next(line); ++count) {
        if (count > kMaxEntriesPerPage)
            throw RangeError(LineParser(source, count).where()
                             + QStringLiteral("a page holds at most %1 entries: \"%2\"")
                                   .arg(kMaxEntriesPerPage)
                                   .arg(line.toString()));
    }
}

} // namespace

void parseVerseLocations(const QString &text, double windowWidth, const QString &source,
                         const std::function<void(VerseLocationEntry &&)> &onEntry)
{
    checkEntryCount(text, source);
    Lines lines(text);
    QStringView line;
    for (int number = 1; lines.next(line); ++number) {
        const LineParser parser(source, number);
        // A split gives at least one field even for an empty line, so the first can be read
        // without a check; the later ones go through at.
        const QList<QStringView> fields = line.split(kFieldSeparator);
        VerseLocationEntry entry;
        entry.verse = parser.integerIn(fields.at(0), 0, kLastVerseNumber, "the verse number");
        entry.chapter =
            parser.integerIn(parser.at(fields, 1, "a line"), kFirstChapter, kLastChapter, "the chapter number");
        entry.region = parseRegion(parser.at(fields, 2, "a line"), windowWidth, parser);
        // The entry goes out only after its three fields have passed, so the receiver does not see
        // a half-filled one. An exception from onEntry ends the parse and reaches the caller.
        onEntry(std::move(entry));
    }
}

// The list is local, so when a line is bad the entries before it are lost with the exception,
// unlike with the callback form.
QList<VerseLocationEntry> parseVerseLocations(const QString &text, double windowWidth, const QString &source)
{
    QList<VerseLocationEntry> entries;
    parseVerseLocations(text, windowWidth, source, [&](VerseLocationEntry &&entry) { entries << std::move(entry); });
    return entries;
}

} // namespace lumara
