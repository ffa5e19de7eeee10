// The stored form of key texts, as maintenance, entry and report selection use it.
#include "frame/normalise_key.h"

#include <gtest/gtest.h>

namespace kr::frame {
namespace {

TEST(NormaliseKey, StoredFormTable) {
    struct Case { std::string typed, stored; } cases[] = {
        {"123   ", "000123"},   // document number typed from the first place
        {"   123", "000123"},
        {"7     ", "000007"},   // 7 typed over 123456
        {"000500", "000500"},   // already stored: unchanged
        {"      ", "000000"},   // blank: zeros, "no key given"
        {"1   ", "0001"},       // account part
        {"1000", "1000"},
        {"1 ", "01"},           // distribution type
        {"  ", "00"},
        {"AB    ", "AB    "},   // letters stay as typed, trailing blanks too
        {" AB   ", " AB   "},
        {"12 34 ", "12 34 "},   // a blank inside is not a number
        {"12.5  ", "12.5  "},
        {"-12   ", "-12   "},
        {"A1", "A1"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormaliseKey(c.typed), c.stored) << "'" << c.typed << "'";
        EXPECT_EQ(NormaliseKey(c.stored), c.stored) << "stored form is stable: '" << c.stored << "'";
    }
}

TEST(NormaliseKey, ZerosOnlyMeansNoKey) {
    EXPECT_TRUE(IsZerosOnly(NormaliseKey("      ")));
    EXPECT_TRUE(IsZerosOnly("0000"));
    EXPECT_FALSE(IsZerosOnly("0001"));
    EXPECT_FALSE(IsZerosOnly(""));
    EXPECT_FALSE(IsZerosOnly("00 "));
}

}  // namespace
}  // namespace kr::frame
