#include "tools/typeset/outline_strips.h"

#include "tools/typeset/typeset_error.h"

#include <QLineF>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace lumara::typeset {

namespace {

// Curves are cut into lines no longer than this many outline units.
constexpr double kFlatteningStep = 2.0;

// Reads the relative path commands a contour is written with (see encodedContour): h, v, l,
// q, t and c, a command letter left out when it repeats, closed by z.
class ContourReader {
public:
    explicit ContourReader(const Contour &contour) : _text(contour.commands)
    {
        _at = {double(contour.startX), double(contour.startY)};
        _polygon << _at;
    }

    // Every point the commands name, with the contour's start: "h" and "v" name a point with
    // one number, the others with two.
    int points()
    {
        int points = 1, halves = 0;
        char command = 0;
        while (_position < _text.size()) {
            const char c = _text.at(_position);
            if (std::isalpha(static_cast<unsigned char>(c))) {
                command = c;
                ++_position;
            } else if (c == ' ') {
                ++_position;
            } else {
                number();
                if (command == 'h' || command == 'v')
                    ++points;
                else
                    ++halves;
            }
        }
        return points + halves / 2;
    }

    // The contour as a closed polygon, its curves flattened.
    QPolygonF polygon()
    {
        char command = 0;
        QPointF lastControl = _at;
        while (_position < _text.size()) {
            const char c = _text.at(_position);
            if (std::isalpha(static_cast<unsigned char>(c))) {
                command = c;
                ++_position;
                if (command == 'z')
                    break;
            }
            switch (command) {
                case 'h':
                    lineTo(_at + QPointF(number(), 0));
                    lastControl = _at;
                    break;
                case 'v':
                    lineTo(_at + QPointF(0, number()));
                    lastControl = _at;
                    break;
                case 'l':
                    lineTo(_at + point());
                    lastControl = _at;
                    break;
                case 'q': {
                    const QPointF control = _at + point();
                    const QPointF end = _at + point();
                    quadTo(control, end);
                    lastControl = control;
                    break;
                }
                case 't': {
                    // The control point mirrors the previous one, as the writer assumed.
                    const QPointF control = 2 * _at - lastControl;
                    quadTo(control, _at + point());
                    lastControl = control;
                    break;
                }
                case 'c': {
                    const QPointF c1 = _at + point();
                    const QPointF c2 = _at + point();
                    const QPointF end = _at + point();
                    cubicTo(c1, c2, end);
                    lastControl = end;
                    break;
                }
                default:
                    throw TypesetError(
                        QStringLiteral("unreadable contour commands: %1").arg(QString::fromLatin1(_text)));
            }
        }
        return _polygon;
    }

private:
    double number()
    {
        while (_position < _text.size() && _text.at(_position) == ' ')
            ++_position;
        const qsizetype begin = _position;
        if (_position < _text.size() && _text.at(_position) == '-')
            ++_position;
        while (_position < _text.size() && std::isdigit(static_cast<unsigned char>(_text.at(_position))))
            ++_position;
        bool ok = false;
        const double value = _text.mid(begin, _position - begin).toDouble(&ok);
        if (!ok)
            throw TypesetError(QStringLiteral("unreadable contour commands: %1").arg(QString::fromLatin1(_text)));
        return value;
    }

    QPointF point()
    {
        const double x = number();
        return {x, number()};
    }

    void lineTo(QPointF p)
    {
        _polygon << p;
        _at = p;
    }

    static int steps(double length) { return std::max(1, int(std::ceil(length / kFlatteningStep))); }

    void quadTo(QPointF control, QPointF end)
    {
        const int n = steps(QLineF(_at, control).length() + QLineF(control, end).length());
        const QPointF from = _at;
        for (int i = 1; i <= n; ++i) {
            const double t = double(i) / n;
            lineTo((1 - t) * (1 - t) * from + 2 * t * (1 - t) * control + t * t * end);
        }
    }

    void cubicTo(QPointF c1, QPointF c2, QPointF end)
    {
        const int n = steps(QLineF(_at, c1).length() + QLineF(c1, c2).length() + QLineF(c2, end).length());
        const QPointF from = _at;
        for (int i = 1; i <= n; ++i) {
            const double t = double(i) / n;
            const double u = 1 - t;
            lineTo(u * u * u * from + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * end);
        }
    }

