#include "tools/typeset/line_justifier.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

namespace lumara::typeset {

namespace {

// Widens every gap by the same amount, none beyond its ceiling; returns what was used.
double widenGaps(std::vector<double> &gaps, const std::vector<double> &ceilings, double wanted)
{
    double used = 0;
    // Gaps reach their ceilings one after another; the rest share what is left evenly.
    for (int round = 0; round < int(gaps.size()) && wanted - used > 1e-9; ++round) {
        std::size_t open = 0;
        double step = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < gaps.size(); ++i) {
            if (gaps[i] < ceilings[i]) {
                ++open;
                step = std::min(step, ceilings[i] - gaps[i]);
            }
        }
        if (open == 0)
            break;
        step = std::min(step, (wanted - used) / double(open));
        for (std::size_t i = 0; i < gaps.size(); ++i) {
            if (gaps[i] < ceilings[i]) {
                gaps[i] = std::min(ceilings[i], gaps[i] + step);
                used += step;
            }
        }
    }
    return used;
}

// Closes gaps down to their floors, evenly in proportion to what each can give.
double narrowGaps(std::vector<double> &gaps, const std::vector<double> &floors, double wanted)
{
    double room = 0;
    for (std::size_t i = 0; i < gaps.size(); ++i)
        room += std::max(0.0, gaps[i] - floors[i]);
    if (room <= 0)
        return 0;
    const double share = std::min(1.0, wanted / room);
    for (std::size_t i = 0; i < gaps.size(); ++i)
        gaps[i] -= std::max(0.0, gaps[i] - floors[i]) * share;
    return room * share;
}

// A place a line may lengthen: one join of one word.
struct Place {
    std::size_t word;
    const KashidaPoint *point;
};

// How much of the line's lengthening a join of this priority takes, against the others: the
// best places are drawn out furthest.
double placeWeight(int priority)
{
    constexpr double kWeights[] = {1.0, 0.85, 0.75, 0.65, 0.6, 0.55, 0.5};
    return kWeights[std::clamp(priority, 0, int(std::size(kWeights)) - 1)];
}

// The places of the line in the order they are taken: every word's best join, best places
// first and longer words before shorter; then, unless `firstOnly`, each word's next best, and
// so on.
std::vector<Place> placesInOrder(const std::vector<JustifiedWord> &words, bool firstOnly)
{
    std::size_t ranks = 1;
    for (const JustifiedWord &word : words)
        ranks = firstOnly ? 1 : std::max(ranks, word.kashidas->size());
    std::vector<Place> places;
    for (std::size_t rank = 0; rank < ranks; ++rank) {
        std::vector<Place> round;
        for (std::size_t w = 0; w < words.size(); ++w) {
            const std::vector<KashidaPoint> &points = *words[w].kashidas;
            if (rank < points.size())
                round.push_back({w, &points[rank]});
        }
        std::stable_sort(round.begin(), round.end(), [&](const Place &a, const Place &b) {
            if (a.point->priority != b.point->priority)
                return a.point->priority < b.point->priority;
            return words[a.word].shape->advance > words[b.word].shape->advance;
        });
        places.insert(places.end(), round.begin(), round.end());
    }
    return places;
}

// The lengths of the first `count` places sharing `wanted` by their weights, none beyond
// `longest` while another is below it.
std::vector<double> shares(const std::vector<Place> &places, std::size_t count, double wanted, double longest)
{
    std::vector<double> lengths(count, 0);
    std::vector<bool> full(count, false);
    double left = wanted;
    // Places that reach the longest keep it, and the others share the rest again.
    for (bool capped = true; capped && left > 0;) {
        double weights = 0;
        for (std::size_t p = 0; p < count; ++p)
            weights += full[p] ? 0 : placeWeight(places[p].point->priority);
        if (weights == 0)
            break;
        capped = false;
        for (std::size_t p = 0; p < count; ++p) {
            if (full[p])
                continue;
            lengths[p] = left * placeWeight(places[p].point->priority) / weights;
            capped = capped || lengths[p] > longest;
        }
        if (!capped)
            break;
        left = wanted;
        for (std::size_t p = 0; p < count; ++p) {
            if (lengths[p] >= longest) {
                lengths[p] = longest;
                full[p] = true;
            }
            if (full[p])
                left -= longest;
        }
    }
    if (left < 0 || std::all_of(full.begin(), full.end(), [](bool f) { return f; })) {
        // Every place at the longest and still short: all share alike.
        std::fill(lengths.begin(), lengths.end(), wanted / double(count));
    }
    return lengths;
}

// How many of the places take `wanted`: as many as give each the preferred length, rounded,
// more while one would be drawn out beyond the longest.
std::size_t placeCount(const std::vector<Place> &places, double wanted, const JustificationRule &rule)
{
    if (places.empty())
        return 0;
    std::size_t count =
        std::clamp<std::size_t>(std::size_t(std::lround(wanted / (rule.preferredKashida * rule.em))), 1, places.size());
    while (count < places.size()) {
        const std::vector<double> lengths = shares(places, count, wanted, rule.longestKashida * rule.em);
        if (*std::max_element(lengths.begin(), lengths.end()) <= rule.longestKashida * rule.em)
            break;
        ++count;
    }
    return count;
}

bool withinLongest(const std::vector<Place> &places, double wanted, const JustificationRule &rule)
{
    const std::vector<double> lengths =
        shares(places, placeCount(places, wanted, rule), wanted, rule.longestKashida * rule.em);
    return *std::max_element(lengths.begin(), lengths.end()) <= rule.longestKashida * rule.em;
}

// Lengthens joins of the places by `wanted` in all.
void lengthenJoins(const std::vector<Place> &places, double wanted, const JustificationRule &rule,
                   std::vector<std::vector<Elongation>> &elongations)
{
    const std::size_t count = placeCount(places, wanted, rule);
    const std::vector<double> lengths = shares(places, count, wanted, rule.longestKashida * rule.em);
    for (std::size_t p = 0; p < count; ++p)
        elongations[places[p].word].push_back({places[p].point, lengths[p]});
    for (std::vector<Elongation> &word : elongations) {
        std::sort(word.begin(), word.end(),
                  [](const Elongation &a, const Elongation &b) { return a.point->glyphIndex < b.point->glyphIndex; });
    }
}

} // namespace

