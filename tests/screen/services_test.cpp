/*
 * Checks, from tables of cases, the two functions that clean up what is typed as a page number:
 * one keeps the number within a range, the other strips all but the digits 0-9. Both work on a
 * text together with its cursor position, and no widget is needed.
 */
#include "reader/screen/page_number_field.h"
#include "reader/screen/services.h"

#include <gtest/gtest.h>

namespace lumara {
namespace {

struct RangeCase {
    const char *name;
    TextEditingValue oldValue;
    TextEditingValue newValue;
    TextEditingValue expected;
};

TEST(NumericalRangeFormatterTest, KeepsPageNumbersBetweenOneAnd604)
{
    // Both limits are inclusive: 604 passes and 605 is refused.
    const NumericalRangeFormatter formatter(1, 604);
    // A refused edit gives back the old value with its cursor, while zeros are replaced by "1"
    // with the cursor at -1, meaning none.
    const QList<RangeCase> cases = {
        {"empty text passes", {"5", 1}, {"", 0}, {"", 0}},
        {"zero becomes the minimum", {"", 0}, {"0", 1}, {"1", -1}},
        {"a run of zeros becomes the minimum", {"0", 1}, {"000", 3}, {"1", -1}},
        {"a number in range passes", {"6", 1}, {"60", 2}, {"60", 2}},
        {"the maximum passes", {"60", 2}, {"604", 3}, {"604", 3}},
        {"above the maximum keeps the old value", {"60", 2}, {"605", 3}, {"60", 2}},
        {"far above the maximum keeps the old value", {"60", 1}, {"6090", 2}, {"60", 1}},
        {"leading zeros stay", {"0", 1}, {"05", 2}, {"05", 2}},
        {"too long for 64 bits keeps the old value", {"1", 1}, {"99999999999999999999999", 23}, {"1", 1}},
    };
    for (const RangeCase &c : cases)
        EXPECT_EQ(formatter.formatEditUpdate(c.oldValue, c.newValue), c.expected) << c.name;
}

struct DigitsCase {
    const char *name;
    TextEditingValue value;
    TextEditingValue expected;
};

TEST(PageNumberFieldTest, LetsOnlyDigitsThroughAndKeepsTheCursorAfterTheSameDigits)
{
    // The new cursor is the number of kept digits before the old one: in "1x2y3" with the cursor
    // at 3, the characters before it are 1, x and 2, so it moves to 2.
    const QList<DigitsCase> cases = {
        {"digits stay", {"123", 2}, {"123", 2}},
        {"letters and signs go", {"a1-2 b", 6}, {"12", 2}},
        {"cursor between removed characters", {"1x2y3", 3}, {"123", 2}},
        {"Arabic-Indic digits are not 0-9", {QStringLiteral("١٢3"), 3}, {"3", 1}},
        {"no cursor stays without one", {"4a", -1}, {"4", -1}},
    };
    for (const DigitsCase &c : cases)
        EXPECT_EQ(PageNumberField::digitsOnly(c.value), c.expected) << c.name;
}

} // namespace
} // namespace lumara
