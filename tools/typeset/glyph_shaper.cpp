/*
 * Shapes Arabic text with HarfBuzz and turns glyphs into compact path data and ink measurements.
 * Shaping runs through one reused buffer and copies the result out, and whole words and numbers
 * are cached by their text. For outlines, HarfBuzz calls back into an OutlineWriter, whose curves
 * are simplified and then either encoded on the integer grid or flattened into polygons.
 * pathData() joins encoded contours into one path, while inkAcross() cuts the polygons with a
 * vertical line. Lengths are font units in shaping and ink boxes, but outline units, kOutlineUnit
 * times larger, in contours.
 */
#include "tools/typeset/glyph_shaper.h"

#include "tools/typeset/outline_simplifier.h"
#include "tools/typeset/typeset_error.h"

#include <QPainterPath>
#include <QTransform>

#include <hb.h>

#include <algorithm>
#include <cmath>

namespace lumara::typeset {

namespace {

constexpr QChar kProstrationOverline(0x06E4);

// Writes a contour as relative path commands, its points rounded to the outline grid.
class ContourEncoder {
public:
    // Takes outline units. Offsets are differences between points already rounded here, so
    // rounding errors do not add up along a contour.
    static long grid(double units) { return std::lround(units); }

    Contour encode(const CurveContour &contour)
    {
        _x = grid(contour.start.x());
        _y = grid(contour.start.y());
        _contour = {_x, _y, {}};
        for (const CurveContour::Segment &segment : contour.segments) {
            switch (segment.kind) {
                case CurveContour::Segment::Kind::line:
                    lineTo(segment.end);
                    break;
                case CurveContour::Segment::Kind::quadratic:
                    quadTo(segment.control1, segment.end);
                    break;
                case CurveContour::Segment::Kind::cubic:
                    cubicTo(segment.control1, segment.control2, segment.end);
                    break;
            }
        }
        _contour.commands += 'z';
        return std::move(_contour);
    }

private:
    void lineTo(QPointF p)
    {
        const long px = grid(p.x()), py = grid(p.y());
        // A line that rounds to no movement is left out. Returning before command() also keeps the
        // remembered control point, which is right because the last command written is still the
        // previous curve.
        if (px == _x && py == _y)
            return;
        if (py == _y)
            command('h', {px - _x});
        else if (px == _x)
            command('v', {py - _y});
        else
            command('l', {px - _x, py - _y});
        _x = px;
        _y = py;
    }
    void quadTo(QPointF c, QPointF p)
    {
        const long qx = grid(c.x()), qy = grid(c.y());
        const long px = grid(p.x()), py = grid(p.y());
        // TrueType's implied on-curve points make the control point the mirror of the
        // previous one, up to the rounding to the grid: then the shorter smooth form draws
        // the same curve within one grid unit.
        const long mirrorX = 2 * _x - _controlX, mirrorY = 2 * _y - _controlY;
        const bool smooth = _hasControl && std::abs(qx - mirrorX) <= 1 && std::abs(qy - mirrorY) <= 1;
        if (smooth)
            command('t', {px - _x, py - _y});
        else
            command('q', {qx - _x, qy - _y, px - _x, py - _y});
        _x = px;
        _y = py;
        // What is kept is the control point a reader of the path will work out, not the font's
        // own, so that the one-unit differences cannot build up over a run of 't' commands. With
        // the pen at 10 and the last control at 6 the mirror is 14; a font control of 15 still
        // gives 't', and 14 is stored.
        _controlX = smooth ? mirrorX : qx;
        _controlY = smooth ? mirrorY : qy;
        // Must come after command(), which clears the flag.
        _hasControl = true;
    }
    void cubicTo(QPointF c1, QPointF c2, QPointF p)
    {
        const long ax = grid(c1.x()), ay = grid(c1.y());
        const long bx = grid(c2.x()), by = grid(c2.y());
        const long px = grid(p.x()), py = grid(p.y());
        command('c', {ax - _x, ay - _y, bx - _x, by - _y, px - _x, py - _y});
        // No control point is kept here: after a cubic, SVG's 't' would take the current point as
        // its control, so the next quadratic has to be written out as 'q'.
        _x = px;
        _y = py;
    }

    // Appends one command in as few characters as possible. A minus sign separates numbers by
    // itself, so only a non-negative number after another number needs a space: the lines (5, -3)
    // and (4, 2) become "l5-3 4 2".
    void command(char name, std::initializer_list<long> numbers)
    {
        _hasControl = false;
        QByteArray &path = _contour.commands;
        // A repeated command letter may be left out.
        if (name != _last) {
            path += name;
            _last = name;
            _needSeparator = false;
        }
        for (long n : numbers) {
            if (n >= 0 && _needSeparator)
                path += ' ';
            path += QByteArray::number(qint64(n));
            _needSeparator = true;
        }
    }

