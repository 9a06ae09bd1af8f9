#pragma once

#include <QLabel>
#include <QTimer>

namespace lumara {

// A brief message over the lower part of the page. It does not take the mouse or the
// keyboard, and hides itself after a few seconds; a newer message replaces an older one.
class MessageBanner : public QLabel {
    Q_OBJECT
public:
    explicit MessageBanner(QWidget *parent);

    void showMessage(const QString &text);
    // Places the banner centred near the bottom of the parent, above `bottomInset` pixels.
    void place(int bottomInset);

    static constexpr int kDisplayMilliseconds = 4000;

private:
    QTimer _hideTimer;
    int _bottomInset = 0;
};

} // namespace lumara
