/*
 * Draws one mushaf page from images that a shared renderer makes in advance, and keeps the
 * highlight and word-mask layers lying exactly over the picture. A key built from the current
 * settings, width and pixel ratio names the wanted image, and painting looks that key up in the
 * renderer. When an image arrives, the aspect ratio is taken from it first, then the layers are
 * placed, then the item repaints, as geometry and scroll limits follow from the ratio. Pages too
 * large for one image go through the same steps tile by tile, over a smaller whole image.
 */
#include "reader/pages/page_item.h"

#include "reader/pages/highlight_overlay.h"
#include "reader/pages/page_image_renderer.h"
#include "reader/pages/word_mask_layer.h"
#include "reader/state/setting.h"

#include <QPaintEvent>
#include <QPainter>
#include <QtMath>
#include <cmath>

namespace lumara {

namespace {

// Height over width assumed for a page until its picture is known.
constexpr double kAssumedAspectRatio = 1.62;

} // namespace

PageItem::PageItem(const Setting &setting, ReaderState &state, PageImageRenderer &renderer, QWidget *parent)
    : QWidget(parent), _setting(setting), _renderer(renderer), _overlay(new HighlightOverlay(setting, state, this))
{
    // Presses pass through to the pager, whose own mouse handlers follow them across page borders.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&_renderer, &PageImageRenderer::rendered, this, &PageItem::imageRendered);
}

// The scroll offset returns to zero before refresh() because the layers are placed by it. Asking
// for the page already shown changes nothing, not even the scroll position.
void PageItem::showPage(int pageIndex)
{
    if (pageIndex == _pageIndex)
        return;
    _pageIndex = pageIndex;
    _scrollY = 0.0;
    _overlay->setPageIndex(pageIndex);
    if (_masks)
        _masks->setPageIndex(pageIndex);
    refresh();
}

// Built afresh at each call, so a change of reading, night mode, width or screen makes a different
// key and images made for the old one no longer match. The width is rounded up to whole device
// pixels: 333 logical pixels at ratio 1.5 give 500.
PageImageKey PageItem::imageKey() const
{
    const double ratio = devicePixelRatioF();
    return PageImageKey {_setting.reading, _pageIndex, qCeil(width() * ratio), ratio, _setting.nightMode};
}

// Always above zero, so fittedKey() can divide by it, whereas _aspectRatio stays 0 until some
// picture is known.
double PageItem::knownAspectRatio() const
{
    return _aspectRatio > 0.0 ? _aspectRatio : kAssumedAspectRatio;
}

// The limit counts pixels, not width: at a ratio of 1.62 a page turns to tiles at about 1600
// device pixels across. A taller picture does so sooner.
bool PageItem::tiled() const
{
    const qint64 width = imageKey().pixelWidth;
    return double(width) * double(width) * knownAspectRatio() > double(kLargestWholeImage);
}

PageImageKey PageItem::fittedKey() const
{
    PageImageKey key = imageKey();
    // The widest image whose width times height stays within the limit. A page 3600 pixels wide
    // with a fitted width of 900 at pixel ratio 2 gives the least of 3600, 1800 and about 1600, so
    // about 1600. A fitted width of 0 means none was set and adds no bound.
    const int largest = int(std::floor(std::sqrt(double(kLargestWholeImage) / knownAspectRatio())));
    const int fitted = _fittedWidth > 0 ? qCeil(_fittedWidth * key.devicePixelRatio) : key.pixelWidth;
    key.pixelWidth = std::min({key.pixelWidth, fitted, largest});
    return key;
}

QRect PageItem::partInView() const
{
    if (!parentWidget())
        return rect();
    // The parent's area is moved into this item's coordinates. An item lying 300 pixels past the
    // parent's left edge has its view start at x = 300, and one wholly outside gives an empty
    // rectangle.
    return rect() & QRect(mapFromParent(QPoint(0, 0)), parentWidget()->size());
}

QList<PageImageKey> PageItem::tilesInView(int margin) const
{
    QList<PageImageKey> tiles;
    const QRect part = partInView();
    if (!tiled() || part.isEmpty())
        return tiles;
    const PageImageKey key = imageKey();
    const double ratio = key.devicePixelRatio;
    const QPoint origin = imageRect().topLeft();
    const int pageHeight = qMax(1, qRound(key.pixelWidth * knownAspectRatio()));
    // Rounded up, so a partly filled last column or row still counts as a tile.
    const int columns = (key.pixelWidth + PageImageKey::kTilePixels - 1) / PageImageKey::kTilePixels;
    const int rows = (pageHeight + PageImageKey::kTilePixels - 1) / PageImageKey::kTilePixels;
    // The part in view in the page image's device pixels, widened by the margin.
    const double left = (part.left() - origin.x()) * ratio - margin;
    const double top = (part.top() - origin.y()) * ratio - margin;
    const double right = (part.left() + part.width() - origin.x()) * ratio + margin;
    const double bottom = (part.top() + part.height() - origin.y()) * ratio + margin;
    const int firstColumn = std::max(0, int(std::floor(left / PageImageKey::kTilePixels)));
    const int firstRow = std::max(0, int(std::floor(top / PageImageKey::kTilePixels)));
    // The far edge is exclusive: a view ending exactly two tiles across gives ceil(2) - 1 = 1, the
    // second column, and asks for no third. Clamping to the grid drops what a margin adds beyond
    // the page.
    const int lastColumn = std::min(columns - 1, int(std::ceil(right / PageImageKey::kTilePixels)) - 1);
    const int lastRow = std::min(rows - 1, int(std::ceil(bottom / PageImageKey::kTilePixels)) - 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column)
            tiles.append(key.tile(column, row));
    }
    return tiles;
}

