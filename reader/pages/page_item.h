#pragma once

#include "reader/pages/page_image_key.h"

#include <QList>
#include <QWidget>

namespace lumara {

class HighlightOverlay;
class PageImageRenderer;
struct PageImage;
class ReaderState;
struct Setting;
class WordMaskLayer;
class WordMasks;

// One page of the pager: the page image drawn at the item's width with the picture's own
// aspect ratio, and the highlight layer covering exactly the image. An image taller than the
// item scrolls vertically inside it; a shorter one is centred vertically.
//
// The item draws what the renderer has: the image made for its key; until that is ready, the
// same picture at another width, scaled; when the file cannot be drawn, a message naming it.
// A page whose whole image would be larger than kLargestWholeImage pixels (zoomed, or on a
// very large window) is drawn in tiles instead, only those over the part of the page in the
// pager's view; under a tile not ready yet lies the page image of the fitted size, scaled.
class PageItem : public QWidget {
    Q_OBJECT

public:
    // About two full-HD screens of pixels.
    static constexpr qint64 kLargestWholeImage = 2 * 1920 * 1080;
    // Tiles are prepared this many device pixels beyond each side of the part in view.
    static constexpr int kTileMargin = 256;

    PageItem(const Setting &setting, ReaderState &state, PageImageRenderer &renderer, QWidget *parent = nullptr);

    // Shows another page, from its top.
    void showPage(int pageIndex);
    int pageIndex() const { return _pageIndex; }
    // The width pages have at the view's fit, before any zoom (in logical pixels).
    void setFittedWidth(int width) { _fittedWidth = width; }

    // The image this item needs now: its page in the current reading and colours, at its
    // width and the screen's pixel ratio.
    PageImageKey imageKey() const;
    // Whether the page is drawn in tiles of imageKey() rather than as one image.
    bool tiled() const;
    // The whole page image drawn scaled under tiles not ready yet, and to show a neighbour
    // when zoomed: the page at the fitted width, at most kLargestWholeImage pixels.
    PageImageKey fittedKey() const;
    // The tiles over the part of the page in the pager's view, widened by margin device
    // pixels on each side; none unless tiled.
    QList<PageImageKey> tilesInView(int margin = 0) const;
    // The reading or night mode may have changed: lay out again and rebuild the highlight.
    void refresh();

    // Where the image lies, in this item's coordinates.
    QRect imageRect() const;
    // Scrolls an image taller than the item by dy logical pixels (positive: further down).
    void scrollVertically(double dy);
    // How far an image taller than the item is scrolled down, and how far it can be.
    double scrollY() const { return _scrollY; }
    double scrollLimit() const;
    HighlightOverlay *overlay() const { return _overlay; }
    // Covers the hidden words of this item's page, under the highlight (see WordMasks).
    void setWordMasks(const WordMasks &masks);
    // The layer covering hidden words, or nullptr when none was given.
    WordMaskLayer *maskLayer() const { return _masks; }
    // Whether what this item is to show in the view for the current key is ready: the page
    // image made for it, or every tile in view, or the message that it cannot be drawn (not a
    // stand-in, not nothing).
    bool imageReady() const;
    // Whether the item has anything to show for its page: its image, or another to stand in.
    bool hasPicture() const;

signals:
    // The page's image could not be drawn and the item shows so instead.
    void failureShown(const QString &file, const QString &error, bool fileMissing);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void imageRendered(const PageImageKey &key);
    void updateAspectRatio();
    void layoutImage();
    int imageHeight() const;
    double knownAspectRatio() const;
    // The part of the item inside the pager's view.
    QRect partInView() const;
    // The pixels of the page image a tile holds, and where they lie in this item's coordinates.
    QRect tileArea(const PageImageKey &tile) const;
    QRectF tileRect(const PageImageKey &tile) const;
    void paintTiles(QPainter &painter, const QRegion &exposed);
    void paintFailure(QPainter &painter, const PageImage &image);

    const Setting &_setting;
    PageImageRenderer &_renderer;
    HighlightOverlay *_overlay;
    WordMaskLayer *_masks = nullptr;
    int _pageIndex = -1;
    int _fittedWidth = 0;
    double _aspectRatio = 0.0;
    double _scrollY = 0.0;
};

} // namespace lumara
