#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

namespace lumara {

class WordMasks;

// The layer over one page image, under the recitation's highlight, that covers the page's
// hidden words (see WordMasks). Each word's box is scaled to the image's width and widened to
// whole device pixels, so that no edge of a letter's ink shows beside it at any zoom.
class WordMaskLayer : public QWidget {
    Q_OBJECT

public:
    WordMaskLayer(const WordMasks &masks, QWidget *parent = nullptr);

    void setPageIndex(int pageIndex);
    // The areas covered now, in this layer's coordinates.
    QList<QRectF> coveredAreas() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const WordMasks &_masks;
    int _pageIndex = -1;
};

} // namespace lumara
