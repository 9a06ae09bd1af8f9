#pragma once

#include "reader/state/setting.h"

#include <QLatin1StringView>
#include <QString>

namespace lumara {

// The view fit's two values as the preferences hold them.
inline QString viewFitName(ViewFit fit)
{
    return fit == ViewFit::page ? QStringLiteral("page") : QStringLiteral("width");
}

// "page" is whole pages; anything else fits the width.
inline ViewFit viewFitNamed(const QString &name)
{
    return name.trimmed() == QLatin1String("page") ? ViewFit::page : ViewFit::width;
}

} // namespace lumara
