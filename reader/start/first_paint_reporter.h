#pragma once

#include "reader/start/process_clock.h"

#include <QObject>
#include <QSet>

namespace lumara {

class QuranPageView;

// Prints one line to stdout when the page shown at start (both pages of a spread) is first
// painted with what it is to show (its rendered image, or the message that its file cannot be
// drawn; not a blank or a stand-in): "lumara: first page painted after N ms; pages shown: P", N
// counted from the process's start on `processClock`, P 2 for a spread, else 1. With `quit` the window is then closed,
// which ends the program as a person closing it does (used to measure the start-up and the quit).
class FirstPaintReporter : public QObject {
    Q_OBJECT
public:
    FirstPaintReporter(QuranPageView &pager, ProcessClock processClock, bool quit, QObject *parent = nullptr);
    ~FirstPaintReporter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void report();

    QuranPageView &_pager;
    ProcessClock _processClock;
    bool _quit;
    bool _reported = false;
    QSet<int> _painted;
};

} // namespace lumara
