/*
 * Holds the function that gives each page's hidden boxes and their colour, and emits changed when
 * these are set or removed.
 */
#include "reader/pages/word_masks.h"

namespace lumara {

WordMasks::WordMasks(QObject *parent) : QObject(parent)
{
}

void WordMasks::cover(HiddenBoxes hidden, const QColor &colour)
{
    // Two std::function values cannot be compared, so this emits changed even when nothing
    // differs.
    _hidden = std::move(hidden);
    _colour = colour;
    emit changed();
}

void WordMasks::setColour(const QColor &colour)
{
    if (colour == _colour)
        return;
    _colour = colour;
    emit changed();
}

void WordMasks::uncover()
{
    if (!_hidden)
        return;
    _hidden = nullptr;
    emit changed();
}

void WordMasks::refresh()
{
    emit changed();
}

QList<QRect> WordMasks::hiddenBoxes(int pageIndex) const
{
    return _hidden ? _hidden(pageIndex) : QList<QRect>();
}

} // namespace lumara
