#pragma once

namespace lumara {

constexpr int kChapterCount = 114;
constexpr int kPartCount = 30;
constexpr int kVerseCount = 6236;

// A verse by chapter (1..114) and verse number (1..).
struct VersePlace {
    int chapter = 1;
    int verse = 1;
};

// The number of verses of a chapter (1..114); 0 for a number outside.
int chapterVerseCount(int chapter);
// The first verse of a part (1..30); the part runs to the verse before the next part's first.
VersePlace partStart(int part);

} // namespace lumara
