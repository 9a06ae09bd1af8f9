#include "reader/screen/page_number_field.h"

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
    connect(this, &QLineEdit::textEdited, this, &PageNumberField::filterEdit);
    connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int position) {
        if (text() == _accepted.text)
            _accepted.cursor = position;
    });
}

void PageNumberField::setValue(const QString &text)
{
    setText(text);
    _accepted = {text, cursorPosition()};
}

TextEditingValue PageNumberField::digitsOnly(const TextEditingValue &value)
{
    TextEditingValue digits;
    digits.cursor = value.cursor < 0 ? -1 : 0;
    for (qsizetype i = 0; i < value.text.size(); ++i) {
        const QChar c = value.text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        digits.text.append(c);
        if (value.cursor > i)
            ++digits.cursor;
    }
    return digits;
}

void PageNumberField::filterEdit(const QString &text)
{
    const TextEditingValue edited = digitsOnly({text, cursorPosition()});
    const TextEditingValue result = _formatter.formatEditUpdate(_accepted, edited);
    if (result.text != this->text())
        setText(result.text);
    setCursorPosition(result.cursor < 0 ? int(result.text.size()) : result.cursor);
    _accepted = {result.text, cursorPosition()};
    emit valueEdited(result.text);
}

} // namespace lumara
