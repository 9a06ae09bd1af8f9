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

    Setting &setting() { return setting_; }
    ReaderState &readerState() { return state_; }
    QuranApp &app() const { return *app_; }

private:
    Setting setting_;
    ReaderState state_;
    QuranApp *app_;
};

} // namespace lumara
