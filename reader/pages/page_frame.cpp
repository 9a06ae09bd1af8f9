#include "reader/pages/page_frame.h"

#include "reader/pages/page_image.h"
#include "reader/pages/pages_log.h"

#include <QFile>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>

namespace lumara {

namespace {

// Layers kept at once: a few window widths in both colours.
constexpr qsizetype kKeptLayers = 8;
// Ink runs of a row closer than this many pixels are drawn as one.
constexpr int kRunGap = 8;

// `source` over `target`, both premultiplied: each channel t becomes s + t * (255 - sa) / 255,
// two channels at a time.
quint32 over(quint32 source, quint32 target)
{
    const quint32 alpha = source >> 24;
    if (alpha == 255)
        return source;
    if (alpha == 0)
        return target;
    const quint32 keep = 255 - alpha;
    const auto scaled = [keep](quint32 pair) {
        pair *= keep;
        pair += ((pair >> 8) & 0x00ff00ffu) + 0x00800080u;
        return (pair >> 8) & 0x00ff00ffu;
    };
    return source + (scaled(target & 0x00ff00ffu) | (scaled((target >> 8) & 0x00ff00ffu) << 8));
}

} // namespace

PageFrame::PageFrame(QString file) : _file(std::move(file))
{
}

bool PageFrame::framesPage(int pageIndex)
{
    return pageIndex >= 2;
}

void PageFrame::drawOver(QImage &page, bool nightMode)
{
    const std::shared_ptr<const Layer> frame = layer(page.size(), nightMode);
    if (!frame || page.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    uchar *const bits = page.bits();
    const qsizetype stride = page.bytesPerLine();
    const quint32 *source = frame->pixels.data();
    for (const Layer::Run &run : frame->runs) {
        auto *target = reinterpret_cast<quint32 *>(bits + run.y * stride);
        for (int x = run.left; x < run.right; ++x)
            target[x] = over(*source++, target[x]);
    }
}

std::shared_ptr<const PageFrame::Layer> PageFrame::layer(QSize size, bool nightMode)
{
    QMutexLocker lock(&_mutex);
    if (!_read) {
        _read = true;
        QFile file(_file);
        if (file.open(QIODevice::ReadOnly)) {
            _svg = file.readAll();
        } else {
            qCWarning(pagesLog, "the page frame %s cannot be read (%s); pages are drawn without it", qPrintable(_file),
                      qPrintable(file.errorString()));
            _unreadable = true;
        }
    }
    if (_unreadable)
        return nullptr;
    const QString key = QStringLiteral("%1x%2 %3").arg(size.width()).arg(size.height()).arg(nightMode);
    if (const auto found = _layers.constFind(key); found != _layers.constEnd())
        return *found;
    std::shared_ptr<const Layer> drawn = drawLayer(size, nightMode);
    if (!drawn) {
        _unreadable = true;
        return nullptr;
    }
    if (_layers.size() >= kKeptLayers)
        _layers.clear();
    _layers.insert(key, drawn);
    return drawn;
}

std::shared_ptr<const PageFrame::Layer> PageFrame::drawLayer(QSize size, bool nightMode)
{
    // From the bytes, which may be gzip-compressed as the typesetter writes them.
    QSvgRenderer svg(_svg);
    if (!svg.isValid()) {
        qCWarning(pagesLog, "the page frame %s is not a readable SVG image; pages are drawn without it",
                  qPrintable(_file));
        return nullptr;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    if (nightMode)
        invertPremultipliedColours(image);
    auto layer = std::make_shared<Layer>();
    for (int y = 0; y < size.height(); ++y) {
        const auto *pixel = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            if ((pixel[x] >> 24) == 0)
                continue;
            std::vector<Layer::Run> &runs = layer->runs;
            if (!runs.empty() && runs.back().y == y && x - runs.back().right <= kRunGap)
                runs.back().right = x + 1;
            else
                runs.push_back({y, x, x + 1});
        }
    }
    for (const Layer::Run &run : layer->runs) {
        const auto *pixel = reinterpret_cast<const quint32 *>(image.constScanLine(run.y));
        layer->pixels.insert(layer->pixels.end(), pixel + run.left, pixel + run.right);
    }
    return layer;
}

} // namespace lumara
