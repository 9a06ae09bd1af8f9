#pragma once

#include <QWidget>

class QFrame;
class QPushButton;

namespace lumara {

class PageNumberField;

// The go-to-page dialog, drawn inside the screen: a dimmed layer over the whole screen that
// takes every click and key, with a panel in its centre holding the page-number field and the
// button "اذهب". It has no title and no logic of its own: the screen keeps the text and
// decides what submitting means.
class GoToPageDialog : public QWidget {
    Q_OBJECT
public:
    // Covers `screen` and takes the keyboard focus into the field, which starts with `text`.
    GoToPageDialog(const QString &text, QWidget *screen);

    PageNumberField *field() const { return _field; }
    QPushButton *goButton() const { return _goButton; }
    QFrame *panel() const { return _panel; }

signals:
    void textEdited(const QString &text); // the field's text whenever it changes
    void submitted();                     // Enter in the field or the button
    void dismissed();                     // a click outside the panel or Escape

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QFrame *_panel;
    PageNumberField *_field;
    QPushButton *_goButton;
};

} // namespace lumara
