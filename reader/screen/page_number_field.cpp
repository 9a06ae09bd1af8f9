#include "reader/screen/page_number_field.h"

#include "reader/screen/numerical_range_formatter.h"
#include "reader/state/mushaf_tables.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionFrame>

namespace lumara {

namespace {

// The field shows its number without a text cursor.
class NoCursorStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

PageNumberField::PageNumberField(QWidget *parent) : QLineEdit(parent)
{
    auto *style = new NoCursorStyle;
    style->setParent(this);
    setStyle(style);
    setAlignment(Qt::AlignCenter);
    setPlaceholderText(tr("الصفحة"));
    setInputMethodHints(Qt::ImhDigitsOnly);
    setValidator(new NumericalRangeFormatter(1, kPageCount, this));
}

void PageNumberField::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    // QLineEdit hides the hint of a centred field while it has the focus, and this field has
    // it whenever the dialog is open: the hint is drawn here then.
    if (!text().isEmpty() || !hasFocus() || placeholderText().isEmpty())
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(contents, Qt::AlignCenter, placeholderText());
}

} // namespace lumara
