#include "reader/pages/page_image_key.h"

namespace lumara {

QString PageImageKey::assetPath() const
{
    return QStringLiteral("%1/%2.svg").arg(reading).arg(pageIndex + 1);
}

bool PageImageKey::samePicture(const PageImageKey &other) const
{
    return pageIndex == other.pageIndex && nightMode == other.nightMode && reading == other.reading;
}

size_t qHash(const PageImageKey &key, size_t seed)
{
    return qHashMulti(seed, key.reading, key.pageIndex, key.pixelWidth, key.devicePixelRatio, key.nightMode);
}

} // namespace lumara
