// Alt-key translation: the scan-code rows, their edges, and agreement with
// the keyboard's own Alt codes.
#include "lib/alt_key.h"

#include "platform/runtime/screen/key_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace kr::lib {
namespace {

// Checks TranslateAltKey in three ways: against a table of scan codes with the neighbours of each
// row, with keys of the wrong length, and against the codes the runtime's keyboard produces. raw()
// builds the two-character key, a NUL and then the scan code. Codes such as 128 may turn negative
// as a char, which the table covers with 9 and 0.
std::string raw(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

TEST(TranslateAltKey, ScanCodeTable) {
    const struct {
        int scan;
        char expected;  // 0: not an Alt letter or digit
    } cases[] = {
        {16, 'Q'}, {25, 'P'}, {30, 'A'}, {38, 'L'}, {44, 'Z'}, {50, 'M'},
        {120, '1'}, {128, '9'}, {129, '0'},
        // the codes around each row, and F1
        {15, 0}, {26, 0}, {29, 0}, {39, 0}, {43, 0}, {51, 0}, {119, 0}, {130, 0}, {59, 0},
    };
    for (const auto& c : cases) {
        const auto got = TranslateAltKey(raw(c.scan));
        if (c.expected == 0) {
            EXPECT_FALSE(got.has_value()) << "scan " << c.scan;
        } else {
            EXPECT_EQ(got, c.expected) << "scan " << c.scan;
        }
    }
}

TEST(TranslateAltKey, OnlyTwoCharacterKeysAndTheFirstIsNotLookedAt) {
    EXPECT_FALSE(TranslateAltKey("").has_value());
    EXPECT_FALSE(TranslateAltKey("q").has_value());
    // A valid Alt+Q with one more character is refused on length alone.
    EXPECT_FALSE(TranslateAltKey(raw(16) + "x").has_value());
    // Hexadecimal 10 is scan code 16, the Q key.
    EXPECT_EQ(TranslateAltKey(std::string("x") + '\x10'), 'Q');
}

TEST(TranslateAltKey, AgreesWithTheKeyboardForEveryLetterAndDigit) {
    for (char c : std::string("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        const auto key = rt::altKey(c);
        ASSERT_TRUE(key.has_value()) << c;
        const char expected = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        EXPECT_EQ(TranslateAltKey(rt::rawKeyText(*key)), expected) << c;
    }
    // Alt with the minus sign has a key code too, but it lies outside the four rows.
    EXPECT_FALSE(TranslateAltKey(rt::rawKeyText(*rt::altKey('-'))).has_value());
}

}  // namespace
}  // namespace kr::lib
