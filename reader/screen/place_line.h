#pragma once

#include "reader/search/division_table.h"

#include <QStringList>
#include <QWidget>

namespace lumara {

// Where a page stands in the book: the chapters on it, its part, its hizb and the division of
// the hizb (quarter or eighth, as its reading's print divides it), and its number.
struct PagePlace {
    QStringList chapters;
    Division division; // all 0 when the reading's table is missing
    DivisionKind kind = DivisionKind::quarter;
    int page = 0;
};

// The place in words, each piece separate: in full ("الجزء ١٥") or brief ("ج ١٥").
QStringList placePieces(const PagePlace &place, bool brief);
// The division of a hizb in words, e.g. "الحزب ٣٠، الربع ٢".
QString divisionText(const Division &division, DivisionKind kind);

// The top bar's line that says where the reader is: the place in full, or brief when the full
// text does not fit, then on two lines, the chapter names shortened or left out first and the
// page number kept; never smaller than kPointSize.
class PlaceLine : public QWidget {
    Q_OBJECT
public:
    static constexpr double kPointSize = 11.5;

    explicit PlaceLine(QWidget *parent = nullptr);

    void showPlace(const PagePlace &place);
    void setColor(const QColor &color);
    // The text shown at the present width, its lines separated by "\n".
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PagePlace _place;
    QColor _color;
};

} // namespace lumara
