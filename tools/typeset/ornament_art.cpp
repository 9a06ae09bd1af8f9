#include "tools/typeset/ornament_art.h"

#include "tools/typeset/number_format.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace lumara::typeset {

namespace {

// The tile in <defs>: a square of half-side kTileRadius around the origin, holding a
// medallion, a diamond touching the square's sides with a four-petalled flower inside. It is
// drawn with fills only: its lines are thin filled shapes, since stroking the curves of a few
// tiles cost as much as a tenth of the drawing of a whole page.
const QByteArray kTileId = "orn-tile";
constexpr double kTileRadius = 10.0;

// The grey of the filled parts: black at low opacity, which stays a grey when night mode
// inverts the page.
// Solid greys (black at 13 and 30 per cent on white) rather than translucent black: the same
// on the page, inverted alike at night, and much quicker to draw.
const QByteArray kTone = "fill=\"#dedede\"";
const QByteArray kDarkTone = "fill=\"#b3b3b3\"";

QByteArray num(double value)
{
    return plainDecimal(value, 1);
}

struct Point {
    double x = 0;
    double y = 0;
};

// A quarter turn (clockwise on the page, where y points down) of `p` about the origin, `turns`
// times.
Point turned(Point p, int turns)
{
    for (int i = 0; i < turns; ++i)
        p = {-p.y, p.x};
    return p;
}

// Path data, written short: each subpath starts with an absolute move, and lines and curves
// follow relative to the current point, which keeps their numbers small. Points are rounded
// to a tenth of a unit before the differences are taken, so the rounding never adds up.
class PathData {
public:
    PathData &move(Point p)
    {
        _at = _start = rounded(p);
        return add('M', {_at});
    }
    PathData &line(Point p) { return step('l', {p}); }
    PathData &curve(Point c1, Point c2, Point p) { return step('c', {c1, c2, p}); }
    PathData &close()
    {
        _text += 'Z';
        _last = 0;
        _at = _start;
        return *this;
    }
    QByteArray text() const { return _text; }

private:
    static Point rounded(Point p) { return {std::round(p.x * 10) / 10, std::round(p.y * 10) / 10}; }

    // A relative command whose last point becomes the current one.
    PathData &step(char command, std::initializer_list<Point> points)
    {
        std::vector<Point> offsets;
        for (const Point p : points) {
            const Point r = rounded(p);
            offsets.push_back({r.x - _at.x, r.y - _at.y});
        }
        add(command, offsets);
        _at = rounded(*(points.end() - 1));
        return *this;
    }

    PathData &add(char command, const std::vector<Point> &points)
    {
        _text += command == _last ? ' ' : command;
        bool first = true;
        for (const Point p : points) {
            if (!first)
                _text += ' ';
            _text += num(p.x) + ' ' + num(p.y);
            first = false;
        }
        _last = command;
        return *this;
    }

