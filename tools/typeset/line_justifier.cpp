#include "tools/typeset/line_justifier.h"

#include <algorithm>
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

// Lengthens joins by `wanted` in all: first the best join of as many words as the length
// asks for, best places first and longer words before shorter; a second join of a word only
// when every word already carries more than the longest usual length.
void lengthenJoins(const std::vector<JustifiedWord> &words, double wanted, const JustificationRule &rule,
                   std::vector<std::vector<Elongation>> &elongations)
{
    struct Candidate {
        std::size_t word;
        const KashidaPoint *point;
        int rank; // the point's place among its word's points
    };
    std::vector<Candidate> candidates;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const std::vector<KashidaPoint> &points = *words[w].kashidas;
        for (std::size_t p = 0; p < points.size() && p < 2; ++p)
            candidates.push_back({w, &points[p], int(p)});
    }
    if (candidates.empty())
        return;
    std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate &a, const Candidate &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.point->priority != b.point->priority)
            return a.point->priority < b.point->priority;
        return words[a.word].shape->advance > words[b.word].shape->advance;
    });
    const auto firstJoins = std::size_t(
        std::count_if(candidates.begin(), candidates.end(), [](const Candidate &c) { return c.rank == 0; }));
    std::size_t count =
        std::clamp<std::size_t>(std::size_t(std::lround(wanted / (rule.preferredKashida * rule.space))), 1, firstJoins);
    while (count < candidates.size() && wanted / double(count) > rule.longestKashida * rule.space)
        ++count;
    const double length = wanted / double(count);
    for (std::size_t c = 0; c < count; ++c)
        elongations[candidates[c].word].push_back({candidates[c].point, length});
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
    const double missing = width - lineWidth();
    const bool canLengthen =
        std::any_of(words.begin(), words.end(), [](const JustifiedWord &w) { return !w.kashidas->empty(); });
    if (missing > 0 && canLengthen) {
        lengthenJoins(words, missing, rule, result.elongations);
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
