// Tests of the user menu file: the field rule, the command form, the group
// form with its 14-item cap and 29-character cut.
#include "menu/definition/user_menu.h"

#include <gtest/gtest.h>

namespace kr::menu {
namespace {

// Follows the user menu file from one line to a whole menu: UserMenuField takes a field,
// TextFileFields applies it line by line, and ReadUserMenu sorts the resulting list into a kind.
// The later tests hand ReadUserMenu its fields directly, so they do not depend on line splitting.
// The box name and top row are checked last.
TEST(UserMenuField, QuotesCommasAndBlanks) {
    const struct {
        const char* line;
        const char* field;
    } cases[] = {
        {"PAYROLL", "PAYROLL"},
        {"   LEADING", "LEADING"},
        {"A,B,C", "A"},
        {"\"Payroll, weekly\" ignored", "Payroll, weekly"},
        {"  \"no end quote, here", "no end quote, here"},
        {"trailing  ", "trailing  "},
        {"", ""},
        {"   ", ""},
        {",x", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UserMenuField(c.line), c.field) << c.line;
}

TEST(UserMenuFile, LinesOfTheText) {
    EXPECT_EQ(TextFileFields("T\r\nA, b\r\n\"C,D\"\r\n"), (std::vector<std::string>{"T", "A", "C,D"}));
    EXPECT_EQ(TextFileFields("T\nlast"), (std::vector<std::string>{"T", "last"}));
    // The end mark is honoured before the text is split, so what follows it adds no third field,
    // not even an empty one.
    EXPECT_EQ(TextFileFields("T\r\nA\r\n\x1A" "garbage\r\n"), (std::vector<std::string>{"T", "A"}));
    EXPECT_TRUE(TextFileFields("").empty());
}

// The number of fields after the title decides the kind: two or more make pairs, one alone is a
// command unless blank.
TEST(UserMenu, KindsByContent) {
    using K = UserMenu::Kind;
    struct Case {
        const char* what;
        std::vector<std::string> fields;
        K kind;
        std::size_t items;
    } cases[] = {
        {"no file content", {}, K::None, 0},
        {"empty title", {"  ", "A", "CMD"}, K::None, 0},
        {"title only", {"TOOLS"}, K::None, 0},
        {"title and an empty line", {"TOOLS", ""}, K::None, 0},
        {"title and one line", {"TOOLS", "BACKUP.BAT"}, K::Command, 0},
        {"one pair", {"TOOLS", "Backup", "BACKUP.BAT"}, K::Group, 1},
        {"a pair and a lone text", {"TOOLS", "Backup", "BACKUP.BAT", "Lone"}, K::Group, 1},
    };
    for (const Case& c : cases) {
        const UserMenu m = ReadUserMenu(c.fields);
        EXPECT_EQ(m.kind, c.kind) << c.what;
        EXPECT_EQ(m.items.size(), c.items) << c.what;
    }
    const UserMenu command = ReadUserMenu({" TOOLS ", "  A COMMAND LONGER THAN TWENTY-NINE CHARACTERS "});
    EXPECT_EQ(command.title, "TOOLS");
    EXPECT_EQ(command.command, "A COMMAND LONGER THAN TWENTY-NINE CHARACTERS") << "a command is never cut";
}

TEST(UserMenu, FourteenItemsAndTextsCutTo29) {
    std::vector<std::string> fields = {"A TITLE THAT IS LONGER THAN TWENTY-NINE"};
    // Twenty pairs run past the cap of 14, and the leading blanks show that trimming comes before
    // the cut.
    for (int i = 1; i <= 20; ++i) {
        fields.push_back("  ITEM " + std::to_string(i) + " WITH A TEXT OF FORTY CHARACTERS....");
        fields.push_back(" PROG" + std::to_string(i) + " ");
    }
    const UserMenu m = ReadUserMenu(fields);
    ASSERT_EQ(m.kind, UserMenu::Kind::Group);
    ASSERT_EQ(m.items.size(), 14u);
    EXPECT_EQ(m.title, "A TITLE THAT IS LONGER THAN T");
    EXPECT_EQ(m.items[0].text, "ITEM 1 WITH A TEXT OF FORTY C");
    EXPECT_EQ(m.items[0].text.size(), 29u);
    EXPECT_EQ(m.items[13].program, "PROG14");
    // The name cuts the title again, to 29 - 4 = 25, leaving room for a line character and a blank
    // at each end.
    EXPECT_EQ(UserMenuGroupName(m.title), "\xC4 A TITLE THAT IS LONGER TH \xC4");
}

// Integer division lets 1 and 2 items share a row: 15 - 2/2 and 15 - 3/2 are both 14. For 14 items
// 15 - 15/2 gives 8, which the lower bound lifts to 9.
TEST(UserMenu, GroupTopRow) {
    EXPECT_EQ(UserMenuTopRow(1), 14);
    EXPECT_EQ(UserMenuTopRow(2), 14);
    EXPECT_EQ(UserMenuTopRow(3), 13);
    EXPECT_EQ(UserMenuTopRow(14), 9);
}

}  // namespace
}  // namespace kr::menu
