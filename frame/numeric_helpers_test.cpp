// Tables for the number and text helpers.
#include "frame/numeric_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kr::frame {
namespace {

// Each row runs the product through its fifteen-digit text before rounding: 1234.56785 at 10000
// becomes 12345678.5, half is added, the fraction is cut, and 12345679 / 10000 gives 1234.5679.
TEST(RoundToPrecision, HalfAwayFromZeroOnTheDecimalValue) {
    struct Case { double x, p, want; } cases[] = {
        {-0.125, 100, -0.13}, {0.125, 100, 0.13}, {0.124, 100, 0.12}, {0, 100, 0},
        {1.005, 100, 1.01},       // 100.49999999999999 in binary, 100.5 in decimal
        {-1.005, 100, -1.01},
        {2.675, 100, 2.68},       // another binary near-miss
        {1.0049, 100, 1.0},
        {0.0005, 1000, 0.001}, {-0.0004, 1000, 0.0},
        {1234.56785, 10000, 1234.5679}, {1234.56784, 10000, 1234.5678},
        {99999999.995, 100, 100000000.0},
        {-0.004, 100, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RoundToPrecision(c.x, c.p), c.want) << c.x << " at " << c.p;
    }
    // The table's equality check accepts -0.0 as 0.0, so the sign is tested by itself: -0.4 - 0.5
    // truncates to a negative zero, which must come back as plain zero.
    EXPECT_FALSE(std::signbit(RoundToPrecision(-0.004, 100))) << "no negative zero";
}

TEST(CentreColumn, MarginThatCentres) {
    // An odd spare column goes to the right: 80 - 21 leaves 59, and the margin is 29.
    struct Case { int w; std::string s; int want; } cases[] = {
        {80, std::string(20, 'x'), 30}, {80, std::string(21, 'x'), 29}, {80, "", 40},
        {80, std::string(80, 'x'), 0},
        {10, std::string(15, 'x'), 0},  // too long to centre: starts at the margin
    };
    for (const auto& c : cases) EXPECT_EQ(CentreColumn(c.w, c.s), c.want) << c.s.size();
}

TEST(ZeroPadNumber, LastDigitsOfTheShiftedNumber) {
    // Adding 10000000000 makes eleven digits and the last n are kept, so "123" at 2 loses its
    // leading 1. A count above eleven adds no more zeros: "42" gives the same text at 15 as at 11.
    struct Case { std::string a; int n; std::string want; } cases[] = {
        {"7", 2, "07"}, {"12", 3, "012"}, {"", 2, "00"}, {"  ", 2, "00"}, {"5 ", 2, "05"},
        {"89", 2, "89"}, {"123", 2, "23"}, {"1234567890", 10, "1234567890"},
        {"42", 11, "10000000042"}, {"42", 15, "10000000042"}, {"AB", 3, "000"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZeroPadNumber(c.a, c.n), c.want) << c.a << "/" << c.n;
}

TEST(BlankToLineEnd, BlanksUpToColumn79) {
    EXPECT_EQ(BlankToLineEnd(1), std::string(79, ' '));
    EXPECT_EQ(BlankToLineEnd(40), std::string(40, ' '));
    EXPECT_EQ(BlankToLineEnd(80), "");
    // Past column 80 the difference would be negative, so the count must stop at 0.
    EXPECT_EQ(BlankToLineEnd(81), "");
}

TEST(NumericValue, NumberAtTheStart) {
    // Blanks are dropped even between digits, so "1 2" reads as 12. A second point ends the
    // number, and a sign without digits counts as 0.
    struct Case { std::string t; double want; } cases[] = {
        {"500", 500}, {"  500  ", 500}, {"12AB", 12}, {"ABC", 0}, {"", 0}, {"-3.5", -3.5},
        {"1 2", 12}, {".5", 0.5}, {"1E2", 100}, {"1e", 1}, {"-", 0}, {"12.5.3", 12.5},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(NumericValue(c.t), c.want) << c.t;
}

}  // namespace
}  // namespace kr::frame
