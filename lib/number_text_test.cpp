// NumberText: plain text, at most five decimals cut, no trailing zeros.
#include "lib/number_text.h"

#include <gtest/gtest.h>

namespace kr::lib {
namespace {

TEST(NumberText, Table) {
    const std::pair<double, const char*> cases[] = {
        {0.0, " 0"},
        {1234.5, " 1234.5"},
        {-12.25, "-12.25"},
        {0.5, " .5"},
        {-0.5, "-.5"},
        {2.674999999, " 2.675"},   // moved a millionth up before the cut
        {1.1234567, " 1.12345"},   // cut, not rounded
        {-1.1234567, "-1.12345"},
        {0.0000001, " 0"},
        {-0.0000001, "-0"},
        {100.0, " 100"},
        {12345.0, " 12345"},
        {0.001234, " .00123"},     // the conversion's exponent form, rewritten
        {-0.004, "-.004"},
        {0.00001, " .00001"},
        {0.1 + 0.2, " .3"},
        {99999999.99, " 99999999.99"},
        {1e16, " 10000000000000000"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(NumberText(value), text) << value;
}

}  // namespace
}  // namespace kr::lib
