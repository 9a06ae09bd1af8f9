#pragma once

#include <QHash>
#include <QImage>
#include <QSize>
#include <QMutex>
#include <QString>

#include <memory>
#include <vector>

namespace lumara {

// The ornamented border most pages share, kept in its own page-sized image (frame.svg beside
// the readings' folders) and drawn over each page image as it is rendered: the same on every
// page, it is drawn from its SVG once for each width and colours, not once for every page.
// The two opening pages, whose text block is narrower, carry their own border.
//
// Safe to use from several render threads at once.
class PageFrame {
public:
    explicit PageFrame(QString file);

    // Whether the page draws the common frame rather than a border of its own.
    static bool framesPage(int pageIndex);

    // Draws the frame over `page`, a premultiplied page image, in night colours when asked
    // (each colour channel c turned into 255 - c). A frame that cannot be read leaves the page
    // as it is, said once on stderr.
    void drawOver(QImage &page, bool nightMode);

private:
    // The frame drawn at one size and in one colours, kept as the runs of its rows that hold
    // ink and their pixels one run after another: a few per cent of a page image's memory,
    // and all that is drawn over a page.
    struct Layer {
        struct Run {
            int y, left, right; // pixels [left, right) of row y
        };
        std::vector<Run> runs;
        std::vector<quint32> pixels; // premultiplied ARGB
    };

    std::shared_ptr<const Layer> layer(QSize size, bool nightMode);
    std::shared_ptr<const Layer> drawLayer(QSize size, bool nightMode);

    QString _file;
    QMutex _mutex;
    QByteArray _svg;
    bool _read = false;
    bool _unreadable = false;
    QHash<QString, std::shared_ptr<const Layer>> _layers; // by "width x height night"
};

} // namespace lumara
