// Blank trimming and padding of field texts, including texts that hold other
// white space and texts longer than their field.
#include "platform/runtime/values/blank_text.h"

#include <gtest/gtest.h>

namespace kr::rt {
namespace {

TEST(BlankText, TrimsOnlyBlanks) {
    struct Case {
        std::string_view text, both, trailing;
    };
    const Case cases[] = {
        {"", "", ""},
        {"    ", "", ""},
        {"  A B  ", "A B", "  A B"},
        {"ABC", "ABC", "ABC"},
        {"\tA\t ", "\tA\t", "\tA\t"},
        {std::string_view("A\0 ", 3), std::string_view("A\0", 2), std::string_view("A\0", 2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimBlanks(c.text), c.both) << '"' << c.text << '"';
        EXPECT_EQ(trimTrailingBlanks(c.text), c.trailing) << '"' << c.text << '"';
    }
}

TEST(BlankText, PadsOrCutsToTheWidth) {
    EXPECT_EQ(blankPadded("AB", 5), "AB   ");
    EXPECT_EQ(blankPadded("ABCDEF", 4), "ABCD");
    EXPECT_EQ(blankPadded("ABCD", 4), "ABCD");
    EXPECT_EQ(blankPadded("", 3), "   ");
    EXPECT_EQ(blankPadded("AB", 0), "");
}

}  // namespace
}  // namespace kr::rt
