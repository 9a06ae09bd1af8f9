/*
 * Lists the audio files for a stretch of verses. The span functions turn chapters, a part or the
 * whole book into inclusive ends, which recitationFiles walks chapter by chapter.
 */
#include "reader/recitation/recitation_files.h"

#include "reader/recitation/audio_address.h"
#include "reader/recitation/reciter_catalogue.h"

namespace lumara {

namespace {

// Chapters 1 and 9 open without a verse of their own before the first.
bool opensWithOwnEntry(int chapter)
{
    return chapter != 1 && chapter != 9;
}

} // namespace

VerseSpan chaptersSpan(int first, int last)
{
    return {{first, 1}, {last, chapterVerseCount(last)}};
}

VerseSpan partSpan(int part)
{
    const VersePlace first = partStart(part);
    if (part >= kPartCount)
        return {first, {kChapterCount, chapterVerseCount(kChapterCount)}};
    VersePlace last = partStart(part + 1);
    // A part ends one verse before the next one starts. If the next starts at verse 1, the
    // decrement gives 0 and the end moves to the last verse of the chapter before.
    if (--last.verse == 0) {
        last.chapter -= 1;
        last.verse = chapterVerseCount(last.chapter);
    }
    return {first, last};
}

VerseSpan wholeSpan()
{
    return chaptersSpan(1, kChapterCount);
}

QStringList recitationFiles(const VerseSpan &span, const Reciter *reciter)
{
    QStringList files;
    for (int chapter = span.first.chapter; chapter <= span.last.chapter; ++chapter) {
        const int from = chapter == span.first.chapter ? span.first.verse : 1;
        const int to = chapter == span.last.chapter ? span.last.verse : chapterVerseCount(chapter);
        // A chapter entered after verse 1 gets no opening file.
        if (reciter && from == 1 && opensWithOwnEntry(chapter))
            files << (reciter->verseZeroFile.isEmpty() ? audioFileName(chapter, 0) : reciter->verseZeroFile);
        for (int verse = from; verse <= to; ++verse)
            files << audioFileName(chapter, verse);
    }
    // Keeps the first occurrence of each name, so a shared opening file stays where it is first
    // needed.
    files.removeDuplicates();
    return files;
}

} // namespace lumara
