// The half-cent equality rule and the 16-bit integers.
#include "platform/runtime/values/amounts.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/runtime/values/value_errors.h"

namespace kr::rt {
namespace {

// Pins the half-cent rule and the 16-bit conversions with tables of cases. The amounts lie just
// inside or just outside 0.005 and not on it, because the difference of two doubles there depends
// on their binary rounding. The integer table runs in both directions, so encoding and decoding
// are held to the same bytes.
TEST(Amounts, EqualWithinHalfACent) {
    struct Case {
        double a, b;
        bool equal;
    };
    const Case cases[] = {
        {100.0, 100.0, true},   {100.0, 100.004, true},  {100.0, 99.996, true},
        {100.0, 100.006, false}, {100.0, 100.01, false}, {-50.0, -50.0049, true},
        {300.0, 290.0, false},  {0.0, -0.004, true},     {0.1 + 0.2, 0.3, true},
    };
    for (const Case& c : cases) EXPECT_EQ(amountsEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
    EXPECT_TRUE(amountIsZero(-0.0049));
    EXPECT_FALSE(amountIsZero(0.0051));
}

TEST(Amounts, Int16LittleEndian) {
    // The explicit length keeps the zero bytes: a string built from the bare literal would stop at
    // the first one.
    const std::pair<std::int16_t, std::string> cases[] = {
        {0, std::string("\x00\x00", 2)},     {1, std::string("\x01\x00", 2)},
        {-1, std::string("\xFF\xFF", 2)},    {0x1234, std::string("\x34\x12", 2)},
        {32767, std::string("\xFF\x7F", 2)}, {-32768, std::string("\x00\x80", 2)},
    };
    for (const auto& [value, bytes] : cases) {
        EXPECT_EQ(encodeInt16(value), bytes) << value;
        EXPECT_EQ(decodeInt16(bytes), value) << value;
    }
    EXPECT_THROW(decodeInt16("1"), std::invalid_argument);
}

TEST(Amounts, RoundToInt16) {
    EXPECT_EQ(roundToInt16(2.5), 3);
    EXPECT_EQ(roundToInt16(-2.5), -3);
    EXPECT_EQ(roundToInt16(2.49), 2);
    // The range is judged after rounding: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768
    // and throws.
    EXPECT_EQ(roundToInt16(32767.4), 32767);
    EXPECT_EQ(roundToInt16(-32768.4), -32768);
    EXPECT_THROW(roundToInt16(32767.5), NumberOverflow);
    EXPECT_THROW(roundToInt16(-32768.5), NumberOverflow);
    EXPECT_THROW(roundToInt16(std::numeric_limits<double>::quiet_NaN()), NumberOverflow);
}

}  // namespace
}  // namespace kr::rt
