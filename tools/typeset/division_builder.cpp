#include "tools/typeset/division_builder.h"

#include "tools/typeset/typeset_error.h"

#include <QDir>
#include <QFile>

#include <limits>

namespace lumara::typeset {

namespace {

constexpr QChar kDivisionMark = u'\u06DE';
constexpr int kPartCount = 30;

bool isMarked(const VerseRecord &verse)
{
    return verse.text.contains(kDivisionMark);
}

// The verses [first, end) of one part; returns the verse indexes that begin its `divisions`,
// or nothing when the part cannot be divided so. Among the ways to divide it: the fewest
// departures from the marks (a mark left out, a division beginning without one elsewhere
// than at a chapter's opening), allowed only when `strict` is false; then the most even
// lengths of text (the least sum of squared lengths).
std::vector<int> partDivisions(const QList<VerseRecord> &verses, int first, int end, int divisions, bool strict)
{
    const int count = end - first;
    std::vector<double> before(std::size_t(count + 1), 0);
    std::vector<int> marksBefore(std::size_t(count + 1), 0);
    for (int v = 0; v < count; ++v) {
        before[std::size_t(v + 1)] = before[std::size_t(v)] + double(verses[first + v].text.size());
        marksBefore[std::size_t(v + 1)] = marksBefore[std::size_t(v)] + (isMarked(verses[first + v]) ? 1 : 0);
    }
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const double departure = strict ? kNone : 4 * before.back() * before.back();
    // What beginning a division at verse v costs, and passing over the marks between two.
    const auto beginning = [&](int v) {
        const VerseRecord &verse = verses[first + v];
        return v == 0 || isMarked(verse) || verse.verse == 1 ? 0.0 : departure;
    };
    const auto between = [&](int q, int p) {
        const int passed = marksBefore[std::size_t(p)] - marksBefore[std::size_t(q + 1)];
        const double span = before[std::size_t(p)] - before[std::size_t(q)];
        return span * span + (passed == 0 ? 0.0 : passed * departure);
    };

    // cost[k][v]: the least cost of k + 1 divisions of which the last begins at verse v.
    std::vector<std::vector<double>> cost(std::size_t(divisions), std::vector<double>(std::size_t(count), kNone));
    std::vector<std::vector<int>> from(std::size_t(divisions), std::vector<int>(std::size_t(count), -1));
    cost[0][0] = 0;
    for (int k = 1; k < divisions; ++k) {
        for (int v = k; v < count; ++v) {
            const double begin = beginning(v);
            if (begin == kNone)
                continue;
            for (int q = k - 1; q < v; ++q) {
                if (cost[std::size_t(k - 1)][std::size_t(q)] == kNone)
                    continue;
                const double total = cost[std::size_t(k - 1)][std::size_t(q)] + between(q, v) + begin;
                if (total < cost[std::size_t(k)][std::size_t(v)]) {
                    cost[std::size_t(k)][std::size_t(v)] = total;
                    from[std::size_t(k)][std::size_t(v)] = q;
                }
            }
        }
    }
    int last = -1;
    double best = kNone;
    for (int v = 0; v < count; ++v) {
        const double total = cost[std::size_t(divisions - 1)][std::size_t(v)] + between(v, count);
        if (total < best) {
            best = total;
            last = v;
        }
    }
    if (last < 0)
        return {};
    std::vector<int> starts(static_cast<std::size_t>(divisions));
    for (int k = divisions - 1, v = last; k >= 0; v = from[std::size_t(k)][std::size_t(v)], --k)
        starts[std::size_t(k)] = first + v;
    return starts;
}

} // namespace

DivisionKind divisionKindOf(const QString &readingId)
{
    return readingId == QLatin1String("hafs") || readingId == QLatin1String("shubah") ? DivisionKind::quarter
                                                                                      : DivisionKind::eighth;
}

DivisionTable buildDivisions(const ReadingSource &source)
{
    const DivisionKind kind = divisionKindOf(source.id);
    const int perHizb = kind == DivisionKind::quarter ? 4 : 8;
    const QList<VerseRecord> &verses = source.verses;
    std::vector<DivisionStart> starts;
    int first = 0;
    for (int part = 1; part <= kPartCount; ++part) {
        if (first >= verses.size() || verses[first].part != part)
            throw TypesetError(
                QStringLiteral("%1: part %2 does not follow part %3").arg(source.id).arg(part).arg(part - 1));
        int end = first;
        while (end < verses.size() && verses[end].part == part)
            ++end;
        // The prints in eighths leave a few marks out inside chapters, and set a few too many.
        const std::vector<int> begins = partDivisions(verses, first, end, 2 * perHizb, kind == DivisionKind::quarter);
        if (begins.empty())
            throw TypesetError(QStringLiteral("%1: part %2 cannot be divided at its marks and chapter openings")
                                   .arg(source.id)
                                   .arg(part));
        for (std::size_t k = 0; k < begins.size(); ++k) {
            const VerseRecord &verse = verses[begins[k]];
            starts.push_back({2 * (part - 1) + int(k) / perHizb + 1, int(k) % perHizb + 1, verse.chapter, verse.verse,
                              verse.firstPage});
        }
        first = end;
    }
    if (first != verses.size())
        throw TypesetError(QStringLiteral("%1: verses after part %2").arg(source.id).arg(kPartCount));
    return DivisionTable(kind, std::move(starts));
}

void writeDivisions(const QString &outDir, const ReadingSource &source)
{
    const QByteArray bytes = buildDivisions(source).write();
    const QDir out(outDir);
    const QString path = out.filePath(DivisionTable::assetPath(source.id));
    QFile file(path);
    if (!out.mkpath(QStringLiteral("divisions")) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes) != bytes.size())
        throw TypesetError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace lumara::typeset
