#pragma once

#include <QObject>

class QSocketNotifier;

namespace lumara {

// SIGTERM (a desktop's logout, `kill`) and SIGINT (Ctrl+C in a terminal) end the reader as
// closing its window does: the window's place and the preferences are saved and downloads
// stop where they are, to go on at the next start. Without this the process would end at once
// and lose what was not written yet. One per process.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    // Emitted on the thread of the event loop, once per signal.
    void received();

private:
    QSocketNotifier *_notifier = nullptr;
};

} // namespace lumara
