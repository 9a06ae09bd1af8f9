#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>

class QWidget;

namespace lumara {

// Keeps the main window's size and position between runs, in the preferences under
// "window/geometry" (the window's own saved form, base64): restored when made, saved a moment
// after the window was moved or resized and when it closes. A stored value the window cannot
// use is ignored: the window keeps the size it was given. A restored window is brought onto
// the screens there are now (see placedOnScreens). The reader's own settings are not
// touched; only the page is restored among those.
class WindowGeometryKeeper : public QObject {
    Q_OBJECT
public:
    // How long the window stays still before a move or resize is saved.
    static constexpr int kSaveDelayMilliseconds = 500;
    // A stored size with a side below this is taken for junk.
    static constexpr int kLeastSide = 100;

    // Restores the stored geometry of `window` (before it is shown, so that it opens there) and
    // watches it. A child of the window.
    explicit WindowGeometryKeeper(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> restore();
    QCoro::Task<> save();

    QWidget &_window;
    QTimer _saveTimer;
};

} // namespace lumara
