// Tables of the menu's rules: the company city line, what each entry mode
// refreshes, the lock groups and the user menu added to the menu.
#include "menu/program/menu_program.h"
#include "menu/definition/menu_definition.h"
#include "menu/definition/user_menu.h"
#include "menu/program/user_menu_group.h"

#include <gtest/gtest.h>

namespace kr::menu {

// Fixes the menu's decision rules as tables of inputs and results, without running a MenuProgram.
// The user menu tests go from file text or fields through ReadUserMenu to AddUserMenu and then
// inspect the menu it changed. twoItemMenu supplies a fresh menu each time, as AddUserMenu changes
// its argument in place.
TEST(CompanyCityLine, StateAndZipForms) {
    EXPECT_EQ(CompanyCityLine("SPRINGFIELD         ", "IL", "627041234"), "SPRINGFIELD, IL 62704-1234");
    EXPECT_EQ(CompanyCityLine("SPRINGFIELD", "IL", "62704    "), "SPRINGFIELD, IL 62704");
    // With a blank state the comma goes and the nine-digit zip is left unsplit.
    EXPECT_EQ(CompanyCityLine("SPRINGFIELD", "  ", "627041234"), "SPRINGFIELD 627041234");
}

TEST(EntryMode, RefreshTable) {
    EXPECT_EQ(RefreshForEntryMode(0, true), EntryRefresh::Full);
    EXPECT_EQ(RefreshForEntryMode(1, true), EntryRefresh::Nothing);
    EXPECT_EQ(RefreshForEntryMode(2, true), EntryRefresh::Options);
    EXPECT_EQ(RefreshForEntryMode(3, true), EntryRefresh::Nothing);
    EXPECT_EQ(RefreshForEntryMode(4, true), EntryRefresh::CashAccounts);
    // A mode outside 0 to 4 falls back to a full start.
    EXPECT_EQ(RefreshForEntryMode(9, true), EntryRefresh::Full);
    // No chained block: a full start whatever the byte says.
    for (int mode : {1, 2, 3, 4}) EXPECT_EQ(RefreshForEntryMode(mode, false), EntryRefresh::Full);
}

TEST(LockGroups, TokensAndConflicts) {
    EXPECT_EQ(LockGroups()[1].ownToken, 130);
    EXPECT_TRUE(LockGroups()[1].conflicts.empty());
    // The lists are not mirror images: group 4 names 130, while group 1, which owns 130, names
    // none. Each list has to be kept by itself.
    EXPECT_EQ(LockGroups()[2].conflicts, (std::vector<int>{134, 136}));
    EXPECT_EQ(LockGroups()[4].conflicts, (std::vector<int>{130, 132, 134}));
}

// The user menu file as the shared reader gives it, added to a menu whose
// main group has two items.
MenuDefinition twoItemMenu() {
    MenuDefinition menu;
    menu.groups.resize(2);
    menu.groups[0].items.resize(2);
    menu.groups[0].items[1].helpContext = 11;
    menu.groups[1].helpContext = 20;
    return menu;
}

TEST(UserMenu, TitleAndOneLineIsOneCommandOfTheMainGroup) {
    MenuDefinition menu = twoItemMenu();
    AddUserMenu(ReadUserMenu(TextFileFields("TOOLS\r\nbackup /all\r\n")), menu);
    ASSERT_EQ(menu.groups.size(), 2u);
    ASSERT_EQ(menu.groups[0].items.size(), 3u);
    const DefinitionItem& item = menu.groups[0].items[2];
    EXPECT_EQ(item.text, "TOOLS");
    EXPECT_EQ(item.program, "backup /all");
    EXPECT_EQ(item.optionNumber, 600);
    // Two above the 11 that twoItemMenu gives the item before it.
    EXPECT_EQ(item.helpContext, 13);
}

TEST(UserMenu, PairsBecomeAGroupOfAtMostFourteen) {
    MenuDefinition menu = twoItemMenu();
    std::string file = "\"MY TOOLS, AND MORE\"\n";
    for (int i = 0; i < 20; ++i) file += "Item " + std::to_string(i) + std::string(40, 'x') + "\ncmd" + std::to_string(i) + "\n";
    AddUserMenu(ReadUserMenu(TextFileFields(file)), menu);
    ASSERT_EQ(menu.groups.size(), 3u);
    // Group numbers count from 1, so groups[2] is reached as *3; parentItem 3 below likewise means
    // items[2].
    EXPECT_EQ(menu.groups[0].items[2].program, "*3");
    const DefinitionGroup& user = menu.groups[2];
    EXPECT_EQ(user.name, "\xC4 MY TOOLS, AND MORE \xC4");
    EXPECT_EQ(user.parentGroup, 1);
    EXPECT_EQ(user.parentItem, 3);
    // 15 - (14 + 1) / 2 is 8, raised to the minimum of 9.
    EXPECT_EQ(user.topRow, 9);
    EXPECT_EQ(user.helpContext, 22);
    ASSERT_EQ(user.items.size(), 14u);
    EXPECT_EQ(user.items[0].text.size(), 29u);
    EXPECT_EQ(user.items[13].program, "cmd13");
    EXPECT_EQ(user.items[13].optionNumber, 600);
}

TEST(UserMenu, NothingAddedBeyondTheTables) {
    MenuDefinition full = twoItemMenu();
    // The main group is already full, so even a single command finds no place.
    full.groups[0].items.resize(MdfMaxItems);
    AddUserMenu(ReadUserMenu({"TOOLS", "backup"}), full);
    EXPECT_EQ(full.groups[0].items.size(), static_cast<std::size_t>(MdfMaxItems));

    MenuDefinition many = twoItemMenu();
    // The main group still has room here; the full group table alone stops the addition.
    many.groups.resize(MdfMaxGroups);
    AddUserMenu(ReadUserMenu({"TOOLS", "Backup", "backup"}), many);
    EXPECT_EQ(many.groups.size(), static_cast<std::size_t>(MdfMaxGroups));
    EXPECT_EQ(many.groups[0].items.size(), 2u) << "no item that leads to a group not added";

    MenuDefinition none = twoItemMenu();
    // An empty title gives Kind::None, so the pair after it is not used.
    AddUserMenu(ReadUserMenu({"", "Backup", "backup"}), none);
    EXPECT_EQ(none.groups[0].items.size(), 2u);
}

}  // namespace kr::menu
