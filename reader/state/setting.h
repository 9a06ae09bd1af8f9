#pragma once

#include <QObject>
#include <QProperty>
#include <QString>
#include <cstdint>

namespace lumara {

// How a page is fitted into the window: to the window's width (a tall page scrolls), or whole
// (a window wider than tall then shows two facing pages).
enum class ViewFit { width, page };

// The reader's settings and navigation requests: one instance for the life of the reader
// screen, shared by reference and changed in place.
//
// page and viewFit are bindable properties, each with one writer: the page is set by the
// page-change handler of recitation (PageChangeHandler) as the pager reports it, the view fit
// by the screen (QuranApp::setViewFit); the pager follows viewFitChanged. Assigning a different
// value emits the property's changed signal before the assignment returns.
class Setting : public QObject {
    Q_OBJECT

signals:
    void pageChanged();
    void viewFitChanged();

public:
    bool nightMode = false;
    // Id of the reading whose page images are shown ("hafs", "warsh", "qalon", "shubah", "douri").
    QString reading = QStringLiteral("hafs");
    // Current page index, 0..603.
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(Setting, std::int64_t, page, 0, &Setting::pageChanged)
    // A reading change waits to be applied by the next rebuild of the pager.
    bool readingPending = false;
    // Chapter-table row chosen from the chapter menu, waiting for the next page change; -1 none.
    std::int64_t pendingChapterRow = -1;

    // How pages are fitted into the window.
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(Setting, ViewFit, viewFit, ViewFit::width, &Setting::viewFitChanged)

    bool isHafs() const { return reading == QLatin1String("hafs"); }
};

} // namespace lumara
