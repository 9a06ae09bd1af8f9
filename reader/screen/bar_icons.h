#pragma once

#include <QColor>
#include <QIcon>

namespace lumara {

// The glyphs of the two bars.
enum class Glyph {
    repeat,
    skipNext,
    skipPrevious,
    play,
    pause,
    stop,
    speakingHead,
    crescentMoon,
    openBook,
    numberEntry,
    list,
    layers,
    fitWidth,
    fitPage,
};

// The glyph in one colour at the bars' icon size (24 logical pixels, also sharp at twice
// that): the icon theme's icon where the theme has one for it, otherwise a drawn glyph, so
// that no button is ever blank.
QIcon glyphIcon(Glyph glyph, const QColor &color);

// The theme icon name tried for a glyph; empty for glyphs the usual themes lack.
QString glyphThemeName(Glyph glyph);

// The drawn form of a glyph, filling `size` x `size` pixels in `color`.
QPixmap drawnGlyph(Glyph glyph, int size, const QColor &color);

// Chooses an icon theme with media-player icons when the platform set none that has them.
void useIconThemeWithMediaIcons();

} // namespace lumara