QRect PageItem::tileArea(const PageImageKey &tile) const
{
    // Tiles on the right and bottom edges are cut to the page, in the same way as
    // PageImageSource::render() cuts the image it draws, so the place and the picture agree in
    // size.
    return tile.tileArea() & QRect(0, 0, tile.pixelWidth, qMax(1, qRound(tile.pixelWidth * knownAspectRatio())));
}

QRectF PageItem::tileRect(const PageImageKey &tile) const
{
    const QRectF area = tileArea(tile);
    const double ratio = tile.devicePixelRatio;
    // Device pixels become logical ones before the image's offset is added, as imageRect() is
    // already logical and includes the scrolling.
    return QRectF(area.topLeft() / ratio, area.size() / ratio).translated(imageRect().topLeft());
}

// Only the first call counts; later masks are ignored. The layer is shown explicitly because a
// child widget created after its parent is visible stays hidden until then.
void PageItem::setWordMasks(const WordMasks &masks)
{
    if (_masks)
        return;
    _masks = new WordMaskLayer(masks, this);
    _masks->setPageIndex(_pageIndex);
    _masks->setGeometry(imageRect());
    _masks->stackUnder(_overlay);
    _masks->show();
}

void PageItem::refresh()
{
    _overlay->setVisible(_setting.isHafs());
    _overlay->update();
    // Must come before layoutImage(), which works out the image's height from the ratio.
    updateAspectRatio();
    layoutImage();
    update();
}

void PageItem::updateAspectRatio()
{
    const PageImageKey key = imageKey();
    std::optional<PageImage> image = _renderer.cached(tiled() ? fittedKey() : key);
    if (!image || image->failed())
        image = _renderer.standIn(key);
    if (image && !image->failed())
        _aspectRatio = image->aspectRatio();
    else if (_aspectRatio == 0.0)
        _aspectRatio = _renderer.lastAspectRatio();
}

int PageItem::imageHeight() const
{
    // Until the first picture of the reader is known, the image fills the item.
    return _aspectRatio > 0.0 ? qRound(width() * _aspectRatio) : height();
}

QRect PageItem::imageRect() const
{
    const int imageHeight = this->imageHeight();
    // In an item 900 high, an image of 700 starts at 100, centred; one of 1200 scrolled by 150
    // starts at -150.
    const int top = imageHeight <= height() ? (height() - imageHeight) / 2 : -qRound(_scrollY);
    return QRect(0, top, width(), imageHeight);
}

double PageItem::scrollLimit() const
{
    return qMax(0, imageHeight() - height());
}

void PageItem::scrollVertically(double dy)
{
    // An offset left unchanged by the clamp means the edge is reached; QuranPageView compares
    // scrollY() before and after to count such scrolls towards a page turn.
    const double scrollY = qBound(0.0, _scrollY + dy, scrollLimit());
    if (scrollY == _scrollY)
        return;
    _scrollY = scrollY;
    layoutImage();
    update();
}

void PageItem::layoutImage()
{
    // Clamped again because a new size or ratio may have lowered the limit since the last scroll.
    _scrollY = qBound(0.0, _scrollY, scrollLimit());
    _overlay->setGeometry(imageRect());
    if (_masks)
        _masks->setGeometry(imageRect());
}

