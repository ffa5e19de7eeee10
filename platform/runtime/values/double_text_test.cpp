// The run time's double-to-text conversion.
#include "platform/runtime/values/double_text.h"

#include <gtest/gtest.h>

namespace kr::rt {
namespace {

// Runs one table through doubleToText(), covering zero, both signs, fractions, whole numbers and
// exponent form, with 0.01 and 1e16 at the edges where the layout changes. Two thirds ends in 6
// because its double lies slightly below the true value.
TEST(DoubleText, Forms) {
    const std::pair<double, const char*> cases[] = {
        {0.0, " 0"},
        {1.0, " 1"},
        {-1.0, "-1"},
        {0.5, " .5"},
        {-0.25, "-.25"},
        {1234.5, " 1234.5"},
        {100.0, " 100"},
        {0.01, " .01"},
        {0.001234, " 1.234D-03"},
        {-0.005, "-5D-03"},
        {0.1 + 0.2, " .3"},  // 16 significant digits, rounded
        {1.0 / 3.0, " .3333333333333333"},
        {2.0 / 3.0, " .6666666666666666"},
        {1234567890123456.0, " 1234567890123456"},
        {1e16, " 1D+16"},
        {-2.5e20, "-2.5D+20"},
        {1e-7, " 1D-07"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(doubleToText(value), text) << value;
}

}  // namespace
}  // namespace kr::rt
