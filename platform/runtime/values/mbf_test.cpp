// MBF codec: known encodings, rounding on decode, range edges.
#include "platform/runtime/values/mbf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/runtime/values/value_errors.h"

namespace kr::rt {
namespace {

std::string hex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string unhex(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i + 1 < text.size() + 1; i += 3) {
        out += static_cast<char>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16));
    }
    return out;
}

struct Vector {
    double value;
    const char* doubleBytes;
    const char* singleBytes;
};

TEST(Mbf, KnownEncodingsRoundTrip) {
    const double smallest = std::ldexp(1.0, -128);
    const Vector vectors[] = {
        {0.0, "00 00 00 00 00 00 00 00", "00 00 00 00"},
        {1.0, "00 00 00 00 00 00 00 81", "00 00 00 81"},
        {-1.0, "00 00 00 00 00 00 80 81", "00 00 80 81"},
        {0.5, "00 00 00 00 00 00 00 80", "00 00 00 80"},
        {100.0, "00 00 00 00 00 00 48 87", "00 00 48 87"},
        {1e10, "00 00 00 00 F9 02 15 A2", "F9 02 15 A2"},
        {12345.0, "00 00 00 00 00 E4 40 8E", "00 E4 40 8E"},
        {-200.25, "00 00 00 00 00 40 C8 88", "00 40 C8 88"},
        {smallest, "00 00 00 00 00 00 00 01", "00 00 00 01"},
        {-smallest, "00 00 00 00 00 00 80 01", "00 00 80 01"},
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.value);
        EXPECT_EQ(hex(encodeMbfDouble(v.value)), v.doubleBytes);
        EXPECT_EQ(hex(encodeMbfSingle(v.value)), v.singleBytes);
        EXPECT_EQ(decodeMbfDouble(unhex(v.doubleBytes)), v.value);
        EXPECT_EQ(decodeMbfSingle(unhex(v.singleBytes)), v.value);
    }
}

TEST(Mbf, LargestValues) {
    EXPECT_EQ(hex(encodeMbfDouble(mbfDoubleLargest())), "F8 FF FF FF FF FF 7F FF");
    EXPECT_EQ(hex(encodeMbfSingle(mbfSingleLargest())), "FF FF 7F FF");
    EXPECT_EQ(decodeMbfSingle(unhex("FF FF 7F FF")), mbfSingleLargest());
    EXPECT_NEAR(mbfSingleLargest(), 1.7014117e38, 1e31);
    // MBF's own largest double has three more mantissa bits than an IEEE double
    // holds; rounding it would give 2^127, outside MBF's range, so it is cut.
    EXPECT_EQ(decodeMbfDouble(unhex("FF FF FF FF FF FF 7F FF")), mbfDoubleLargest());
    EXPECT_EQ(decodeMbfDouble(unhex("FF FF FF FF FF FF FF FF")), -mbfDoubleLargest());
}

TEST(Mbf, EveryIeeeDoubleInRangeIsExact) {
    const double values[] = {0.1, -0.1, 1.0 / 3.0, 1234567.89, 2.675, 1e-30, 1e38,
                             std::nextafter(1.0, 2.0), std::nextafter(mbfSmallest(), 1.0)};
    for (double v : values) {
        SCOPED_TRACE(v);
        EXPECT_EQ(decodeMbfDouble(encodeMbfDouble(v)), v);
    }
}

