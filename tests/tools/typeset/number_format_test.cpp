/*
 * Checks plainDecimal against a table of numbers, decimal limits and exact expected texts, one
 * test run per row.
 */
#include "tools/typeset/number_format.h"

#include <gtest/gtest.h>

using lumara::typeset::plainDecimal;

namespace {

struct NumberCase {
    double value;
    int decimals;
    const char *text;
};

class PlainDecimalTest : public testing::TestWithParam<NumberCase> { };

TEST_P(PlainDecimalTest, WritesAPlainDecimal)
{
    EXPECT_EQ(plainDecimal(GetParam().value, GetParam().decimals), QByteArray(GetParam().text));
}

// Between them the rows pin down no exponents, no trailing zeros, no minus on a value rounding to
// zero, and halves going away from zero: -3.25 to one decimal is -3.3.
INSTANTIATE_TEST_SUITE_P(Cases, PlainDecimalTest,
                         testing::Values(NumberCase {92, 2, "92"}, NumberCase {347.3449, 2, "347.34"},
                                         NumberCase {0.005, 2, "0.01"}, NumberCase {1e-7, 2, "0"},
                                         NumberCase {-1e-7, 2, "0"}, NumberCase {1.5e7, 2, "15000000"},
                                         NumberCase {12.10, 2, "12.1"}, NumberCase {0.0886161, 6, "0.088616"},
                                         NumberCase {-3.25, 1, "-3.3"}));

} // namespace
