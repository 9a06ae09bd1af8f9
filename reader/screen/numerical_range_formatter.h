#pragma once

#include <QValidator>

namespace lumara {

// Keeps a field of decimal digits within [min, max]: Arabic-Indic (٠-٩) and Persian (۰-۹)
// digits become Latin ones, every other character that is not 0-9 is dropped (the cursor
// stays after the same digits), a number below min becomes min with the
// cursor at its end, and an edit that would exceed max (or overflow a 64-bit integer) is
// refused, so the field keeps its old text. An empty field is acceptable.
class NumericalRangeFormatter : public QValidator {
    Q_OBJECT
public:
    NumericalRangeFormatter(int min, int max, QObject *parent = nullptr);

    State validate(QString &input, int &cursor) const override;

    int min() const { return _min; }
    int max() const { return _max; }

private:
    int _min;
    int _max;
};

} // namespace lumara
