// Tests of the kr-menu compiler: source errors by line, the round trip
// source -> file -> source -> file, and the installed menu of the module
// (compiled from its source, every screen and program reachable, lock
// groups) with the templates of its files.
#include "platform/tools/kr-menu/menu_source.h"

#include "platform/recman/template_format.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace kr::tools {
namespace {

// Gives an empty string when the file cannot be opened, so a missing file shows up as a failed
// expectation in the test that reads it.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// KR_SOURCE_DIR must be defined by the build as a string literal. It lets the tests find the
// installed files whatever directory they run in.
const std::string kInstall = std::string(KR_SOURCE_DIR) + "/install";

// Each source has one fault and must give exactly the message beside it. Messages that begin with
// a line number come from the parser; the others, apart from the missing menu line, come from the
// checks that follow parsing. A new check in CompileMenuSource can change which message a source
// gets first.
TEST(MenuSource, ErrorsNameTheLine) {
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"", "the source has no menu line"},
        {"# only a comment\n", "the source has no menu line"},
        {"group \"G\"\n", "line 1: the menu line comes first"},
        {"menu \"M\"\nitem \"A\" program=X\n", "line 2: an item before the first group"},
        {"menu \"M\"\nmenu \"N\"\n", "line 2: the menu line is given twice"},
        {"menu M\n", "line 1: menu needs its text in double quotes"},
        {"menu \"M\n", "line 1: a quoted text has no closing quote"},
        {"menu \"M\"\nbox \"B\"\n", "line 2: a line begins with menu, group or item"},
        {"menu \"M\"\ngroup \"G\" top=x\n", "line 2: bad top \"x\" for group"},
        {"menu \"M\"\ngroup \"G\" colour=3\n", "line 2: bad colour \"3\" for group"},
        {"menu \"M\"\ngroup \"G\" parent=1\n", "line 2: bad parent \"1\" for group"},
        {"menu \"M\"\ngroup \"G\"\n  item \"A\" option=70000 program=X\n", "line 3: bad option \"70000\" for item"},
        {"menu \"M\"\ngroup \"G\"\n  item \"A\" option=1\n", "line 3: an item needs program="},
        {"menu \"M\"\ngroup \"G\"\n  item \"A\" stray program=X\n", "line 3: \"stray\" is not a setting of item"},
        {"menu \"M\"\ngroup \"G\"\n  item \"A\" program=*5\n",
         "group 1, item \"A\": the sub-menu \"*5\" names no group of the menu (1 to 1)"},
        {"menu \"M\"\ngroup \"G\"\n  item \"A\" lock=5 program=X\n",
         "group 1, item \"A\": lock group 5 (-1 or 1 to 4 allowed)"},
        {"menu \"A TITLE OF MORE THAN THIRTY CHARS\"\ngroup \"G\"\n", "the title is longer than 30 characters"},
        {"menu \"M\"\ngroup \"G\" parent=2.1\n  item \"A\" program=*2\ngroup \"H\" parent=1.1\n  item \"B\" program=*1\n",
         "the parents of the groups lead round in a circle: group 1 never reaches the top menu"},
    };
    for (const auto& c : cases) {
        // Filled beforehand so that the second expectation proves a failed compile clears the
        // caller's string.
        std::string bytes = "left over";
        EXPECT_EQ(CompileMenuSource(c.source, bytes), c.message) << c.source;
        EXPECT_EQ(bytes, "") << c.source;
    }
}

// The source gathers the awkward cases: CR LF line ends, a trailing comment, "#" and a comma
// inside quotes, an empty item text, a disabled program, a program with a blank, and items that
// leave settings to their defaults.
TEST(MenuSource, RoundTripThroughTheFile) {
    const std::string source =
        "menu \"TEST MENU\" security=300 word=5  # trailing comment\r\n"
        "group \"MAIN\" top=8 help=10 parent=0.0\r\n"
        "  item \"ONE\" option=1 lock=-1 help=11 program=KRMAINT\r\n"
        "  item \"\" option=2 lock=3 help=12 words=4,5 program=\"^KRPEND\"\r\n"
        "  item \"SUB, WITH COMMA\" program=\"*2\"\r\n"
        "\r\n"
        "group \"SUB # NOT A COMMENT\" top=12 parent=1.3\r\n"
        "  item \"CMD\" option=600 program=\"DIR /W\"\r\n";
    std::string bytes;
    ASSERT_EQ(CompileMenuSource(source, bytes), "");
    // One menu, two groups and four items make seven statements at 64 bytes each, 448 bytes in
    // all. A statement added to the source changes this number.
    ASSERT_EQ(bytes.size(), 7u * 64u);
    menu::MenuDefinition m;
    ASSERT_EQ(menu::ReadMenuDefinition(bytes, m), "");
    EXPECT_EQ(m.title, "TEST MENU");
    EXPECT_EQ(m.securityNumber, 300);
    EXPECT_EQ(m.headerWord, 5);
    // The empty text of the source comes back as one blank. MenuSourceText must undo this, or the
    // listing compiled below would differ from the source.
    EXPECT_EQ(m.groups[0].items[1].text, " ");
    // The second number of words=4,5 lands in word39, which shows that the pair is not swapped.
    EXPECT_EQ(m.groups[0].items[1].word39, 5);
    EXPECT_EQ(m.groups[0].items[2].text, "SUB, WITH COMMA");
    EXPECT_EQ(m.groups[1].name, "SUB # NOT A COMMENT");
    EXPECT_EQ(m.groups[1].items[0].program, "DIR /W");
    // Group 2 is opened by the third item of group 1 and also names parent=1.3, so the link and
    // the default agree on 3.
    EXPECT_EQ(m.groups[1].parentItem, 3);

    std::string again;
    // Compiling the listing must give the same bytes, so anything MenuSourceText drops or changes
    // in this menu fails here. The listing is printed on failure to show which setting it was.
    ASSERT_EQ(CompileMenuSource(MenuSourceText(m), again), "");
    EXPECT_EQ(again, bytes) << MenuSourceText(m);
}

