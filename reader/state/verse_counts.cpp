/*
 * Answers chapter lengths and part starts from two constant tables, both indexed by number minus
 * one. The lookups check the range first, so a number outside it never reaches a table.
 */
#include "reader/state/verse_counts.h"

#include <array>
#include <cstddef>

namespace lumara {

namespace {

constexpr std::array<int, kChapterCount> kVersesOfChapter = {
    7,  286, 200, 176, 120, 165, 206, 75, 129, 109, 123, 111, 43, 52,  99, 128, 111, 110, 98, 135, 112, 78, 118,
    64, 77,  227, 93,  88,  69,  60,  34, 30,  73,  54,  45,  83, 182, 88, 75,  85,  54,  53, 89,  59,  37, 35,
    38, 29,  18,  45,  60,  49,  62,  55, 78,  96,  29,  22,  24, 13,  14, 11,  11,  18,  12, 12,  30,  52, 52,
    44, 28,  28,  20,  56,  40,  31,  50, 40,  46,  42,  29,  19, 36,  25, 22,  17,  19,  26, 30,  20,  15, 21,
    11, 8,   8,   19,  5,   8,   8,   11, 11,  8,   3,   9,   5,  4,   7,  3,   6,   3,   5,  4,   5,   6};

// Only starts are stored: part 2 begins at 2:142, so part 1 ends at 2:141.
constexpr std::array<VersePlace, kPartCount> kPartStarts = {{
    {1, 1},   {2, 142}, {2, 253}, {3, 92},  {4, 24},  {4, 148}, {5, 82},  {6, 111}, {7, 88},  {8, 41},
    {9, 94},  {11, 6},  {12, 53}, {15, 1},  {17, 1},  {18, 75}, {21, 1},  {23, 1},  {25, 21}, {27, 56},
    {29, 46}, {33, 31}, {36, 28}, {39, 32}, {41, 47}, {46, 1},  {51, 31}, {58, 1},  {67, 1},  {78, 1},
}};

constexpr int sum(const std::array<int, kChapterCount> &counts)
{
    int total = 0;
    for (int count : counts)
        total += count;
    return total;
}
// A mistyped count stops the build here, unless another error cancels it in the sum.
static_assert(sum(kVersesOfChapter) == kVerseCount);

} // namespace

int chapterVerseCount(int chapter)
{
    return chapter >= 1 && chapter <= kChapterCount ? kVersesOfChapter[std::size_t(chapter - 1)] : 0;
}

// A part outside 1..30 gives the default place 1:1, the same as part 1, so the result alone does
// not reveal a bad number.
VersePlace partStart(int part)
{
    return part >= 1 && part <= kPartCount ? kPartStarts[std::size_t(part - 1)] : VersePlace {};
}

} // namespace lumara
