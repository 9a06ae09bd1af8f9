#pragma once

#include <QWidget>

class QFrame;
class QPushButton;

namespace lumara {

class PageNumberField;

// The go-to-page dialog, drawn inside the screen: a modal barrier over the whole screen with a
// card in its centre holding the page-number field and the button "اذهب". It has no title
// and no logic of its own: the screen keeps the text and decides what submitting means.
class GoToPageDialog : public QWidget {
    Q_OBJECT
public:
    // Covers `screen` and takes the keyboard focus into the field, which starts with `text`.
    GoToPageDialog(const QString &text, QWidget *screen);

    PageNumberField *field() const { return _field; }
    QPushButton *goButton() const { return _goButton; }
    QFrame *card() const { return _card; }

signals:
    void textEdited(const QString &text); // the field's text after every filtered edit
    void submitted();                     // Enter in the field or the button
    void dismissed();                     // a click outside the card or Escape

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QFrame *_card;
    PageNumberField *_field;
    QPushButton *_goButton;
};

} // namespace lumara
