#include "tools/typeset/line_breaker.h"

#include <limits>

namespace lumara::typeset {

std::optional<std::vector<int>> breakIntoLines(const std::vector<BreakableWord> &words,
                                               const std::vector<int> &lines, double spaceWidth)
{
    constexpr double kImpossible = std::numeric_limits<double>::infinity();
    const std::size_t wordCount = words.size();
    const std::size_t lineCount = lines.size();
    if (lineCount == 0 || wordCount < lineCount)
        return wordCount == 0 && lineCount == 0 ? std::optional(std::vector<int>{}) : std::nullopt;

    // cost[k][i]: least cost of filling the first k lines with the first i words;
    // start[k][i]: index of the first word on line k - 1 in that best filling.
    std::vector<std::vector<double>> cost(lineCount + 1, std::vector<double>(wordCount + 1, kImpossible));
    std::vector<std::vector<std::size_t>> start(lineCount + 1, std::vector<std::size_t>(wordCount + 1, 0));
    cost[0][0] = 0;
    for (std::size_t k = 0; k < lineCount; ++k) {
        const int line = lines[k];
        for (std::size_t end = 1; end <= wordCount; ++end) {
            double width = -spaceWidth;
            for (std::size_t first = end; first-- > 0;) {
                const BreakableWord &word = words[first];
                if (line < word.firstLine || line > word.lastLine)
                    break;
                width += word.width + spaceWidth;
                if (cost[k][first] == kImpossible)
                    continue;
                const double candidate = cost[k][first] + width * width;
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
            lineOfWord[w] = lines[k - 1];
        end = first;
    }
    return lineOfWord;
}

} // namespace lumara::typeset
