#pragma once

#include "reader/screen/services.h"

#include <QLineEdit>

namespace lumara {

// The text field of the go-to-page dialog: every edit is filtered first to decimal digits,
// then through NumericalRangeFormatter(1, 604). Centred text, no cursor drawn, a numeric
// input-method hint and the hint text "الصفحة".
class PageNumberField : public QLineEdit {
    Q_OBJECT
public:
    explicit PageNumberField(QWidget *parent = nullptr);

    // Sets the text without filtering (the kept text of an earlier opening).
    void setValue(const QString &text);

    // Removes every character that is not 0-9, keeping the cursor after the same digits.
    static TextEditingValue digitsOnly(const TextEditingValue &value);

signals:
    // The text after an edit went through the filters (also when an edit was refused).
    void valueEdited(const QString &text);

private:
    void filterEdit(const QString &text);

    NumericalRangeFormatter _formatter {1, 604};
    TextEditingValue _accepted;
};

} // namespace lumara
