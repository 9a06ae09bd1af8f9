/*
 * Feeds parseCsv short texts and compares the rows and fields it returns, one named test per case.
 */
#include "tools/typeset/csv_reader.h"

#include <gtest/gtest.h>

using lumara::typeset::parseCsv;

namespace {

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct CsvCase {
    const char *name;
    QString text;
    QList<QStringList> rows;
};

class CsvReaderTest : public testing::TestWithParam<CsvCase> { };

TEST_P(CsvReaderTest, SplitsRowsAndFields)
{
    EXPECT_EQ(parseCsv(GetParam().text), GetParam().rows);
}

// Blank lines give no row, a closing line break adds none, and "a," still has two fields, the
// second empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvReaderTest,
    testing::Values(CsvCase {"Plain", QStringLiteral("a,b\n1,2\n"), {{"a", "b"}, {"1", "2"}}},
                    CsvCase {"QuotedCommaAndSpace", QStringLiteral("1,\"x, y z\",3"), {{"1", "x, y z", "3"}}},
                    CsvCase {"DoubledQuote", QStringLiteral("\"say \"\"hi\"\"\",2"), {{"say \"hi\"", "2"}}},
                    CsvCase {
                        "ByteOrderMark", QStringLiteral("\uFEFFid,page\n1,85-86"), {{"id", "page"}, {"1", "85-86"}}},
                    CsvCase {"CarriageReturns", QStringLiteral("a,b\r\n\r\n1,2\r"), {{"a", "b"}, {"1", "2"}}},
                    CsvCase {"EmptyLastField", QStringLiteral("a,\n"), {{"a", ""}}},
                    CsvCase {"QuotedLineBreak", QStringLiteral("\"a\nb\",c"), {{"a\nb", "c"}}}),
    [](const testing::TestParamInfo<CsvCase> &info) { return std::string(info.param.name); });

} // namespace
