#pragma once

#include "reader/start/process_clock.h"

class QMainWindow;

namespace lumara {

class StartView;

// The reader's entry, run once the main window exists and before it is shown: brings up the
// desktop services, gives the window the size and position it had last time (kept from now
// on), then shows the start view as the window's content (progress while the saved page is read, then
// the reader). With LUMARA_REPORT_FIRST_PAINT set, the time from the process's start to the
// first painted page is printed; with the value "quit" the program then quits.
StartView *startReader(QMainWindow &window, ProcessClock processClock);

// The form of the log on stderr: the reader's categories (lumara.platform, lumara.pages,
// lumara.screen, lumara.start) as "lumara: <message>", one line each. QT_MESSAGE_PATTERN overrides it.
void installLogFormat();

} // namespace lumara
