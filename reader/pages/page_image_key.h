#pragma once

#include <QHashFunctions>
#include <QString>
#include <cstdint>

namespace lumara {

// What a page image is rendered for: the page of a reading, drawn at a width (in device
// pixels, at a device pixel ratio), by day or through the night colours. Two requests with
// equal keys produce the same image, so images are cached by key.
struct PageImageKey {
    QString reading;
    int pageIndex = 0;
    int pixelWidth = 0;
    double devicePixelRatio = 1.0;
    bool nightMode = false;

    // The asset of the page image: "<reading>/<page number>.svg".
    QString assetPath() const;
    // The same page, reading and colours, whatever the width.
    bool samePicture(const PageImageKey &other) const;

    friend bool operator==(const PageImageKey &, const PageImageKey &) = default;
};

size_t qHash(const PageImageKey &key, size_t seed = 0);

} // namespace lumara
