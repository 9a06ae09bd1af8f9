#pragma once

#include <QFrame>
#include <QTimer>

class QLabel;
class QToolButton;

namespace lumara {

// A brief message over the lower part of the page: a sentence for people, and, when there is
// one, its technical cause behind a "التفاصيل" button. It hides itself after a few seconds
// unless its details are open or the pointer rests on it; a newer message replaces an older
// one. It never takes the keyboard (that belongs to the page).
class MessageBanner : public QFrame {
    Q_OBJECT
public:
    explicit MessageBanner(QWidget *parent);

    void showMessage(const QString &sentence, const QString &details = {});
    // Places the banner centred near the bottom of the parent, above `bottomInset` pixels.
    void place(int bottomInset);

    QString text() const;
    QString details() const;
    bool detailsShown() const;
    QToolButton *detailsButton() const { return _detailsButton; }
    QToolButton *closeButton() const { return _closeButton; }

    static constexpr int kDisplayMilliseconds = 8000;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void toggleDetails();

    QLabel *_sentence;
    QToolButton *_detailsButton;
    QToolButton *_closeButton;
    QLabel *_details;
    QTimer _hideTimer;
    int _bottomInset = 0;
};

} // namespace lumara
