#pragma once

#include "reader/screen/reader_environment.h"
#include "reader/state/reader_state.h"
#include "reader/state/setting.h"

#include <QWidget>
#include <cstdint>

namespace lumara {

class QuranApp;

// The reader once the saved page is known: a right-to-left scope holding the reader screen,
// with the one Setting record (the saved page, reading "hafs", night mode off) and the one
// shared reader state.
class ReaderRoot : public QWidget {
    Q_OBJECT
public:
    ReaderRoot(std::int64_t page, const ReaderEnvironment &environment, QWidget *parent = nullptr);
    ~ReaderRoot() override;

    Setting &setting() { return _setting; }
    ReaderState &readerState() { return _state; }
    QuranApp &app() const { return *_app; }

private:
    Setting _setting;
    ReaderState _state;
    QuranApp *_app;
};

} // namespace lumara
