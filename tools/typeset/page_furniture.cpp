#include "tools/typeset/page_furniture.h"

#include "tools/typeset/page_geometry.h"

#include <algorithm>

namespace lumara::typeset {

namespace {

// The header's size against the running text, and its baseline above the block, beyond the
// border's corner tiles.
constexpr double kHeaderScale = 0.62;
constexpr double kHeaderAboveBlock = 52.0;
constexpr double kNumberHeight = 0.5;
constexpr double kNumberMaxGrowth = 2.5;
// The margin marks: the sign, and its label under it, no wider than the margin leaves.
constexpr double kSignScale = 0.7;
constexpr double kLabelScale = 0.45;
constexpr double kMarginClearance = 3.0;
// The share of its row's height a sign or word of a label may take.
constexpr double kRowFill = 0.85;

// A run of words set at `scale` on `baseline`, right to left, its right edge at `right`.
LaidLine runOfWords(const std::vector<const ShapedWord *> &words, double scale, double baseline, double right,
                    double space)
{
    LaidLine line;
    line.baseline = baseline;
    line.scale = scale;
    double x = 0;
    for (auto word = words.rbegin(); word != words.rend(); ++word) {
        line.words.insert(line.words.begin(), PlacedWord {*word, x, 0, 0, {}});
        x += (*word)->advance + space;
    }
    const double width = std::max(0.0, x - space);
    line.originX = right - width * scale;
    return line;
}

double runWidth(const std::vector<const ShapedWord *> &words, double space)
{
    double width = 0;
    for (const ShapedWord *word : words)
        width += word->advance + space;
    return words.empty() ? 0 : width - space;
}

// How much larger than its words a header number is set, so that its digits' ink stands
// kNumberHeight as tall as the ink of the words beside it.
double numberGrowth(const std::vector<const ShapedWord *> &words, const ShapedWord &number)
{
    double wordsHeight = 0;
    for (const ShapedWord *word : words)
        wordsHeight = std::max(wordsHeight, word->ink.bottom - word->ink.top);
    const double numberHeight = number.ink.bottom - number.ink.top;
    if (wordsHeight <= 0 || numberHeight <= 0)
        return 1.0;
    return std::clamp(kNumberHeight * wordsHeight / numberHeight, 1.0, kNumberMaxGrowth);
}

} // namespace

void layFurniture(PageLayout &layout, const PageFurniture &furniture, double scale, double space)
{
    const double blockRight = layout.blockLeft + layout.blockWidth;
    const double headerScale = scale * kHeaderScale;
    const double headerBaseline = layout.blockTop - kHeaderAboveBlock;
    if (!furniture.chapters.empty())
        layout.furniture.push_back(runOfWords(furniture.chapters, headerScale, headerBaseline, blockRight, 2 * space));
    if (!furniture.part.empty()) {
        // The part's word, and its number on the left set larger: the fonts draw their digits
        // small, for the verse-end mark, and a header number stands as tall as print sets it.
        const std::vector<const ShapedWord *> word(furniture.part.begin(), furniture.part.end() - 1);
        const ShapedWord *number = furniture.part.back();
        const double numberScale = headerScale * numberGrowth(word, *number);
        const double numberRight = layout.blockLeft + number->advance * numberScale;
        layout.furniture.push_back(runOfWords({number}, numberScale, headerBaseline, numberRight, space));
        if (!word.empty()) {
            const double wordRight = numberRight + (space + runWidth(word, space)) * headerScale;
            layout.furniture.push_back(runOfWords(word, headerScale, headerBaseline, wordRight, space));
        }
    }

    // The outer margin, beyond the border's rules.
    const bool rightSide = layout.page % 2 == 1;
    const double from = rightSide ? blockRight + geometry::kBorderReach : 0;
    const double to = rightSide ? geometry::kPageWidth : layout.blockLeft - geometry::kBorderReach;
    const double room = to - from - 2 * kMarginClearance;
    const double centre = (from + to) / 2;
    // The marks beside a line share its band, one above the other; each is a column of rows,
    // its sign and then each word of its label, every one centred in its row.
    for (const LaidLine &line : layout.lines) {
        std::vector<const MarginMark *> marks;
        for (const MarginMark &mark : furniture.marks) {
            if (mark.line == line.number)
                marks.push_back(&mark);
        }
        const double slot = line.bandHeight / double(std::max<std::size_t>(1, marks.size()));
        for (std::size_t m = 0; m < marks.size(); ++m) {
            std::vector<std::pair<const ShapedWord *, double>> rows {{marks[m]->sign, kSignScale}};
            for (const ShapedWord *word : marks[m]->label)
                rows.emplace_back(word, kLabelScale);
            const double rowHeight = slot / double(rows.size());
            // The largest size at which a row fits; the words of a label take one size.
            const auto fitting = [&](const ShapedWord *word, double share) {
                const double inkHeight = std::max(1.0, word->ink.bottom - word->ink.top);
                return std::min({scale * share, room / std::max(1, word->advance), kRowFill * rowHeight / inkHeight});
            };
            double labelScale = scale * kLabelScale;
            for (const ShapedWord *word : marks[m]->label)
                labelScale = std::min(labelScale, fitting(word, kLabelScale));
            double top = line.bandTop + double(m) * slot;
            for (const auto &[word, share] : rows) {
                const double wordScale = word == marks[m]->sign ? fitting(word, share) : labelScale;
                const double baseline = top + rowHeight / 2 - (word->ink.top + word->ink.bottom) / 2 * wordScale;
                layout.furniture.push_back(
                    runOfWords({word}, wordScale, baseline, centre + word->advance * wordScale / 2, space));
                top += rowHeight;
            }
        }
    }
}

} // namespace lumara::typeset
