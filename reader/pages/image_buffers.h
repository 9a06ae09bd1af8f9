#pragma once

#include <QImage>
#include <QSize>
#include <QtGlobal>

namespace lumara {

// The pixel memory of page images and tiles, mapped from the system for each buffer rather
// than taken from the heaps, and given back whole when the buffer goes: memory follows the
// images shown, and the heaps stay free for what the rest of the program asks of them (a
// window's backing store, made anew at each change of size, reuses the memory of the last one
// from there instead of faulting in a new one).
//
// Memory fresh from the system is faulted in a page at a time as it is first written, which on
// some machines costs more than drawing into it (40 ms for a 10 MB page image where its
// drawing takes 12). Buffers of a huge page or more are mapped in huge pages where the system
// offers them (transparent huge pages, on request), which brings that down to a few faults.
//
// Safe to use from several threads.
namespace ImageBuffers {

// A premultiplied ARGB image of size on a buffer of its own, every pixel transparent. Its
// buffer is given back once the image and every copy of it are gone.
QImage image(QSize size);

// A buffer of bytes mapped from the system (in huge pages when that large), zeroed; nullptr
// when the system has no memory to map. Given back with release(buffer, bytes).
void *map(qsizetype bytes);
void release(void *buffer, qsizetype bytes);

} // namespace ImageBuffers
} // namespace lumara
