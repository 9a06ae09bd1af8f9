#include "tools/typeset/line_breaker.h"

#include <limits>

namespace lumara::typeset {

namespace {

constexpr double kImpossible = std::numeric_limits<double>::infinity();

double fragmentPenalty(std::size_t words, const BreakRule &rule)
{
    return words == 1 ? rule.loneWordPenalty : words == 2 ? rule.wordPairPenalty : 0.0;
}

} // namespace

std::optional<std::vector<int>> breakIntoLines(const std::vector<BreakableWord> &words,
                                               const std::vector<LineSlot> &lineSlots, const BreakRule &rule)
{
    const std::size_t wordCount = words.size();
    const std::size_t lineCount = lineSlots.size();
    if (lineCount == 0 || wordCount < lineCount)
        return wordCount == 0 && lineCount == 0 ? std::optional(std::vector<int> {}) : std::nullopt;

    // cost[k][i]: least cost of filling the first k lineSlots with the first i words;
    // start[k][i]: index of the first word on slot k - 1 in that best filling.
    std::vector<std::vector<double>> cost(lineCount + 1, std::vector<double>(wordCount + 1, kImpossible));
    std::vector<std::vector<std::size_t>> start(lineCount + 1, std::vector<std::size_t>(wordCount + 1, 0));
    cost[0][0] = 0;
    for (std::size_t k = 0; k < lineCount; ++k) {
        const LineSlot &slot = lineSlots[k];
        for (std::size_t end = 1; end <= wordCount; ++end) {
            double inked = 0;
            std::size_t lastVerseStart = wordCount; // the last verse starting on the line
            std::size_t firstVerseEnd = wordCount;  // the first verse ending on the line
            for (std::size_t first = end; first-- > 0;) {
                const BreakableWord &word = words[first];
                if (slot.number < word.firstLine || slot.number > word.lastLine)
                    break;
                inked += word.width;
                if (word.startsVerse && lastVerseStart == wordCount)
                    lastVerseStart = first;
                if (word.endsVerse)
                    firstVerseEnd = first;
                const double gaps = double(end - first - 1);
                if (inked + gaps * rule.space * rule.narrowestSpace > slot.width)
                    break;
                if (cost[k][first] == kImpossible)
                    continue;
                const double slack = (slot.width - inked) / slot.width;
                double lineCost = slack * slack;
                // A verse that begins on this line and goes on to the next, and one that ends
                // here after beginning on an earlier line.
                if (!words[end - 1].endsVerse && lastVerseStart != wordCount && lastVerseStart > first)
                    lineCost += fragmentPenalty(end - lastVerseStart, rule);
                if (!word.startsVerse && firstVerseEnd != wordCount && firstVerseEnd + 1 < end)
                    lineCost += fragmentPenalty(firstVerseEnd - first + 1, rule);
                const double candidate = cost[k][first] + lineCost;
                if (candidate < cost[k + 1][end]) {
                    cost[k + 1][end] = candidate;
                    start[k + 1][end] = first;
                }
            }
        }
    }
    if (cost[lineCount][wordCount] == kImpossible)
        return std::nullopt;

    std::vector<int> lineOfWord(wordCount);
    std::size_t end = wordCount;
    for (std::size_t k = lineCount; k > 0; --k) {
        const std::size_t first = start[k][end];
        for (std::size_t w = first; w < end; ++w)
            lineOfWord[w] = lineSlots[k - 1].number;
        end = first;
    }
    return lineOfWord;
}

} // namespace lumara::typeset
