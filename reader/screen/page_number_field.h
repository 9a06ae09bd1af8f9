#pragma once

#include <QLineEdit>

namespace lumara {

// The text field of the go-to-page dialog: every edit goes through
// NumericalRangeFormatter(1, 604). Centred text, no cursor drawn, a numeric input-method hint
// and the hint text "الصفحة".
class PageNumberField : public QLineEdit {
    Q_OBJECT
public:
    explicit PageNumberField(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace lumara
