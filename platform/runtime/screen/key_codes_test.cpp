// The key codes of ReadKey and GetRawKey and the Alt-key scan codes.
#include "platform/runtime/screen/key_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace kr::rt {
namespace {

// Pins down the numbers behind the three conversions: readKeyCode to one-byte codes, rawKeyText to
// text, and altKey from a typed character to an extended key. The first and last tests write the
// expected numbers out, so a changed base or row start in the code shows up here. keyName only
// labels failures, and the tests share no state, so they can run in any order.
TEST(KeyCodes, ExtendedKeysReadAsTheSystemsCodes) {
    struct Case {
        std::uint8_t scanCode;
        int code;
    };
    const Case cases[] = {
        {scan::F1, 128},       {scan::F1 + 1, 129},    {scan::F10, 137},       {scan::Home, 140},
        {scan::Up, 141},       {scan::PgUp, 142},      {scan::Left, 144},      {scan::Right, 146},
        {scan::End, 148},      {scan::Down, 149},      {scan::PgDn, 150},      {scan::Ins, 151},
        {scan::Del, 152},      {scan::CtrlLeft, 184},  {scan::CtrlRight, 185}, {scan::CtrlHome, 188},
        {16, 205} /* Alt+Q */, {19, 208} /* Alt+R */,  {25, 214} /* Alt+P */,  {46, 235} /* Alt+C */,
        {50, 239} /* Alt+M */, {scan::AltDigit1, 191}, {129, 200} /* Alt+0 */, {scan::AltMinus, 201},
    };
    for (const Case& c : cases) {
        const auto code = readKeyCode(Key::scan(c.scanCode));
        ASSERT_TRUE(code.has_value()) << keyName(Key::scan(c.scanCode));
        EXPECT_EQ(*code, c.code) << keyName(Key::scan(c.scanCode));
    }
}

TEST(KeyCodes, CharactersReadAsThemselvesAndHighCharactersAreRefused) {
    // An empty optional never equals a value, so these comparisons also fail if no code is
    // returned.
    EXPECT_EQ(readKeyCode(Key::character(key::Enter)), key::Enter);
    EXPECT_EQ(readKeyCode(Key::character(key::CtrlQ)), 17);
    EXPECT_EQ(readKeyCode(Key::character('z')), 'z');
    // A typed "é" (130) would read as F3.
    EXPECT_FALSE(readKeyCode(Key::character(130)).has_value());
    EXPECT_FALSE(readKeyCode(Key::scan(133)).has_value());  // F11
}

TEST(KeyCodes, RawKeysAreZeroAndScanCode) {
    // The length 2 is given because the literal starts with a zero character, where a plain
    // conversion would stop. 0x44 is 68, the scan code of F10.
    EXPECT_EQ(rawKeyText(Key::scan(scan::F10)), std::string("\0\x44", 2));
    EXPECT_EQ(rawKeyText(Key::scan(scan::PgDn)), std::string("\0\x51", 2));
    EXPECT_EQ(rawKeyText(Key::character(key::Escape)), "\x1b");
}

TEST(KeyCodes, AltKeysHaveTheScanCodesOfTheKeyboardRows) {
    const std::string rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM", "1234567890"};
    // The scan code of the first character in each string of rows; the others follow by one each,
    // so "0", at place 9, expects 129.
    const int first[] = {16, 30, 44, 120};
    for (int r = 0; r < 4; ++r) {
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const auto k = altKey(rows[r][i]);
            ASSERT_TRUE(k.has_value()) << rows[r][i];
            EXPECT_EQ(*k, Key::scan(static_cast<std::uint8_t>(first[r] + static_cast<int>(i)))) << rows[r][i];
        }
    }
    // Two empty optionals would also be equal; the loop above has already shown that "Q" gives a
    // key.
    EXPECT_EQ(altKey('q'), altKey('Q'));
    EXPECT_FALSE(altKey('!').has_value());
    EXPECT_FALSE(altKey('\0').has_value());
}

}  // namespace
}  // namespace kr::rt
