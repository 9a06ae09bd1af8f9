#pragma once

#include <QHashFunctions>
#include <QRect>
#include <QString>
#include <cstdint>

namespace lumara {

// What a page image is rendered for: the page of a reading, drawn at a width (in device
// pixels, at a device pixel ratio), by day or through the night colours; the whole image, or
// one square tile of it. Two requests with equal keys produce the same image, so images are
// cached by key.
struct PageImageKey {
    // The side of a tile in device pixels; tiles are counted from the image's top-left corner.
    // Tiles of 384 pixels cover a view with less beyond its edges than tiles of 512 (about 1.4
    // times its area on average, against 1.6), which saves more drawing than their number
    // costs: a zoom step of a large spread at zoom 3 takes 11 % fewer instructions than with
    // 512, and 14 % fewer than with 256 (measured at three window sizes).
    static constexpr int kTilePixels = 384;

    QString reading;
    int pageIndex = 0;
    int pixelWidth = 0;
    double devicePixelRatio = 1.0;
    bool nightMode = false;
    // The tile's column and row; -1 for the whole image.
    int tileColumn = -1;
    int tileRow = -1;

    // The asset of the page image: "<reading>/<page number>.svg".
    QString assetPath() const;
    // The same page, reading and colours, whatever the width and tile.
    bool samePicture(const PageImageKey &other) const;

    bool isTile() const { return tileColumn >= 0; }
    // The tile of this page image at column and row, and the whole image this tile is part of.
    PageImageKey tile(int column, int row) const;
    PageImageKey wholeImage() const { return tile(-1, -1); }
    // The pixels of the page image a tile covers (the last column and row may be cut short by
    // the image's edges).
    QRect tileArea() const;

    friend bool operator==(const PageImageKey &, const PageImageKey &) = default;
};

size_t qHash(const PageImageKey &key, size_t seed = 0);

} // namespace lumara