// Guards against editing the menu source without compiling it again, or changing the definition
// file by hand: the two must match byte for byte.
TEST(InstalledMenu, CompiledFileMatchesItsSource) {
    std::string bytes;
    // If the source file is missing, its empty text fails here with "the source has no menu line".
    ASSERT_EQ(CompileMenuSource(readFile(kInstall + "/menu/krmenu.src"), bytes), "");
    EXPECT_EQ(bytes, readFile(kInstall + "/menu/resource/KRMENU.MDF"))
        << "compile install/menu/krmenu.src again with kr-menu";
}

// Walks the installed menu from group 1 through its sub-menu items and notes every program met
// with its option numbers and lock groups. Items in a group that is never reached are not
// recorded, so their programs count as missing too.
TEST(InstalledMenu, EveryScreenAndProgramIsReachable) {
    menu::MenuDefinition m;
    ASSERT_EQ(menu::ReadMenuDefinition(readFile(kInstall + "/menu/resource/KRMENU.MDF"), m), "");
    // Groups reached from the main group through sub-menu items.
    std::set<int> reached = {1};
    // Groups that have been reached but whose items have not been looked at yet.
    std::vector<int> todo = {1};
    std::map<std::string, std::set<int>> options;  // program -> option numbers
    std::map<std::string, std::set<int>> locks;    // program + option -> lock group
    while (!todo.empty()) {
        const int g = todo.back();
        todo.pop_back();
        // Groups are numbered from 1 but stored from 0, hence g - 1.
        for (const menu::DefinitionItem& item : m.groups[static_cast<std::size_t>(g - 1)].items) {
            if (const int k = menu::SubMenuGroup(item.program); k > 0) {
                // insert reports true only for a group not seen before, so each group is queued
                // once and the walk ends even if sub-menus lead back to each other.
                if (reached.insert(k).second) todo.push_back(k);
                continue;
            }
            options[item.program].insert(item.optionNumber);
            // The key is the program, a blank and the option, such as "KRTPOST 0". A set is kept
            // because the same pair may stand in several places of the menu.
            locks[item.program + " " + std::to_string(item.optionNumber)].insert(item.lockGroup);
        }
    }
    EXPECT_EQ(reached.size(), m.groups.size()) << "every group is reached from the main menu";
    // The sets must match exactly, so an extra option fails as well as a missing one. A program
    // never met gives an empty set here and fails the comparison.
    EXPECT_EQ(options["KRMAINT"], (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(options["KRRPTMNT"], (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    for (const char* program : {"KRTRNENT", "KRTPOST", "KRPOST", "KRPEND"})
        EXPECT_EQ(options.count(program), 1u) << program;
    const std::map<std::string, int> expected = {
        {"KRTRNENT 0", -1}, {"KRTPOST 0", 2}, {"KRPOST 0", 2},  {"KRPEND 0", 4},   {"KRRPTMNT 7", 2},
        {"KRRPTMNT 5", 1},  {"KRRPTMNT 6", 3}, {"KRRPTMNT 8", 3}, {"KRRPTMNT 1", -1}, {"KRMAINT 1", -1},
    };
    // Equality with a set of one number means that every place offering this program and option
    // uses the same lock group; two different ones would fail.
    for (const auto& [item, lock] : expected) EXPECT_EQ(locks[item], (std::set<int>{lock})) << item;
}

// Checks that the template of each listed file parses and has the expected record length and
// number of keys. A change to a template must be matched in this table.
TEST(InstalledMenu, TemplatesOfTheMenuFiles) {
    const struct {
        const char* name;
        int recordLength;
        int keys;
    } files[] = {{"SXSEC.", 20, 1},   {"SXPRNTR.", 255, 1}, {"LOCKFILE", 50, 1},
                 {"KRPARAMS", 255, 2}, {"GLONE", 255, 1},    {"GLCHART.001", 65, 1}};
    for (const auto& f : files) {
        recman::FileDefinition def;
        std::string error;
        // Asserted rather than expected, because def has no meaningful content to compare after a
        // failed parse.
        ASSERT_TRUE(recman::parseTemplate(readFile(kInstall + "/templates/" + f.name + ".tpl"), def, error))
            << f.name << ": " << error;
        EXPECT_EQ(def.recordLength, f.recordLength) << f.name;
        EXPECT_EQ(static_cast<int>(def.keys.size()), f.keys) << f.name;
    }
    // The fixture chart: one 65-byte record a line.
    std::ifstream in(kInstall + "/fixtures/GLCHART.001");
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        // getline removes the newline, so 65 counts the record alone, the same length as in the
        // GLCHART.001 template. A carriage return at the end would count as a 66th character.
        EXPECT_EQ(line.size(), 65u) << "line " << lines;
    }
    // A missing or empty fixture would run the loop zero times and pass unnoticed without this.
    EXPECT_GT(lines, 0);
}

}  // namespace
}  // namespace kr::tools