    Contour _contour;
    char _last = 0;
    bool _needSeparator = false;
    // The pen and the last control point, both absolute and in outline units; only what is written
    // to the path is relative.
    long _x = 0, _y = 0;
    long _controlX = 0, _controlY = 0;
    bool _hasControl = false;
};

// Collects an outline as the font draws it. Coordinates arrive in font units with y upwards;
// they are scaled to outline units and flipped.
class OutlineWriter {
public:
    void moveTo(float x, float y) { _contours.push_back({point(x, y), {}}); }
    void lineTo(float x, float y) { add({Segment::Kind::line, {}, {}, point(x, y)}); }
    void quadTo(float cx, float cy, float x, float y)
    {
        add({Segment::Kind::quadratic, point(cx, cy), {}, point(x, y)});
    }
    void cubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y)
    {
        add({Segment::Kind::cubic, point(c1x, c1y), point(c2x, c2y), point(x, y)});
    }

    // The outline, simplified within kOutlineTolerance and written on the grid. Contours that
    // draw nothing are dropped.
    Outline take() const
    {
        Outline outline;
        for (const CurveContour &contour : _contours) {
            Contour encoded = encodedContour(simplifiedContour(contour, GlyphShaper::kOutlineTolerance));
            // A contour of lines that all round onto its start leaves just the closing "z".
            if (encoded.commands != "z")
                outline.push_back(std::move(encoded));
        }
        return outline;
    }

    // The outline as take() writes it, flattened into polygons in font units.
    std::vector<QPolygonF> drawnPolygons() const
    {
        // Simplified with the same tolerance as in take(), but the points are not rounded to the
        // grid.
        QPainterPath path;
        for (const CurveContour &drawn : _contours) {
            const CurveContour contour = simplifiedContour(drawn, GlyphShaper::kOutlineTolerance);
            path.moveTo(contour.start);
            for (const Segment &segment : contour.segments) {
                switch (segment.kind) {
                    case Segment::Kind::line:
                        path.lineTo(segment.end);
                        break;
                    case Segment::Kind::quadratic:
                        path.quadTo(segment.control1, segment.end);
                        break;
                    case Segment::Kind::cubic:
                        path.cubicTo(segment.control1, segment.control2, segment.end);
                        break;
                }
            }
            path.closeSubpath();
        }
        std::vector<QPolygonF> polygons;
        // The scale is applied before Qt flattens the curves, so their smoothness is that of the
        // larger font units. The y axis was already flipped in point() and stays downwards.
        const QTransform toFontUnits = QTransform::fromScale(GlyphShaper::kOutlineUnit, GlyphShaper::kOutlineUnit);
        for (const QPolygonF &polygon : path.toSubpathPolygons(toFontUnits))
            polygons.push_back(polygon);
        return polygons;
    }

private:
    using Segment = CurveContour::Segment;

    // Font point (70, 21) becomes (10, -3) in outline units.
    static QPointF point(float x, float y)
    {
        return {double(x) / GlyphShaper::kOutlineUnit, -double(y) / GlyphShaper::kOutlineUnit};
    }
    void add(const Segment &segment)
    {
        if (!_contours.empty())
            _contours.back().segments.push_back(segment);
    }

