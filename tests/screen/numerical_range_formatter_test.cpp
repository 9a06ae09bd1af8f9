/*
 * Runs a table of edits through the page number field's validator and compares the verdict, the
 * rewritten text and the cursor. The validator changes text and cursor in place: it keeps digits
 * alone, turns Arabic-Indic and Persian ones into Latin, and raises zero to the minimum. A number
 * above the maximum is refused outright, so the table has no intermediate state.
 */
#include "reader/screen/numerical_range_formatter.h"

#include <gtest/gtest.h>

namespace lumara {
namespace {

// The text and cursor an edit produced, and what the formatter makes of them.
struct EditCase {
    const char *name;
    QString input;
    int cursor;
    QValidator::State state;
    QString text;    // the text the field takes (unused when the edit is refused)
    // Counts the kept characters that stood before the old cursor: in "1x2y3" with the cursor at
    // 3, "1" and "2" are kept, which gives 2. It cannot pass the end of the new text, so "000"
    // with the cursor at 2 becomes "1" with the cursor at 1.
    int cursorAfter; // the cursor the field takes (unused when the edit is refused)
};

TEST(NumericalRangeFormatterTest, KeepsPageNumbersBetweenOneAnd604)
{
    const NumericalRangeFormatter formatter(1, 604);
    const QList<EditCase> cases = {
        {"empty text passes", "", 0, QValidator::Acceptable, "", 0},
        {"zero becomes the minimum", "0", 1, QValidator::Acceptable, "1", 1},
        {"a run of zeros becomes the minimum", "000", 2, QValidator::Acceptable, "1", 1},
        {"a number in range passes", "60", 2, QValidator::Acceptable, "60", 2},
        {"the maximum passes", "604", 3, QValidator::Acceptable, "604", 3},
        {"above the maximum is refused", "605", 3, QValidator::Invalid, "", 0},
        {"far above the maximum is refused", "6090", 2, QValidator::Invalid, "", 0},
        {"leading zeros stay", "05", 2, QValidator::Acceptable, "05", 2},
        {"too long for 64 bits is refused", "99999999999999999999999", 23, QValidator::Invalid, "", 0},
        {"letters and signs go", "a1-2 b", 6, QValidator::Acceptable, "12", 2},
        {"cursor between removed characters", "1x2y3", 3, QValidator::Acceptable, "123", 2},
        {"Arabic-Indic digits become Latin", QStringLiteral("١٢3"), 3, QValidator::Acceptable, "123", 3},
        {"Persian digits become Latin", QStringLiteral("۶۰۴"), 3, QValidator::Acceptable, "604", 3},
        {"Arabic-Indic digits above the maximum are refused", QStringLiteral("٦٠٥"), 3, QValidator::Invalid, "", 0},
        {"other scripts' digits go", QStringLiteral("१2"), 2, QValidator::Acceptable, "2", 1},
    };
    for (const EditCase &c : cases) {
        // validate() takes both by reference and may rewrite them, so it works on copies and the
        // case stays as written.
        QString text = c.input;
        int cursor = c.cursor;
        const QValidator::State state = formatter.validate(text, cursor);
        EXPECT_EQ(state, c.state) << c.name;
        if (state == QValidator::Invalid)
            continue;
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(cursor, c.cursorAfter) << c.name;
    }
}

} // namespace
} // namespace lumara
