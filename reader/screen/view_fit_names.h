#pragma once

#include "reader/state/setting.h"

#include <QLatin1StringView>
#include <QString>

namespace lumara {

// The preferences key of the view fit and its two values.
inline QString viewFitKey()
{
    return QStringLiteral("view/fit");
}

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
