#pragma once

#include "reader/pages/page_image_key.h"

#include <QImage>
#include <QSize>

namespace lumara {

// The pixel buffers of tiles, kept for the next tiles once freed: a zoom step or a turn frees
// the tiles it no longer shows and draws as many new ones. A buffer the system maps afresh is
// faulted in page by page as it is first drawn into, which costs more than drawing the tile
// (about 150 faults a tile); a kept one is ready. At most kKept free buffers are kept, 64 MiB
// (the rest go back to the system), so memory still follows the tiles shown.
//
// Safe to use from several threads.
namespace TileBuffers {

inline constexpr int kKept = 64 * 1024 * 1024 / (PageImageKey::kTilePixels * PageImageKey::kTilePixels * 4);

// An image of size (a tile's at most) on a kept buffer, or a new one (see ImageBuffers);
// premultiplied ARGB, every pixel transparent. Its buffer is kept again once the image and
// every copy are gone.
QImage image(QSize size);

} // namespace TileBuffers
} // namespace lumara
