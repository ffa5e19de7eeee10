// The data-file location rule: resource, user, company and work directories.
#include "lib/data_file_location.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kr::lib {
namespace {

SuiteLocations sampleSuite() {
    SuiteLocations s;
    s.baseDirectory = "C:\\VELT";
    s.driveFor = [](std::string_view key) -> std::string {
        if (key == "LOW") return "E:";
        if (key == "KR") return "D:";
        if (key == "KRW") return "F:";
        if (key == "GL") return "G:";
        if (key == "GLW") return "H:";
        if (key == "SXW") return "W:";
        return "C:";
    };
    s.userDirectory = "USER1";
    s.workDirectory = "WORK1";
    s.currentCompany = "CO1";
    s.dictionaryOwner = "OWNER-FROM-SETTINGS";
    return s;
}

TEST(GetFilePathAndOwner, PathTable) {
    const SuiteLocations suite = sampleSuite();
    struct Case { std::string name, path; } cases[] = {
        {"KRZOOM.ZDF", "E:\\VELT\\RESOURCE"},
        {"SXZOOM.ZDF", "E:\\VELT\\RESOURCE"},
        {"FILE.DDF", "E:\\VELT\\RESOURCE"},
        {"SXUSER", "C:\\VELT\\USER1"},
        {"sxuser", "C:\\VELT\\USER1"},
        {"SXSEC.", "W:\\VELT\\WORK1"},       // has a "." : work directory, not user directory
        {"KRRECON", "D:\\VELT\\CO1"},
        {"GLCHART.001", "G:\\VELT\\CO1"},    // G/L company data despite its "."
        {"GLWORK.TMP", "H:\\VELT\\WORK1"},
        {"KRREC.TMP", "F:\\VELT\\WORK1"},
        {"D:\\ELSE\\KRRECON", ""},           // carries its own drive
    };
    for (const auto& c : cases) EXPECT_EQ(GetFilePathAndOwner(c.name, "", suite).path, c.path) << c.name;
}

TEST(GetFilePathAndOwner, OwnerNameComesFromTheSettings) {
    const SuiteLocations suite = sampleSuite();
    EXPECT_EQ(GetFilePathAndOwner("FILE.DDF", "", suite).owner, std::string("OWNER-FROM-SETTINGS\0", 20));
    EXPECT_EQ(GetFilePathAndOwner("X:FILE.DDF", "", suite).owner, std::string("OWNER-FROM-SETTINGS\0", 20));
    EXPECT_EQ(GetFilePathAndOwner("KRRECON", "", suite).owner, std::string(1, '\0'));
    EXPECT_EQ(GetFilePathAndOwner("KRRECON", "ABC", suite).owner, std::string("ABC\0", 4));

    SuiteLocations noOwner = suite;
    noOwner.dictionaryOwner.clear();
    EXPECT_THROW(GetFilePathAndOwner("FILE.DDF", "", noOwner), std::runtime_error);
    EXPECT_NO_THROW(GetFilePathAndOwner("KRZOOM.ZDF", "", noOwner));
}

}  // namespace
}  // namespace kr::lib