    QByteArray _text;
    char _last = 0;
    Point _at;    // the current point
    Point _start; // where the current subpath began
};

// A closed diamond around `centre`, its vertices `halfWidth` and `halfHeight` away along the axes.
void addDiamond(PathData &path, Point centre, double halfWidth, double halfHeight)
{
    path.move({centre.x - halfWidth, centre.y})
        .line({centre.x, centre.y - halfHeight})
        .line({centre.x + halfWidth, centre.y})
        .line({centre.x, centre.y + halfHeight})
        .close();
}

void addRect(PathData &path, double left, double top, double right, double bottom)
{
    path.move({left, top}).line({right, top}).line({right, bottom}).line({left, bottom}).close();
}

QByteArray pathElement(const QByteArray &data, const QByteArray &attributes)
{
    return "<path d=\"" + data + "\" " + attributes + "/>\n";
}

QByteArray strokeAttributes(double width)
{
    return "fill=\"none\" stroke=\"#000\" stroke-width=\"" + num(width) + '"';
}

QByteArray rectElement(double left, double top, double right, double bottom, double strokeWidth)
{
    return "<rect x=\"" + num(left) + "\" y=\"" + num(top) + "\" width=\"" + num(right - left) + "\" height=\""
        + num(bottom - top) + "\" " + strokeAttributes(strokeWidth) + "/>\n";
}

// The flower of the medallion: four pointed petals along the axes, toward the diamond's
// vertices, each swelling out of a waist on the diagonals and drawing in to its tip; drawn
// `scale` times its size about the tile's centre.
QByteArray petalsPath(double scale)
{
    constexpr double waist = 1.0; // waist points at (±waist, ±waist)
    constexpr double tip = 7.4;   // petal tips on the axes
    PathData path;
    path.move({scale * waist, -scale * waist});
    for (int k = 0; k < 4; ++k) {
        // The petal pointing right, turned k quarters: one curve swelling out to a round
        // shoulder and drawing in to the tip, and its mirror image back to the next waist.
        const auto at = [k, scale](double x, double y) {
            return turned({scale * x, scale * y}, k);
        };
        path.curve(at(3.4, -3.2), at(5.8, -2.8), at(tip, 0));
        path.curve(at(5.8, 2.8), at(3.4, 3.2), at(waist, waist));
    }
    return path.close().text();
}

// The inner lines of the flower: a slender petal inside each petal, and a small square over
// the petals' waists at its heart.
QByteArray veinsPath()
{
    PathData path;
    for (int k = 0; k < 4; ++k) {
        const auto at = [k](double x, double y) {
            return turned({x, y}, k);
        };
        path.move(at(2.5, 0)).curve(at(3.4, -1.3), at(5, -1.2), at(6, 0));
        path.curve(at(5, 1.2), at(3.4, 1.3), at(2.5, 0)).close();
    }
    addRect(path, -1, -1, 1, 1);
    return path.text();
}

// A <use> of the tile centred at (x, y), scaled to a half-side of `radius`.
QByteArray tileUse(double x, double y, double radius)
{
    return "<use href=\"#" + kTileId + "\" transform=\"translate(" + num(x) + ' ' + num(y) + ") scale("
        + plainDecimal(radius / kTileRadius, 3) + ")\"/>\n";
}

// The cartouche around the name, centred on (cx, cy): flat top and bottom `halfLength` either
// side of the centre, `halfHeight` above and below it, closed at each side by an ogee end that
// bulges out of the flat edge and draws in to a point `end` further out on the centre line.
void addCartouche(PathData &path, double cx, double cy, double halfLength, double halfHeight, double end)
{
    const auto at = [&](double dx, double dy) {
        return Point {cx + dx, cy + dy};
    };
    const double a = halfLength;
    const double h = halfHeight;
    path.move(at(-a, -h)).line(at(a, -h));
    // Right end: a round shoulder down to the middle of the end, then the reverse curve that
    // meets the centre line horizontally, which makes the point.
    path.curve(at(a + 0.45 * end, -h), at(a + 0.55 * end, -0.55 * h), at(a + 0.6 * end, -0.35 * h));
    path.curve(at(a + 0.66 * end, -0.12 * h), at(a + 0.8 * end, 0), at(a + end, 0));
    path.curve(at(a + 0.8 * end, 0), at(a + 0.66 * end, 0.12 * h), at(a + 0.6 * end, 0.35 * h));
    path.curve(at(a + 0.55 * end, 0.55 * h), at(a + 0.45 * end, h), at(a, h));
    path.line(at(-a, h));
    // Left end, the mirror image.
    path.curve(at(-a - 0.45 * end, h), at(-a - 0.55 * end, 0.55 * h), at(-a - 0.6 * end, 0.35 * h));
    path.curve(at(-a - 0.66 * end, 0.12 * h), at(-a - 0.8 * end, 0), at(-a - end, 0));
    path.curve(at(-a - 0.8 * end, 0), at(-a - 0.66 * end, -0.12 * h), at(-a - 0.6 * end, -0.35 * h));
    path.curve(at(-a - 0.55 * end, -0.55 * h), at(-a - 0.45 * end, -h), at(-a, -h));
    path.close();
}

} // namespace

