/*
 * Derives asset paths, tile keys, tile areas and hashes from the fields that identify a page
 * image.
 */
#include "reader/pages/page_image_key.h"

namespace lumara {

QString PageImageKey::assetPath() const
{
    // Files count from 1: index 4 of "hafs" gives "hafs/5.svg".
    return QStringLiteral("%1/%2.svg").arg(reading).arg(pageIndex + 1);
}

bool PageImageKey::samePicture(const PageImageKey &other) const
{
    return pageIndex == other.pageIndex && nightMode == other.nightMode && reading == other.reading;
}

PageImageKey PageImageKey::tile(int column, int row) const
{
    PageImageKey key = *this;
    key.tileColumn = column;
    key.tileRow = row;
    return key;
}

QRect PageImageKey::tileArea() const
{
    // Column 2, row 1 covers 384 pixels square from (768, 384). Meaningful for tile keys only: -1
    // gives a negative origin.
    return QRect(tileColumn * kTilePixels, tileRow * kTilePixels, kTilePixels, kTilePixels);
}

size_t qHash(const PageImageKey &key, size_t seed)
{
    // Hash only fields that operator== compares, or equal keys could miss each other in a QHash.
    return qHashMulti(seed, key.reading, key.pageIndex, key.pixelWidth, key.devicePixelRatio, key.nightMode,
                      key.tileColumn, key.tileRow);
}

} // namespace lumara