    const QByteArray &_text;
    qsizetype _position = 0;
    QPointF _at;
    QPolygonF _polygon;
};

// One side of an upright cut: the points at x >= `x` (keepRight) or at x <= `x`.
QPolygonF clipped(const QPolygonF &polygon, double x, bool keepRight)
{
    const auto inside = [&](QPointF p) {
        return keepRight ? p.x() >= x : p.x() <= x;
    };
    const auto crossing = [&](QPointF a, QPointF b) {
        const double t = (x - a.x()) / (b.x() - a.x());
        return QPointF(x, a.y() + t * (b.y() - a.y()));
    };
    // Sutherland-Hodgman: a closed polygon stays closed, with runs along the cut where it
    // leaves the side and comes back, which add no area.
    QPolygonF out;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF current = polygon.at(i);
        const QPointF previous = polygon.at((i + polygon.size() - 1) % polygon.size());
        if (inside(current)) {
            if (!inside(previous))
                out << crossing(previous, current);
            out << current;
        } else if (inside(previous)) {
            out << crossing(previous, current);
        }
    }
    return out;
}

// The piece of a contour between two cuts as lines simplified within `tolerance`, every point
// on a cut kept where it is: the runs along a cut that the pieces of a shape's contours make
// there (where a contour leaves the strip and comes back, and where a hole's contour does)
// then stay on the cut exactly and cancel out, as they must, instead of leaving slivers a
// hairline wide where the simplified runs part.
CurveContour simplifiedPiece(const QPolygonF &piece, double from, double to, double tolerance)
{
    const auto onCut = [&](QPointF p) {
        return p.x() == from || p.x() == to;
    };
    const auto first = std::find_if(piece.begin(), piece.end(), onCut);
    const qsizetype start = first == piece.end() ? 0 : first - piece.begin();
    const qsizetype count = piece.size();
    CurveContour simplified {piece.at(start), {}};
    CurveContour run {piece.at(start), {}};
    for (qsizetype i = 1; i <= count; ++i) {
        const QPointF p = piece.at((start + i) % count);
        run.segments.push_back({CurveContour::Segment::Kind::line, {}, {}, p});
        if (onCut(p) || i == count) {
            const CurveContour lines = simplifiedContour(run, tolerance);
            simplified.segments.insert(simplified.segments.end(), lines.segments.begin(), lines.segments.end());
            run = {p, {}};
        }
    }
    return simplified;
}

} // namespace

int commandPoints(const Contour &contour)
{
    return ContourReader(contour).points();
}

QPolygonF contourPolygon(const Contour &contour)
{
    QPolygonF polygon = ContourReader(contour).polygon();
    if (polygon.size() > 1 && polygon.first() == polygon.last())
        polygon.removeLast();
    return polygon;
}

std::vector<std::vector<Contour>> verticalStrips(const std::vector<const Contour *> &contours, int count,
                                                 double overlap, double tolerance)
{
    std::vector<QPolygonF> polygons;
    double left = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    for (const Contour *contour : contours) {
        QPolygonF polygon = contourPolygon(*contour);
        for (const QPointF &p : std::as_const(polygon)) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
        }
        polygons.push_back(std::move(polygon));
    }

    std::vector<std::vector<Contour>> strips(std::size_t(std::max(count, 1)));
    const double width = (right - left) / double(strips.size());
    for (std::size_t k = 0; k < strips.size(); ++k) {
        const double from = left + double(k) * width - overlap;
        const double to = left + double(k + 1) * width + overlap;
        for (const QPolygonF &polygon : polygons) {
            const QPolygonF piece = clipped(clipped(polygon, from, true), to, false);
            if (piece.size() < 3)
                continue;
            Contour encoded = encodedContour(simplifiedPiece(piece, from, to, tolerance));
            if (encoded.commands != "z")
                strips[k].push_back(std::move(encoded));
        }
    }
    return strips;
}

} // namespace lumara::typeset
