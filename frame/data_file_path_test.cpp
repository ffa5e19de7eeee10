// The directory rule of the file slots, as a table.
#include "frame/data_file_path.h"

#include <gtest/gtest.h>

#include <array>

namespace kr::frame {
namespace {

struct Fixture {
    CommonBlock block;
    std::array<unsigned char, 512> area{};
    Fixture() {
        // The module list as the suite defines it: three characters per code,
        // SX first, KR at index 10.
        block.ModuleCodeList = "SX GL AR AP PR OE IC PO JC FA KR ";
        block.DriveTableOffset = 52;
        block.DataDirectory = "\\VELT";
        block.SubDirectory = {"\\CO1", "\\WORK1", "\\USER1"};
        for (int m = 0; m < 14; ++m) {  // data drive then work drive per module
            area[static_cast<std::size_t>(52 + 2 * m)] = static_cast<unsigned char>('A' + m);
            area[static_cast<std::size_t>(53 + 2 * m)] = static_cast<unsigned char>('a' + m);
        }
    }
    std::string resolve(std::string_view name) const {
        return ResolveDataFilePath(block, name, [this](int n) { return area[static_cast<std::size_t>(n)]; });
    }
};

TEST(ResolveDataFilePath, DirectoryRuleTable) {
    Fixture f;
    struct Case { std::string name; int module; std::string dir; } cases[] = {
        {"KRRECON", 10, "K:\\VELT\\CO1"},       // company data: module data drive
        {"KRREC.TMP", 10, "k:\\VELT\\WORK1"},   // work file: module work drive
        {"KRTRAN.TMP", 10, "k:\\VELT\\WORK1"},
        {"SXSEC.", 0, "a:\\VELT\\USER1"},       // system manager's file with "." : user directory
        {"SXUSER", 0, "A:\\VELT\\CO1"},
        {"GLCHART.001", 1, "b:\\VELT\\WORK1"},  // the frame's rule (the menu has its own for GL)
        {"LOCKFILE", 0, "A:\\VELT\\CO1"},       // "LO" is no module code: module 0
        {"ZZWORK.TMP", 0, "a:\\VELT\\WORK1"},  // module 0 drives, but not the user directory
        {"krrecon", 10, "K:\\VELT\\CO1"},
        {"APKR", 3, "D:\\VELT\\CO1"},
        {"PRKR", 4, "E:\\VELT\\CO1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ModuleIndexOf(f.block, c.name), c.module) << c.name;
        EXPECT_EQ(f.resolve(c.name), c.dir) << c.name;
    }
}

}  // namespace
}  // namespace kr::frame
