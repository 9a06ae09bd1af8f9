/*
 * Reads a font's units per em through a short-lived HarfBuzz face.
 */
#include "tools/typeset/font_em.h"

#include "tools/typeset/typeset_error.h"

#include <hb.h>

namespace lumara::typeset {

int fontUnitsPerEm(const QByteArray &fontData)
{
    hb_blob_t *blob =
        hb_blob_create(fontData.constData(), unsigned(fontData.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t *face = hb_face_create(blob, 0);
    const unsigned em = hb_face_get_upem(face);
    const unsigned glyphs = hb_face_get_glyph_count(face);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    // HarfBuzz answers broken data with an empty face, not null, so a glyph count of zero tells it
    // apart.
    if (glyphs == 0)
        throw TypesetError(QStringLiteral("the font data holds no font"));
    return int(em);
}

} // namespace lumara::typeset