    std::vector<CurveContour> _contours;
};

// Built once and shared by every shaper, then made immutable. The data pointer given with these
// callbacks must be an OutlineWriter. No close callback is set, since take() and drawnPolygons()
// close each contour themselves.
hb_draw_funcs_t *outlineFuncs()
{
    static hb_draw_funcs_t *funcs = [] {
        hb_draw_funcs_t *f = hb_draw_funcs_create();
        hb_draw_funcs_set_move_to_func(
            f,
            [](hb_draw_funcs_t *, void *data, hb_draw_state_t *, float x, float y, void *) {
                static_cast<OutlineWriter *>(data)->moveTo(x, y);
            },
            nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(
            f,
            [](hb_draw_funcs_t *, void *data, hb_draw_state_t *, float x, float y, void *) {
                static_cast<OutlineWriter *>(data)->lineTo(x, y);
            },
            nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(
            f,
            [](hb_draw_funcs_t *, void *data, hb_draw_state_t *, float cx, float cy, float x, float y, void *) {
                static_cast<OutlineWriter *>(data)->quadTo(cx, cy, x, y);
            },
            nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(
            f,
            [](hb_draw_funcs_t *, void *data, hb_draw_state_t *, float c1x, float c1y, float c2x, float c2y, float x,
               float y, void *) { static_cast<OutlineWriter *>(data)->cubicTo(c1x, c1y, c2x, c2y, x, y); },
            nullptr, nullptr);
        hb_draw_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

} // namespace

GlyphShaper::GlyphShaper(const QByteArray &fontData) : _fontData(fontData)
{
    // The blob points into the bytes without copying them, so it is made from the member, which
    // lives as long as the font does.
    hb_blob_t *blob =
        hb_blob_create(_fontData.constData(), unsigned(_fontData.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t *face = hb_face_create(blob, 0);
    // Each destroy here only gives up this function's reference: the face keeps the blob, and
    // later the font keeps the face.
    hb_blob_destroy(blob);
    if (hb_face_get_glyph_count(face) == 0) {
        // The destructor does not run when a constructor throws, so the face is released by hand.
        hb_face_destroy(face);
        throw TypesetError(QStringLiteral("the font holds no glyphs"));
    }
    // A new font's scale is its units per em, which is why positions and extents come out in font
    // units.
    _font = hb_font_create(face);
    hb_face_destroy(face);
    _buffer = hb_buffer_create();
    // Needs both the font and the buffer, so it comes last.
    _spaceAdvance = shape(QStringLiteral(" ")).advance;
}

GlyphShaper::~GlyphShaper()
{
    hb_buffer_destroy(_buffer);
    hb_font_destroy(_font);
}

const ShapedWord &GlyphShaper::shape(const QString &word)
{
    return shapeCached(_words, word, HB_DIRECTION_RTL, nullptr, 0);
}

const ShapedWord &GlyphShaper::shapeDigits(const QString &digits)
{
    // The fonts join Arabic-Indic digits into the ornamented verse-end mark through their
    // required ligatures; without those the digits stay plain. Numbers run left to right.
    static const hb_feature_t kPlainDigits {HB_TAG('r', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START,
                                            HB_FEATURE_GLOBAL_END};
    return shapeCached(_digits, digits, HB_DIRECTION_LTR, &kPlainDigits, 1);
}

// The key is the text alone, so each combination of direction and features needs a cache of its
// own. The shared pointers keep the shaped words in place when the hash grows, so returned
// references hold for the shaper's lifetime.
const ShapedWord &GlyphShaper::shapeCached(QHash<QString, std::shared_ptr<const ShapedWord>> &cache,
                                           const QString &text, hb_direction_t direction, const hb_feature_t *features,
                                           unsigned featureCount)
{
    if (const auto found = cache.constFind(text); found != cache.constEnd())
        return **found;
    auto shaped = std::make_shared<const ShapedWord>(shapeText(text, direction, features, featureCount));
    return **cache.insert(text, std::move(shaped));
}

// Suits trial spellings, such as a word with a tatweel put into each join in turn, which would
// only fill the cache.
ShapedWord GlyphShaper::shapeOnce(const QString &text)
{
    return shapeText(text, HB_DIRECTION_RTL, nullptr, 0);
}

ShapedWord GlyphShaper::shapeText(const QString &text, hb_direction_t direction, const hb_feature_t *features,
                                  unsigned featureCount)
{
    // Clearing also drops the direction, script and language of the last text, so they are set
    // anew each time.
    hb_buffer_clear_contents(_buffer);
    // Adding UTF-16 makes the cluster numbers indices into the QString, which findKashidaPoints()
    // relies on to find its tatweel.
    hb_buffer_add_utf16(_buffer, reinterpret_cast<const uint16_t *>(text.utf16()), int(text.size()), 0,
                        int(text.size()));
    hb_buffer_set_direction(_buffer, direction);
    hb_buffer_set_script(_buffer, HB_SCRIPT_ARABIC);
    hb_buffer_set_language(_buffer, hb_language_from_string("ar", -1));
    hb_shape(_font, _buffer, features, featureCount);

    unsigned count = 0;
    const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(_buffer, &count);
    const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(_buffer, &count);
    ShapedWord shaped;
    shaped.glyphs.reserve(count);
    int pen = 0;
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds the glyph index. Offsets move only the glyph, advances
        // move the pen: after an advance of 500, an x_offset of -20 puts the next glyph at 480.
        // HarfBuzz's y points up, hence the minus.
        const ShapedGlyph glyph {infos[i].codepoint,     pen + positions[i].x_offset, -positions[i].y_offset,
                                 positions[i].x_advance, int(infos[i].cluster),       inkBox(infos[i].codepoint)};
        shaped.ink = shaped.ink.united(glyph.ink.shifted(glyph.x, glyph.y));
        shaped.glyphs.push_back(glyph);
        pen += positions[i].x_advance;
    }
    shaped.advance = pen;
    shaped.ownInk = shaped.ink;
    // Only the sides are cut: ink from -40 to 930 in a word with an advance of 800 gives ownInk
    // from 0 to 800, while ink keeps its full width.
    if (text.contains(kProstrationOverline)) {
        shaped.ownInk.left = std::max(shaped.ownInk.left, 0.0);
        shaped.ownInk.right = std::min(shaped.ownInk.right, double(shaped.advance));
    }
    return shaped;
}

Contour encodedContour(const CurveContour &contour)
{
    // A fresh encoder for each contour makes its first command carry its letter, so the strings
    // can be joined in any order.
    return ContourEncoder().encode(contour);
}

// After "z" the pen is back at the contour's start, so each move is counted from there. Starts at
// (10, 20) and (4, 25) give "m10 20", the first commands, then "m-6 5". An empty list gives an
// empty path.
QByteArray pathData(const std::vector<const Contour *> &contours)
{
    QByteArray path;
    long x = 0, y = 0;
    for (const Contour *contour : contours) {
        path += 'm' + QByteArray::number(qint64(contour->startX - x));
        if (contour->startY - y >= 0)
            path += ' ';
        path += QByteArray::number(qint64(contour->startY - y)) + contour->commands;
        x = contour->startX;
        y = contour->startY;
    }
    return path;
}

Outline GlyphShaper::outline(std::uint32_t glyph) const
{
    OutlineWriter writer;
    hb_font_get_glyph_shape(_font, glyph, outlineFuncs(), &writer);
    return writer.take();
}

InkSpan GlyphShaper::inkAcross(std::uint32_t glyph, double x, double top, double bottom)
{
    // Flattening is done once for each glyph and kept, as the same letters are measured again and
    // again.
    auto drawn = _drawnOutlines.find(glyph);
    if (drawn == _drawnOutlines.end()) {
        OutlineWriter writer;
        hb_font_get_glyph_shape(_font, glyph, outlineFuncs(), &writer);
        drawn = _drawnOutlines.insert(glyph, writer.drawnPolygons());
    }
    // The contours' crossings of the line, each with the way its edge runs; the ink lies where
    // the winding count is not zero, as the fonts fill.
    std::vector<std::pair<double, int>> crossings;
    for (const QPolygonF &polygon : *drawn) {
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            const QPointF a = polygon[i];
            const QPointF b = polygon[(i + 1) % polygon.size()];
            // An edge counts only when one end is at or left of x and the other is right of it. A
            // contour passing through a vertex on the line is thus counted once, and vertical
            // edges are skipped, which also keeps the division below from dividing by zero.
            if ((a.x() <= x) == (b.x() <= x))
                continue;
            crossings.emplace_back(a.y() + (x - a.x()) * (b.y() - a.y()) / (b.x() - a.x()), b.x() > a.x() ? 1 : -1);
        }
    }
    std::sort(crossings.begin(), crossings.end());
    InkSpan span;
    int winding = 0;
    double start = 0;
    // Walks down the line. Overlapping contours merge: directions +1, +1, -1, -1 at 0, 10, 20, 30
    // give one stretch from 0 to 30, while +1, -1, +1, -1 give two with a gap between.
    for (const auto &[y, direction] : crossings) {
        const int before = winding;
        winding += direction;
        if (before == 0 && winding != 0) {
            start = y;
        } else if (before != 0 && winding == 0) {
            const auto overlap = [&](const InkSpan &ink) {
                return std::min(ink.bottom, bottom) - std::max(ink.top, top);
            };
            // Only a real overlap counts, and the upper stretch wins a tie. For a band from -50 to
            // 0, ink from -200 to -40 overlaps by 10 and ink from -30 to 20 by 30, so the second
            // is taken.
            if (overlap({start, y}) > std::max(0.0, overlap(span)))
                span = {start, y};
        }
    }
    return span;
}

InkBox InkBox::united(const InkBox &other) const
{
    // Without these checks an empty box, with its zeros, would stretch the union to the origin.
    if (other.isEmpty())
        return *this;
    if (isEmpty())
        return other;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

int GlyphShaper::glyphAdvance(std::uint32_t glyph) const
{
    return hb_font_get_glyph_h_advance(_font, glyph);
}

InkBox GlyphShaper::inkBox(std::uint32_t glyph) const
{
    hb_glyph_extents_t extents {};
    if (!hb_font_get_glyph_extents(_font, glyph, &extents))
        return {};
    // HarfBuzz measures y upwards: y_bearing is the top, height is negative.
    return {double(extents.x_bearing), double(-extents.y_bearing), double(extents.x_bearing + extents.width),
            double(-(extents.y_bearing + extents.height))};
}

} // namespace lumara::typeset
