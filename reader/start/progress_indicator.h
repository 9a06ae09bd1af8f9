#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace lumara {

// An indeterminate circular progress indicator: a turning arc in the centre of the widget.
class ProgressIndicator : public QWidget {
    Q_OBJECT
public:
    explicit ProgressIndicator(QWidget *parent = nullptr);

    static constexpr int kDiameter = 36;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation _turn;
};

} // namespace lumara
