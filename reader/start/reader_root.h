#pragma once

#include "reader/screen/reader_environment.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <QWidget>
#include <cstdint>

namespace lumara {

class QuranApp;

// The one Setting record and the one shared reader state of the reader. ReaderRoot derives
// from it before QWidget, so both are made before the screen and outlive it: the screen is a
// child widget and goes with ~QWidget.
struct ReaderData {
    Setting setting;
    ReaderState readerState;
};

// The reader once the saved page is known: a right-to-left scope holding the reader screen,
// with the one Setting record (the saved page and view fit, reading "hafs", night mode off) and
// the one shared reader state.
class ReaderRoot : private ReaderData, public QWidget {
public:
    ReaderRoot(std::int64_t page, ViewFit fit, const ReaderEnvironment &environment, QWidget *parent = nullptr);

    Setting &setting() { return ReaderData::setting; }
    ReaderState &readerState() { return ReaderData::readerState; }
    QuranApp &app() const { return *_app; }

private:
    QuranApp *_app;
};

} // namespace lumara
