// Tests of the menu definition reader: a good file with its parents, short
// and damaged files, bad counts and sub-menus, and circles of parents.
#include "menu/definition/menu_definition.h"

#include "menu/definition/security_records.h"

#include <gtest/gtest.h>

namespace kr::menu {
namespace {

// Builds menu definition files in memory and checks what the reader and the writer make of them.
// Small builders join blank-padded texts and 16-bit numbers into 64-byte records, so a test writes
// a file as the sum of its header, group and item records in file order. The builders keep no
// state and check nothing, which lets a test give a count that disagrees with the records after
// it. Reader and writer both answer with a message, empty on success, so the tests compare whole
// messages, record number included.
std::string text(std::string_view s, std::size_t width) {
    std::string out(s);
    out.resize(width, ' ');
    return out;
}

// The fields take 30 + 2 + 2 + 2 = 36 bytes and blanks fill the rest up to 64. The group count is
// whatever the caller says, not the number of groups added afterwards.
std::string header(std::string_view title, int groups, int security = 7) {
    std::string r = text(title, 30) + Int16Bytes(groups) + Int16Bytes(security) + Int16Bytes(0);
    return text(r, 64);
}

// The numbers follow the 30-byte name in the order item count, parent group, parent item, top row,
// help context, ending at byte 40. The two parents are only the stored defaults: an item of a
// lower group that leads to this group overrides them when the file is read.
std::string group(std::string_view name, int items, int parentGroup, int parentItem, int top = 9, int help = 0) {
    std::string r = text(name, 30) + Int16Bytes(items) + Int16Bytes(parentGroup) + Int16Bytes(parentItem) +
                    Int16Bytes(top) + Int16Bytes(help);
    return text(r, 64);
}

// The number part ends at byte 40, so the 24-byte program field completes the 64 bytes without
// more padding. A program text over 24 characters would be cut here, not refused.
std::string item(std::string_view itemText, int option, int lock, std::string_view program, int help = 0) {
    std::string r = text(itemText, 30) + Int16Bytes(option) + Int16Bytes(lock) + Int16Bytes(help) +
                    Int16Bytes(0) + Int16Bytes(0);
    return r + text(program, 24);
}

// Main menu (group 1) leading to groups 2 and 3; group 2 also leads to 3.
std::string goodFile() {
    // Ten records: header 1, group 1 with items at 2 to 5, group 2 with items at 6 to 8, group 3
    // with its item at 9 and 10. The record numbers expected in the malformed-file cases are
    // counted from this layout. Groups 2 and 3 both store the defaults (1, 1), so a resolved
    // parent of group 3 can be told from its default.
    return header("BANK BOOK", 3) + group("MAIN", 3, 0, 0, 8, 10) + item("MAINTENANCE", 0, -1, "*2") +
           item("REPORTS", 0, -1, "*3") + item("", 5, 2, "KRTPOST") + group("MAINT", 2, 1, 1) +
           item("ACCOUNTS", 1, -1, "KRMAINT") + item("MORE REPORTS", 0, -1, "*3") + group("REPORTS", 1, 1, 1) +
           item("LISTING", 1, -1, "^KRRPTMNT");
}

TEST(MenuDefinition, GoodFileGivesGroupsItemsAndParents) {
    MenuDefinition m;
    ASSERT_EQ(ReadMenuDefinition(goodFile(), m), "");
    EXPECT_EQ(m.title, "BANK BOOK");
    EXPECT_EQ(m.securityNumber, 7);
    ASSERT_EQ(m.groups.size(), 3u);
    EXPECT_EQ(m.groups[0].name, "MAIN");
    EXPECT_EQ(m.groups[0].topRow, 8);
    EXPECT_EQ(m.groups[0].helpContext, 10);
    EXPECT_EQ(m.groups[0].items[2].text, " ") << "an all-blank text reads as one blank";
    EXPECT_EQ(m.groups[0].items[2].lockGroup, 2);
    EXPECT_EQ(m.groups[0].items[2].optionNumber, 5);
    EXPECT_EQ(m.groups[0].items[2].program, "KRTPOST");
    EXPECT_EQ(m.groups[2].items[0].program, "^KRRPTMNT");
    // Group 3 is reached from group 1 item 2 and later in file order from
    // group 2 item 2: the later one holds.
    EXPECT_EQ(m.groups[2].parentGroup, 2);
    EXPECT_EQ(m.groups[2].parentItem, 2);
    EXPECT_EQ(m.groups[1].parentGroup, 1);
    EXPECT_EQ(m.groups[1].parentItem, 1);
    EXPECT_EQ(m.groups[0].parentGroup, 0);
}

// Only an item in a lower group may set a parent. If the "*2" in group 3 counted, group 2 would
// get parent 3 item 1 instead of the stored 1 and 2.
TEST(MenuDefinition, SubMenuFromHigherGroupKeepsTheDefaults) {
    // Group 3 leads back to group 2; group 2 keeps its record's defaults.
    const std::string file = header("M", 3) + group("MAIN", 2, 0, 0) + item("A", 0, -1, "*3") + item("B", 1, -1, "X") +
                             group("TWO", 1, 1, 2) + item("C", 1, -1, "Y") + group("THREE", 1, 1, 1) +
                             item("D", 0, -1, "*2");
    MenuDefinition m;
    ASSERT_EQ(ReadMenuDefinition(file, m), "");
    EXPECT_EQ(m.groups[1].parentGroup, 1);
    EXPECT_EQ(m.groups[1].parentItem, 2);
}

// Each case damages one thing. Cuts at a multiple of 64 leave whole records and give "the file
// ends before"; other cuts give "is incomplete" with the bytes found, as 64 * 9 + 10 leaves 10
// bytes of record 10. The files with a bad count stop right after the record holding it or soon
// after, since the count is refused before the records it announces are read.
TEST(MenuDefinition, MalformedFilesNameTheRecord) {
    const std::string good = goodFile();
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty file", "", "the file ends before record 1 (header)"},
        {"short header", good.substr(0, 40), "record 1 (header) is incomplete (40 of 64 bytes)"},
        {"ends inside a group", good.substr(0, 64 * 3), "the file ends before record 4 (group 1, item 2)"},
        {"ends before a group", good.substr(0, 64 * 5), "the file ends before record 6 (group 2)"},
        {"cut record", good.substr(0, 64 * 9 + 10), "record 10 (group 3, item 1) is incomplete (10 of 64 bytes)"},
        {"no groups", header("M", 0) + group("G", 0, 0, 0), "record 1 (header): the group count is 0 (1 to 15 allowed)"},
        {"too many groups", header("M", 16), "record 1 (header): the group count is 16 (1 to 15 allowed)"},
        {"negative items", header("M", 1) + group("G", -3, 0, 0),
         "record 2 (group 1): the item count is -3 (0 to 25 allowed)"},
        {"too many items", header("M", 1) + group("G", 26, 0, 0),
         "record 2 (group 1): the item count is 26 (0 to 25 allowed)"},
        {"sub-menu without number", header("M", 1) + group("G", 1, 0, 0) + item("A", 0, -1, "*X"),
         "record 3 (group 1, item 1): the sub-menu \"*X\" names no group number"},
        {"parent outside", header("M", 2) + group("G", 0, 0, 0) + group("H", 0, 9, 1),
         "record 3 (group 2): the parent group 9 is not a group of the menu"},
        {"parent item outside", header("M", 2) + group("G", 1, 0, 0) + item("A", 1, -1, "P") + group("H", 0, 1, 4),
         "record 4 (group 2): the parent item 4 is not an item of group 1"},
    };
    for (const Case& c : cases) {
        MenuDefinition m;
        // The messages are compared in full, so a change in wording or in record numbering shows
        // up here; the case name tells which row failed.
        EXPECT_EQ(ReadMenuDefinition(c.bytes, m), c.message) << c.what;
    }
}

TEST(MenuDefinition, SubMenuAboveTheGroupCountIsKeptForTheMenuToLeadToGroupOne) {
    const std::string file = header("M", 1) + group("G", 1, 0, 0) + item("A", 0, -1, "*4");
    MenuDefinition m;
    // The number after "*" is accepted although the menu has one group. The program text stays as
    // stored, so SubMenuGroup still gives 4, and the item sets no parent.
    ASSERT_EQ(ReadMenuDefinition(file, m), "");
    EXPECT_EQ(SubMenuGroup(m.groups[0].items[0].program), 4);
    EXPECT_EQ(m.groups[0].parentGroup, 0);
}

// Both parents exist and name real items, so the range checks pass and only the walk up the
// parents can find the circle: 2 leads to 3 and 3 leads back to 2, never reaching a group with
// parent 0. The "*2" in group 3 does not help, because it comes from a higher group.
TEST(MenuDefinition, CircleOfParentsIsReported) {
    // Group 1 is the top; groups 2 and 3 name each other as parents and no
    // lower group leads to either of them.
    const std::string file = header("M", 3) + group("MAIN", 1, 0, 0) + item("A", 1, -1, "P") + group("TWO", 1, 3, 1) +
                             item("B", 1, -1, "Q") + group("THREE", 1, 2, 1) + item("C", 0, -1, "*2");
    MenuDefinition m;
    EXPECT_EQ(ReadMenuDefinition(file, m),
              "the parents of the groups lead round in a circle: group 2 never reaches the top menu");
    // A group that is its own parent.
    const std::string self = header("M", 1) + group("MAIN", 1, 1, 1) + item("A", 1, -1, "P");
    EXPECT_EQ(ReadMenuDefinition(self, m),
              "the parents of the groups lead round in a circle: group 1 never reaches the top menu");
}

// Group 3 is the telling one: the writer stores its defaults (1, 1), yet the second read must give
// parent group 2 again. That value can only come from resolving the items anew.
TEST(MenuDefinition, WriteThenReadGivesTheSameMenu) {
    MenuDefinition m;
    ASSERT_EQ(ReadMenuDefinition(goodFile(), m), "");
    std::string bytes;
    ASSERT_EQ(WriteMenuDefinition(m, bytes), "");
    MenuDefinition again;
    ASSERT_EQ(ReadMenuDefinition(bytes, again), "");
    ASSERT_EQ(again.groups.size(), m.groups.size());
    for (std::size_t g = 0; g < m.groups.size(); ++g) {
        EXPECT_EQ(again.groups[g].name, m.groups[g].name);
        EXPECT_EQ(again.groups[g].parentGroup, m.groups[g].parentGroup);
        ASSERT_EQ(again.groups[g].items.size(), m.groups[g].items.size());
        for (std::size_t i = 0; i < m.groups[g].items.size(); ++i) {
            EXPECT_EQ(again.groups[g].items[i].program, m.groups[g].items[i].program);
            EXPECT_EQ(again.groups[g].items[i].lockGroup, m.groups[g].items[i].lockGroup);
        }
    }
}

// The same menu is mended one step at a time, so each call meets just the next obstacle: no
// groups, then a program of 25 characters where 24 fit, then option 40000, above the 16-bit limit
// of 32767.
TEST(MenuDefinition, WriteRefusesWhatDoesNotFit) {
    MenuDefinition m;
    m.title = "T";
    std::string none;
    EXPECT_EQ(WriteMenuDefinition(m, none), "the menu has 0 groups (1 to 15 allowed)");
    m.groups.resize(1);
    m.groups[0].items.resize(1);
    m.groups[0].items[0].program = std::string(25, 'P');
    std::string bytes;
    EXPECT_EQ(WriteMenuDefinition(m, bytes), "group 1, item 1: the program is longer than 24 characters");
    m.groups[0].items[0].program = "P";
    m.groups[0].items[0].optionNumber = 40000;
    EXPECT_EQ(WriteMenuDefinition(m, bytes), "group 1, item 1: a number does not fit 16 bits");
}

}  // namespace
}  // namespace kr::menu
