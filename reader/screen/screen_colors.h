#pragma once

#include <QColor>

namespace lumara {

// The colours of the reader screen, by day and at night.
struct ScreenColors {
    QColor background; // behind the page
    QColor bar;        // the top bar and the bottom player bar
};

inline ScreenColors screenColors(bool nightMode)
{
    if (nightMode)
        return {QColor::fromRgba(0xFF000000), QColor::fromRgba(0xD9000000)};
    return {QColor::fromRgba(0xFFFFFFF2), QColor::fromRgba(0x66000000)};
}

// Icons of the player bar: white. Glyphs of the top bar: white at 0.9.
inline QColor playerBarIconColor()
{
    return QColor::fromRgba(0xFFFFFFFF);
}
inline QColor topBarGlyphColor()
{
    return QColor::fromRgba(0xE6FFFFFF);
}

} // namespace lumara
