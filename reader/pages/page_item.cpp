#include "reader/pages/page_item.h"

#include "reader/pages/highlight_overlay.h"
#include "reader/pages/page_image_renderer.h"
#include "reader/state/setting.h"

#include <QPainter>
#include <QtMath>

namespace lumara {

PageItem::PageItem(const Setting &setting, ReaderState &state, PageImageRenderer &renderer, QWidget *parent)
    : QWidget(parent), _setting(setting), _renderer(renderer), _overlay(new HighlightOverlay(setting, state, this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&_renderer, &PageImageRenderer::rendered, this, &PageItem::imageRendered);
}

void PageItem::showPage(int pageIndex)
{
    if (pageIndex == _pageIndex)
        return;
    _pageIndex = pageIndex;
    _scrollY = 0.0;
    _overlay->setPageIndex(pageIndex);
    refresh();
}

PageImageKey PageItem::imageKey() const
{
    const double ratio = devicePixelRatioF();
    return PageImageKey {_setting.qiraat, _pageIndex, qCeil(width() * ratio), ratio, _setting.nightMode};
}

void PageItem::refresh()
{
    _overlay->setVisible(_setting.isHafs());
    _overlay->update();
    updateAspectRatio();
    layoutImage();
    update();
}

void PageItem::updateAspectRatio()
{
    const PageImageKey key = imageKey();
    std::optional<PageImage> image = _renderer.cached(key);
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
    const int top = imageHeight <= height() ? (height() - imageHeight) / 2 : -qRound(_scrollY);
    return QRect(0, top, width(), imageHeight);
}

double PageItem::scrollLimit() const
{
    return qMax(0, imageHeight() - height());
}

void PageItem::scrollVertically(double dy)
{
    const double scrollY = qBound(0.0, _scrollY + dy, scrollLimit());
    if (scrollY == _scrollY)
        return;
    _scrollY = scrollY;
    layoutImage();
    update();
}

void PageItem::layoutImage()
{
    _scrollY = qBound(0.0, _scrollY, scrollLimit());
    _overlay->setGeometry(imageRect());
}

bool PageItem::imageReady() const
{
    return _renderer.cached(imageKey()).has_value();
}

void PageItem::imageRendered(const PageImageKey &key)
{
    if (key != imageKey())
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

void PageItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const PageImageKey key = imageKey();
    if (const std::optional<PageImage> image = _renderer.cached(key)) {
        if (image->failed()) {
            paintFailure(painter, *image);
            emit failureShown(image->file, image->error, image->fileMissing);
        } else
            painter.drawImage(imageRect().topLeft(), image->image);
        return;
    }
    // Asked for when the item was laid out; asked again here should the screen's pixel ratio
    // have changed since (the window moved to another screen).
    _renderer.request(key, PageImageRenderer::Priority::visible);
    if (const std::optional<PageImage> standIn = _renderer.standIn(key)) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(imageRect(), standIn->image);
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
