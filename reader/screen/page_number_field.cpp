#include "reader/screen/page_number_field.h"

#include "reader/screen/services.h"
#include "reader/state/mushaf_tables.h"

#include <QProxyStyle>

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
    setPlaceholderText(QStringLiteral("الصفحة"));
    setInputMethodHints(Qt::ImhDigitsOnly);
    setValidator(new NumericalRangeFormatter(1, kPageCount, this));
}

} // namespace lumara