TEST(Mbf, DecodeRoundsTheThreeExtraBitsToNearestEven) {
    // Mantissa low bits of the stored double: 55 bits, the IEEE double keeps 52.
    const double one = 1.0;
    const double ulp = std::nextafter(1.0, 2.0) - 1.0;  // 2^-52
    struct Case {
        const char* bytes;
        double expected;
    };
    const Case cases[] = {
        {"03 00 00 00 00 00 00 81", one},              // 3/8 ulp: down
        {"04 00 00 00 00 00 00 81", one},              // half, even stays
        {"0C 00 00 00 00 00 00 81", one + 2 * ulp},    // 1.5 ulp: half, odd goes up
        {"05 00 00 00 00 00 00 81", one + ulp},        // 5/8 ulp: up
        {"FF FF FF FF FF FF 7F 81", 2.0},              // carry into the exponent
        {"FF FF FF FF FF FF FF 81", -2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(decodeMbfDouble(unhex(c.bytes)), c.expected);
    }
}

TEST(Mbf, ZeroExponentIsZeroWhateverTheOtherBytes) {
    EXPECT_EQ(decodeMbfDouble(unhex("FF FF FF FF FF FF FF 00")), 0.0);
    EXPECT_FALSE(std::signbit(decodeMbfDouble(unhex("00 00 00 00 00 00 80 00"))));
    EXPECT_EQ(decodeMbfSingle(unhex("12 34 FF 00")), 0.0);
    EXPECT_EQ(hex(encodeMbfDouble(-0.0)), "00 00 00 00 00 00 00 00");
}

TEST(Mbf, BelowSmallestEncodesAsZero) {
    const double below[] = {std::ldexp(1.0, -129), -std::ldexp(1.0, -129), 1e-300,
                            std::numeric_limits<double>::denorm_min()};
    for (double v : below) {
        SCOPED_TRACE(v);
        EXPECT_EQ(encodeMbfDouble(v), std::string(8, '\0'));
        EXPECT_EQ(encodeMbfSingle(v), std::string(4, '\0'));
    }
}

TEST(Mbf, AboveLargestIsAnOverflow) {
    const double twoTo127 = std::ldexp(1.0, 127);
    const double tooLarge[] = {twoTo127, -twoTo127, 1e39, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    for (double v : tooLarge) {
        SCOPED_TRACE(v);
        EXPECT_THROW(encodeMbfDouble(v), NumberOverflow);
        EXPECT_THROW(encodeMbfSingle(v), NumberOverflow);
    }
    // Between the single's largest and the double's largest: a double, not a single.
    const double between = std::nextafter(mbfSingleLargest(), 1e39);
    EXPECT_NO_THROW(encodeMbfDouble(between));
    EXPECT_THROW(encodeMbfSingle(between), NumberOverflow);
    try {
        encodeMbfDouble(twoTo127);
    } catch (const NumberOverflow& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

TEST(Mbf, SingleIsTheDoublesLastFourBytesWithTheMantissaCut) {
    // 0.1 as a single: the mantissa is cut, not rounded (CD CC 4C 7D rounded).
    EXPECT_EQ(hex(encodeMbfSingle(0.1)), "CC CC 4C 7D");
    EXPECT_EQ(encodeMbfSingle(1234.56), encodeMbfDouble(1234.56).substr(4));
    EXPECT_EQ(decodeMbfSingle(encodeMbfSingle(16777215.0)), 16777215.0);
    EXPECT_EQ(decodeMbfSingle(encodeMbfSingle(16777217.0)), 16777216.0);
    EXPECT_EQ(decodeMbfSingle(encodeMbfSingle(-16777217.0)), -16777216.0);
}

TEST(Mbf, SingleAsPrintedDropsTheBinaryNoise) {
    EXPECT_NE(decodeMbfSingle(unhex("CD CC 4C 7D")), 0.1);
    EXPECT_EQ(decodeMbfSingleAsPrinted(unhex("CD CC 4C 7D")), 0.1);
    // The cut form of 0.1 prints as .09999999, one unit lower in the last digit.
    EXPECT_EQ(decodeMbfSingleAsPrinted(encodeMbfSingle(0.1)), 0.09999999);
    EXPECT_EQ(decodeMbfSingleAsPrinted(encodeMbfSingle(12345.0)), 12345.0);
    EXPECT_EQ(decodeMbfSingleAsPrinted(encodeMbfSingle(1234.56)), 1234.56);
    // Four blanks, as a new control record holds them: a tiny value, not a fault.
    EXPECT_LT(std::fabs(decodeMbfSingleAsPrinted("    ")), 1e-28);
}

TEST(Mbf, WrongSizesAreRefused) {
    EXPECT_THROW(decodeMbfDouble("1234567"), std::invalid_argument);
    EXPECT_THROW(decodeMbfSingle("12345"), std::invalid_argument);
}

}  // namespace
}  // namespace kr::rt
