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
    speedometer,
};

// The glyph in one colour, drawn as a vector shape at whatever size and device pixel ratio it
// is painted (the bars paint it at 24 logical pixels): sharp at every scale and the same glyph
// at each. Disabled, it is drawn faded.
QIcon glyphIcon(Glyph glyph, const QColor &color);

} // namespace lumara
