#pragma once

#include <QImage>
#include <QRect>
#include <QString>

namespace lumara {

class PageFrame;
struct PageImageKey;

// A rendered page or tile of a page: the image, or the reason why there is none.
struct PageImage {
    QImage image;             // premultiplied ARGB, carrying the device pixel ratio it was made for
    QRect area;               // the pixels of the whole page image that image holds
    QString error;            // empty when the image was rendered
    QString file;             // the SVG file the image was rendered from
    bool fileMissing = false; // failed because the file is not there (else unreadable or not SVG)
    // Height over width of the SVG picture itself, which the image's whole pixels only
    // approach; 0 when unknown.
    double pictureAspectRatio = 0.0;

    bool failed() const { return !error.isEmpty(); }
    // Height over width of the picture; 0 when there is none.
    double aspectRatio() const;
};

// Reads the SVG file and draws it at the key's width, keeping the picture's aspect ratio, into a
// premultiplied image (the whole image or the tile the key names; see PageImageSource, which
// keeps the parsed file for further draws). Safe to call off the UI thread.
PageImage renderPageImage(const QString &file, const PageImageKey &key, PageFrame *frame = nullptr);

// The same page in the other colours: night from day and day from night, by the same rule.
PageImage withColoursInverted(const PageImage &page);

// Turns each colour channel c of a premultiplied image into 255 - c (c taken as a straight
// colour), alpha kept, in place.
void invertPremultipliedColours(QImage &image);

} // namespace lumara
