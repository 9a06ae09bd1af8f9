#pragma once

#include <QImage>
#include <QString>

namespace lumara {

struct PageImageKey;

// A rendered page: the image, or the reason why there is none.
struct PageImage {
    QImage image;             // premultiplied ARGB, carrying the device pixel ratio it was made for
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

// Draws the SVG file at the key's width, keeping the picture's aspect ratio, into a
// premultiplied image. Night mode turns every colour channel c into 255 - c and keeps alpha
// (c taken as a straight, not premultiplied, colour), so transparent areas stay transparent.
// Safe to call off the UI thread.
PageImage renderPageImage(const QString &file, const PageImageKey &key);

// The same page in the other colours: night from day and day from night, by the same rule.
PageImage withColoursInverted(const PageImage &page);

// Turns each colour channel c of a premultiplied image into 255 - c (c taken as a straight
// colour), alpha kept, in place.
void invertPremultipliedColours(QImage &image);

} // namespace lumara