QByteArray ornamentDefsSvg()
{
    // The tile: the square's corners outside the diamond toned darker; the diamond's edge a
    // thin black band; the petals toned inside a black edge (the same petals, a little
    // larger), with their inner lines and heart left white.
    const double r = kTileRadius;
    constexpr double edge = 0.8;
    constexpr double petalInset = 0.86;
    PathData corners;
    addRect(corners, -r, -r, r, r);
    addDiamond(corners, {0, 0}, r, r);
    PathData diamondEdge;
    addDiamond(diamondEdge, {0, 0}, r, r);
    addDiamond(diamondEdge, {0, 0}, r - edge, r - edge);
    return "<g id=\"" + kTileId + "\">\n" + pathElement(corners.text(), kDarkTone + " fill-rule=\"evenodd\"")
        + pathElement(diamondEdge.text(), "fill=\"#000\" fill-rule=\"evenodd\"")
        + pathElement(petalsPath(1.0), "fill=\"#000\"") + pathElement(petalsPath(petalInset), kDarkTone)
        + pathElement(veinsPath(), "fill=\"#fff\"") + "</g>\n";
}

QByteArray titleFrameSvg(double left, double top, double width, double height, double nameWidth)
{
    // Drawn for a box 80 units high; everything but the band's length scales with the height.
    const double u = height / 80.0;
    const double right = left + width;
    const double bottom = top + height;
    const double cx = left + width / 2;
    const double cy = top + height / 2;

    // The double rule: a firm outer line on the box and a hairline just inside it, which
    // bounds the band.
    const double outerInset = 0.7 * u;
    const double innerInset = 4.5 * u;
    const double bandTop = top + innerInset;
    const double bandBottom = bottom - innerInset;
    // Each end of the band is a square tile as high as the band.
    const double tileRadius = (bandBottom - bandTop) / 2;
    const double tileInner = width / 2 - innerInset - 2 * tileRadius; // its inner side, from the centre
    // The cartouche: tall enough for the name's clear area inside its own inner line, and as
    // long as the band allows, its points reaching with a lozenge and a short stem to the
    // tiles, so that every title has the same frame. Only a name too long for it pushes it
    // out, shortening its ends first.
    const double halfHeight = height * 0.35 + 3.6 * u;
    const double finial = 12 * u;                   // the lozenge on each point
    const double stem = 6 * u;                      // the line from the lozenge to the tile
    const double reach = tileInner - stem - finial; // of the points, from the centre
    const double wanted = nameWidth / 2 + 20 * u;
    const double end = std::clamp(reach - wanted, 20 * u, 40 * u);
    const double halfLength = std::max(reach - end, wanted);
    const double tipX = halfLength + end; // from the centre

    // The band, toned around the cartouche and the tiles (even-odd fill, so those stay
    // clear), its outline making the hairline rule, the cartouche's outer line and the
    // tiles' inner sides.
    PathData band;
    addRect(band, left + innerInset, bandTop, right - innerInset, bandBottom);
    addCartouche(band, cx, cy, halfLength, halfHeight, end);
    addRect(band, left + innerInset, bandTop, cx - tileInner, bandBottom);
    addRect(band, cx + tileInner, bandTop, right - innerInset, bandBottom);
    // The cartouche's firm inner line, and on each point a lozenge with its stem.
    PathData inner;
    addCartouche(inner, cx, cy, halfLength, halfHeight - 2.6 * u, end - 4 * u);
    PathData finials;
    for (const double side : {-1.0, 1.0}) {
        addDiamond(finials, {cx + side * (tipX + finial / 2), cy}, finial / 2, 3.2 * u);
        finials.move({cx + side * (tipX + finial), cy}).line({cx + side * tileInner, cy});
    }

    const QByteArray hairline = "stroke=\"#000\" stroke-width=\"" + num(0.5 * u) + '"';
    QByteArray svg = "<g>\n";
    svg += pathElement(band.text(), kTone + " fill-rule=\"evenodd\" " + hairline);
    svg += rectElement(left + outerInset, top + outerInset, right - outerInset, bottom - outerInset, 1.4 * u);
    svg += pathElement(inner.text(), strokeAttributes(1.1 * u));
    svg += pathElement(finials.text(), kDarkTone + ' ' + hairline);
    for (const double side : {-1.0, 1.0})
        svg += tileUse(cx + side * (tileInner + tileRadius), cy, tileRadius);
    svg += "</g>\n";
    return svg;
}

