#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace lumara {

class RecitationDownloads;

// The download panel, floating over the bottom of the screen: each download (reciter and
// what of it) and all of them together, with verses done of all, size, speed and time left,
// and buttons to pause or resume, cancel, and close the panel (downloads go on).
class DownloadPanel : public QFrame {
    Q_OBJECT
public:
    DownloadPanel(RecitationDownloads &downloads, QWidget *screen);

    QLabel *table() const { return _table; }
    QPushButton *pauseButton() const { return _pause; }
    QPushButton *cancelButton() const { return _cancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void place();

    RecitationDownloads &_downloads;
    QLabel *_table;
    QPushButton *_pause;
    QPushButton *_cancel;
    QPushButton *_close;
};

} // namespace lumara
