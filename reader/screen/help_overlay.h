#pragma once

#include <QWidget>

class QFrame;

namespace lumara {

// The list of shortcuts over the page: a dimmed layer over the whole screen with a panel in
// its centre, right to left, one line per shortcut of keyboardShortcuts(). A click anywhere
// closes it; the screen closes it on Escape and on the help keys. It takes no keyboard focus,
// so the screen's shortcuts keep working while it is shown. The panel is never wider than the
// screen (the descriptions wrap in a narrow one); a panel taller than the screen scrolls.
class HelpOverlay : public QWidget {
    Q_OBJECT
public:
    explicit HelpOverlay(QWidget *screen);

    QFrame *panel() const { return _panel; }
    // The texts of the panel's lines, right column first: description, then keys.
    QList<QPair<QString, QString>> lines() const;

signals:
    void dismissed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QFrame *_panel;
    QList<QPair<QString, QString>> _lines;
};

} // namespace lumara