QByteArray pageBorderSvg(double left, double top, double width, double height, double margin)
{
    // Drawn for a margin of 40 units and scaled with it. Two rules run round the block, a
    // firm one outside and a hairline inside, with a light tone between. On each corner of
    // the band sits a tile like those that end the title bands, and the rules stop at it.
    const double u = margin / 40.0;
    const double band = 24.0 * u;    // the middle of the band, out from the block
    const double halfBand = 3.6 * u; // each rule from the middle of the band
    const double r = 14.5 * u;       // half the side of the corner tiles

    const double x0 = left - band;
    const double y0 = top - band;
    const double x1 = left + width + band;
    const double y1 = top + height + band;

    // Each side of the band between the tiles, from `outer` beyond the band's middle line to
    // `inner` within it. The rules are one black band with the tone laid over its middle:
    // long edges are what costs when a page is drawn, and this takes the fewest.
    const auto addSides = [&](PathData &path, double outer, double inner) {
        addRect(path, x0 + r, y0 - outer, x1 - r, y0 + inner);
        addRect(path, x1 - inner, y0 + r, x1 + outer, y1 - r);
        addRect(path, x0 + r, y1 - inner, x1 - r, y1 + outer);
        addRect(path, x0 - outer, y0 + r, x0 + inner, y1 - r);
    };
    const double firmRule = 1.3 * u;
    const double hairline = 0.5 * u;
    PathData rules;
    addSides(rules, halfBand + firmRule / 2, halfBand + hairline / 2);
    PathData tone;
    addSides(tone, halfBand - firmRule / 2, halfBand - hairline / 2);

    QByteArray svg = "<g>\n";
    svg += pathElement(rules.text(), "fill=\"#000\"");
    svg += pathElement(tone.text(), kTone);
    for (const Point corner : {Point {x0, y0}, Point {x1, y0}, Point {x1, y1}, Point {x0, y1}})
        svg += tileUse(corner.x, corner.y, r);
    svg += "</g>\n";
    return svg;
}

QByteArray openingBorderSvg(double left, double top, double width, double height, double margin)
{
    // In the units of pageBorderSvg: the band's middle line, the corner tiles, and the tiles
    // in the middle of the sides, a little smaller.
    const double u = margin / 40.0;
    const double band = 24.0 * u;
    const double corner = 14.5 * u;
    const double middle = 11.0 * u;
    const double x0 = left - band;
    const double y0 = top - band;
    const double x1 = left + width + band;
    const double y1 = top + height + band;
    const double cx = (x0 + x1) / 2;
    const double cy = (y0 + y1) / 2;

    // Lozenges end to end along the band's middle line, between the tiles, as many as fit
    // at about their length, so that each run ends on a point at its tile.
    constexpr double halfLength = 5.0;
    const double halfWidth = 2.4 * u;
    PathData chain;
    const auto addChain = [&](Point from, Point to) {
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        const int count = std::max(1, int(std::round(length / (2 * halfLength * u))));
        const double step = length / count;
        const bool across = from.y == to.y;
        for (int i = 0; i < count; ++i) {
            const double t = (i + 0.5) * step / length;
            const Point at {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
            if (across)
                addDiamond(chain, at, step / 2, halfWidth);
            else
                addDiamond(chain, at, halfWidth, step / 2);
        }
    };
    addChain({x0 + corner, y0}, {cx - middle, y0});
    addChain({cx + middle, y0}, {x1 - corner, y0});
    addChain({x0 + corner, y1}, {cx - middle, y1});
    addChain({cx + middle, y1}, {x1 - corner, y1});
    addChain({x0, y0 + corner}, {x0, cy - middle});
    addChain({x0, cy + middle}, {x0, y1 - corner});
    addChain({x1, y0 + corner}, {x1, cy - middle});
    addChain({x1, cy + middle}, {x1, y1 - corner});

    QByteArray svg = pageBorderSvg(left, top, width, height, margin);
    svg += "<g>\n" + pathElement(chain.text(), kDarkTone + " stroke=\"#000\" stroke-width=\"" + num(0.4 * u) + "\"");
    for (const Point side : {Point {cx, y0}, Point {cx, y1}, Point {x0, cy}, Point {x1, cy}})
        svg += tileUse(side.x, side.y, middle);
    svg += "</g>\n";
    return svg;
}

} // namespace lumara::typeset
