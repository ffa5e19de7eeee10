// Tables of the menu's rules: the company city line, what each entry mode
// refreshes, the groups' parent chains and the user menu.
#include "menu/program/menu_program.h"
#include "menu/program/menu_tables.h"

#include <gtest/gtest.h>

namespace kr::menu {

TEST(CompanyCityLine, StateAndZipForms) {
    EXPECT_EQ(CompanyCityLine("SPRINGFIELD         ", "IL", "627041234"), "SPRINGFIELD, IL 62704-1234");
    EXPECT_EQ(CompanyCityLine("SPRINGFIELD", "IL", "62704    "), "SPRINGFIELD, IL 62704");
    EXPECT_EQ(CompanyCityLine("SPRINGFIELD", "  ", "627041234"), "SPRINGFIELD 627041234");
}

TEST(EntryMode, RefreshTable) {
    EXPECT_EQ(RefreshForEntryMode(0, true), EntryRefresh::Full);
    EXPECT_EQ(RefreshForEntryMode(1, true), EntryRefresh::Nothing);
    EXPECT_EQ(RefreshForEntryMode(2, true), EntryRefresh::Options);
    EXPECT_EQ(RefreshForEntryMode(3, true), EntryRefresh::Nothing);
    EXPECT_EQ(RefreshForEntryMode(4, true), EntryRefresh::CashAccounts);
    EXPECT_EQ(RefreshForEntryMode(9, true), EntryRefresh::Full);
    // No chained block: a full start whatever the byte says.
    for (int mode : {1, 2, 3, 4}) EXPECT_EQ(RefreshForEntryMode(mode, false), EntryRefresh::Full);
}

TEST(ParentChains, CycleIsReported) {
    MenuTables t;
    t.groups.resize(3);
    t.group(1).parentGroup = 0;
    t.group(2).parentGroup = 3;
    t.group(3).parentGroup = 2;
    EXPECT_NE(CheckParentChains(t), "");
    t.group(3).parentGroup = 1;
    EXPECT_EQ(CheckParentChains(t), "");
}

TEST(LockGroups, TokensAndConflicts) {
    EXPECT_EQ(LockGroups()[1].ownToken, 130);
    EXPECT_TRUE(LockGroups()[1].conflicts.empty());
    EXPECT_EQ(LockGroups()[2].conflicts, (std::vector<int>{134, 136}));
    EXPECT_EQ(LockGroups()[4].conflicts, (std::vector<int>{130, 132, 134}));
}

TEST(UserMenu, OneCommandOrAGroup) {
    MenuTables t;
    t.groups.resize(1);
    AddUserMenu({"TOOLS", "backup"}, t);
    ASSERT_EQ(t.group(1).items.size(), 1u);
    EXPECT_EQ(t.group(1).items[0].program, "backup");
    EXPECT_EQ(t.groupCount(), 1);

    MenuTables g;
    g.groups.resize(1);
    std::vector<std::string> fields{"TOOLS"};
    for (int i = 0; i < 20; ++i) {
        fields.push_back("Item " + std::to_string(i) + std::string(40, 'x'));
        fields.push_back("cmd" + std::to_string(i));
    }
    AddUserMenu(fields, g);
    ASSERT_EQ(g.groupCount(), 2);
    EXPECT_EQ(g.group(2).items.size(), 14u);
    EXPECT_EQ(g.group(2).items[0].text.size(), 29u);
    EXPECT_EQ(g.group(1).items[0].program, "*2");
}

}  // namespace kr::menu
