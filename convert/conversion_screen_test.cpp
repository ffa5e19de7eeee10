// The conversion's failure message broken into lines that fit the screen.
#include "convert/conversion_screen.h"

#include <gtest/gtest.h>

namespace kr::convert {
namespace {

// Compares the whole list of lines MessageLines returns, so a lost, extra or misplaced break fails
// the case. An empty message still gives one empty line, and the blank at a break belongs to
// neither line.
TEST(MessageLines, BreakAfterACommaOrAtABlankWithinTheWidth) {
    // With no comma or blank to break at, the 90 characters are cut at 78 and the other 12 make
    // the second line.
    const std::string longWord(90, 'X');
    const struct {
        std::string message;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},
        {std::string(78, 'A'), {std::string(78, 'A')}},
        {"CONVERSION NOT DONE - the conversion could not be kept (Status= 80), nothing changed",
         {"CONVERSION NOT DONE - the conversion could not be kept (Status= 80),", "nothing changed"}},
        {"Init Failed: Source=C:\\SUITE\\DATA\\KRDIST, Dest=C:\\SUITE\\DEMO\\KRDIST, Status= 12",
         {"Init Failed: Source=C:\\SUITE\\DATA\\KRDIST, Dest=C:\\SUITE\\DEMO\\KRDIST,", "Status= 12"}},
        {"Can't Init: " + std::string(60, 'P') + " currently in use (Error= 5)",
         {"Can't Init: " + std::string(60, 'P'), "currently in use (Error= 5)"}},
        {longWord, {longWord.substr(0, 78), longWord.substr(78)}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MessageLines(c.message), c.lines) << c.message;
        for (const std::string& line : MessageLines(c.message)) EXPECT_LE(line.size(), MessageWidth);
    }
}

}  // namespace
}  // namespace kr::convert
