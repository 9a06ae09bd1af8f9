#pragma once

#include "reader/start/process_clock.h"

#include <QObject>
#include <QSet>

namespace lumara {

class QuranPageView;

// Tells when the page shown at start (both pages of a spread) is first painted with what it is
// to show (its rendered image, or the message that its file cannot be drawn; not a blank or a
// stand-in): emits firstPagePainted once, and with print prints one line to stdout, "lumara:
// first page painted after N ms; pages shown: P; cpu: U ms on the ui thread, C ms in all", N
// counted from the process's start on `processClock`, P 2 for a spread, else 1, U and C the
// processor time the UI thread and the whole process have used since the start (to a tenth of
// a millisecond; less disturbed by other work on the machine than N). With printAndQuit the
// window is then closed, which ends the program as a person closing it does (used to measure
// the start-up and the quit).
class FirstPaintReporter : public QObject {
    Q_OBJECT
public:
    enum class Output { none, print, printAndQuit };

    FirstPaintReporter(QuranPageView &pager, ProcessClock processClock, Output output, QObject *parent = nullptr);
    ~FirstPaintReporter() override;

signals:
    void firstPagePainted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void report();

    QuranPageView &_pager;
    ProcessClock _processClock;
    Output _output;
    bool _reported = false;
    QSet<int> _painted;
};

} // namespace lumara