Justification justifyLine(const std::vector<JustifiedWord> &words, double width, const JustificationRule &rule)
{
    Justification result;
    result.elongations.resize(words.size());
    const std::size_t gapCount = words.empty() ? 0 : words.size() - 1;
    // Each gap keeps the words' ink apart by the clearance, whatever their overhangs.
    std::vector<double> floors(gapCount), ceilings(gapCount);
    for (std::size_t k = 0; k < gapCount; ++k) {
        const ShapedWord &right = *words[k].shape;
        const ShapedWord &left = *words[k + 1].shape;
        const double inkNeed = rule.inkClearance * rule.space - right.ownInk.left + (left.ownInk.right - left.advance);
        floors[k] = std::max(rule.narrowestSpace * rule.space, inkNeed);
        ceilings[k] = std::max(rule.widestSpace * rule.space, floors[k]);
    }
    result.gaps.resize(gapCount);
    for (std::size_t k = 0; k < gapCount; ++k)
        result.gaps[k] = std::max(rule.space, floors[k]);

    double inked = 0;
    for (const JustifiedWord &word : words)
        inked += word.shape->advance;
    const auto lineWidth = [&] {
        return inked + std::accumulate(result.gaps.begin(), result.gaps.end(), 0.0);
    };

    if (lineWidth() > width) {
        narrowGaps(result.gaps, floors, lineWidth() - width);
        if (lineWidth() > width)
            result.scale = width / lineWidth();
        result.width = lineWidth();
        return result;
    }

    // Spaces widen a little, joins lengthen, and spaces take what no join can.
    std::vector<double> growth(gapCount);
    for (std::size_t k = 0; k < gapCount; ++k)
        growth[k] = std::min(ceilings[k], std::max(result.gaps[k], (1 + rule.spaceGrowth) * rule.space));
    widenGaps(result.gaps, growth, width - lineWidth());
    double missing = width - lineWidth();
    const std::vector<Place> firstPlaces = placesInOrder(words, true);
    if (missing > 0 && !firstPlaces.empty()) {
        if (withinLongest(firstPlaces, missing, rule)) {
            lengthenJoins(firstPlaces, missing, rule, result.elongations);
        } else {
            // Too long for one join a word: the spaces open to their widest, and words take
            // further joins only if that is not enough.
            missing -= widenGaps(result.gaps, ceilings, missing);
            const bool firstSuffice = withinLongest(firstPlaces, missing, rule);
            lengthenJoins(firstSuffice ? firstPlaces : placesInOrder(words, false), missing, rule, result.elongations);
        }
    } else if (missing > 0) {
        // Nothing to lengthen: the spaces take it all, beyond their usual widest if need be.
        const double used = widenGaps(result.gaps, ceilings, missing);
        if (missing - used > 0 && gapCount > 0)
            widenGaps(result.gaps, std::vector<double>(gapCount, width), missing - used);
    }
    result.width = lineWidth();
    for (const std::vector<Elongation> &word : result.elongations) {
        for (const Elongation &elongation : word)
            result.width += elongation.length;
    }
    return result;
}

} // namespace lumara::typeset
