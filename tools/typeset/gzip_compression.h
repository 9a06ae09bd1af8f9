#pragma once

#include <QByteArray>

namespace lumara::typeset {

// The bytes in the gzip format at zlib's best compression, with no file name and no time
// stamp, so that the same input always gives the same output. Both QtSvg and librsvg read
// SVG images stored this way.
QByteArray gzipCompressed(const QByteArray &data);

// The bytes a gzip stream holds; data that does not start like gzip is returned as it is.
// Throws TypesetError when the stream is broken.
QByteArray gzipDecompressed(const QByteArray &data);

} // namespace lumara::typeset
