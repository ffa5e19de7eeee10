// FormatByMask, MaskDecimals and MergeIntoMask.
#include "lib/format_by_mask.h"

#include <gtest/gtest.h>

namespace kr::lib {
namespace {

TEST(FormatByMask, Table) {
    struct Case {
        const char* mask;
        double value;
        const char* result;
    };
    const Case cases[] = {
        {"###,###,###,###.##", 1234.567, "          1,234.57"},
        {"###,###.##", -0.004, "      -.00"},
        {"###,###.##", 1234567.0, "###,###.##"},   // does not fit: the mask itself
        {"###,###.##", 123456.0, "###,###.##"},    // no room for the leading blank
        {"###,###.##", 12345.0, " 12,345.00"},
        {"###,###.##", -12345.0, "-12,345.00"},
        {"###,###.##", -123456.0, "###,###.##"},   // no room for the sign
        {"###", 0.0, "  0"},
        {"###", -0.3, " -0"},
        {"###", 999.0, "###"},
        {"###", 99.5, "###"},                      // rounding to 100 leaves no blank
        {"###", 98.5, " 99"},                      // half away from zero
        {"###", -98.5, "-99"},
        {"###.##", 0.0, "   .00"},
        {"###.##", 2.675, "  2.68"},
        {"###.##", -2.675, " -2.68"},
        {"###.##", 0.125, "   .13"},
        {"#,###", 12.0, "   12"},                  // no digit left of the ",": not shown
        {"#,###", 1234.0, "#,###"},
        {"##,###", 1234.0, " 1,234"},
        {"##,###", -1234.0, "-1,234"},             // the "-" takes the literal's place
        {"##-####", 12345.0, " 1-2345"},
        {"", 5.0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatByMask(c.value, c.mask), c.result) << c.mask << " " << c.value;
    }
}

TEST(FormatByMask, MaskDecimals) {
    EXPECT_EQ(MaskDecimals("###,###.##"), 2);
    EXPECT_EQ(MaskDecimals("###"), 0);
    EXPECT_EQ(MaskDecimals("##.#-#"), 2);  // every "#" after the first "."
    EXPECT_EQ(MaskDecimals("#.##.#"), 3);
    EXPECT_EQ(MaskDecimals(""), 0);
}

TEST(FormatByMask, MergeIntoMask) {
    const std::string integer = std::string(16, ' ') + "1234";
    EXPECT_EQ(MergeIntoMask(integer, "56000", "#,###.##"), "1,234.56");
    EXPECT_EQ(MergeIntoMask(integer, "56000", "###.##"), "###.##");  // "1" left over
    EXPECT_EQ(MergeIntoMask(std::string(17, ' ') + "-12", "50000", "#,###.#"), "  -12.5");
    EXPECT_EQ(MergeIntoMask(integer, "00000", "##,###"), " 1,234");
    // Fraction literals are copied; "#" past the five fraction digits show "0".
    EXPECT_EQ(MergeIntoMask(std::string(19, ' ') + "1", "12345", "#.##-##-##"), "1.12-34-50");
    EXPECT_EQ(MergeIntoMask("7", "00000", "###"), "  7");
}

}  // namespace
}  // namespace kr::lib