bool PageItem::imageReady() const
{
    if (!tiled())
        return _renderer.cached(imageKey()).has_value();
    // A failed fitted image counts as ready, since paintTiles() then shows the message and draws
    // no tiles. Waiting for tiles here would keep the pager waiting for something it does not
    // show.
    if (const std::optional<PageImage> fitted = _renderer.cached(fittedKey()); fitted && fitted->failed())
        return true;
    for (const PageImageKey &tile : tilesInView()) {
        if (!_renderer.cached(tile))
            return false;
    }
    return true;
}

bool PageItem::hasPicture() const
{
    return _renderer.cached(tiled() ? fittedKey() : imageKey()) || _renderer.standIn(imageKey());
}

void PageItem::imageRendered(const PageImageKey &key)
{
    const PageImageKey shown = imageKey();
    if (key.isTile()) {
        // The renderer is shared, so images for other pages and sizes arrive here too. A tile
        // repaints only its own place, as it brings no new ratio.
        if (key.wholeImage() == shown)
            update(tileRect(key).toAlignedRect());
        return;
    }
    if (key != shown && !(tiled() && key == fittedKey()))
        return;
    updateAspectRatio();
    layoutImage();
    update();
}

void PageItem::resizeEvent(QResizeEvent *)
{
    updateAspectRatio();
    layoutImage();
}

void PageItem::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (tiled()) {
        paintTiles(painter, event->region());
        return;
    }
    const PageImageKey key = imageKey();
    if (const std::optional<PageImage> image = _renderer.cached(key)) {
        if (image->failed()) {
            paintFailure(painter, *image);
            // Emitted at each paint of the message; QuranPageView passes each pair of file and
            // error on once.
            emit failureShown(image->file, image->error, image->fileMissing);
        } else
            painter.drawImage(imageRect().topLeft(), image->image);
        return;
    }
    // Asked for when the item was laid out, unless the window is being resized, when what
    // stands in is shown until the size settles; asked here should the screen's pixel ratio
    // have changed (the window moved to another screen), which no layout follows.
    const std::optional<PageImage> standIn = _renderer.standIn(key);
    if (!standIn || standIn->image.devicePixelRatio() != key.devicePixelRatio)
        _renderer.request(key, PageImageRenderer::Priority::visible);
    // A stand-in shows for a moment, scaled without smoothing: smoothly, the two pages of a
    // 4K spread would take three times as long (12 ms), on threads the renders need.
    if (standIn)
        painter.drawImage(imageRect(), standIn->image);
}

void PageItem::paintTiles(QPainter &painter, const QRegion &exposed)
{
    const PageImageKey key = imageKey();
    // Looked up before the tiles because a failure here replaces the whole page with the message.
    std::optional<PageImage> under = _renderer.cached(fittedKey());
    if (under && under->failed()) {
        paintFailure(painter, *under);
        emit failureShown(under->file, under->error, under->fileMissing);
        return;
    }
    if (!under)
        under = _renderer.standIn(key);
    for (const PageImageKey &tile : tilesInView()) {
        const QRectF place = tileRect(tile);
        if (!exposed.intersects(place.toAlignedRect()))
            continue;
        // A tile that failed is treated like one not ready, and the smaller image shows in its
        // place.
        if (const std::optional<PageImage> image = _renderer.cached(tile); image && !image->failed()) {
            painter.drawImage(place.topLeft(), image->image);
        } else if (under) {
            // The same part of the smaller image, scaled up (without smoothing, as any stand-in).
            const double scale = double(under->image.width()) / double(key.pixelWidth);
            // The source rectangle is in the smaller image's own pixels. With that image 1600 wide
            // and the page 3200, the scale is 0.5, so a tile starting at x = 1000 is taken from x
            // = 500.
            const QRectF area = tileArea(tile);
            painter.drawImage(place, under->image, QRectF(area.topLeft() * scale, area.size() * scale));
        }
    }
}

void PageItem::paintFailure(QPainter &painter, const PageImage &image)
{
    // The file and the technical cause are the screen's to tell, behind its message's details.
    painter.setPen(_setting.nightMode ? Qt::white : Qt::black);
    const QString message = image.fileMissing ? tr("تعذّر عرض هذه الصفحة: ملف صورتها غير موجود.")
                                              : tr("تعذّر عرض هذه الصفحة: ملف صورتها تالف.");
    painter.drawText(rect().adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap, message);
}

} // namespace lumara
