// The data-file location rule: resource, user, company and work directories.
#include "lib/data_file_location.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kr::lib {
namespace {

// Checks the path and owner name that the location rule gives for sample file names, first over a
// hand-built suite and then over parsed installation settings. The suite below gives each listed
// drive key a letter of its own, so a rule that asked for the wrong key would show up in the
// expected path. The last test sends configuration text through the parser into the second
// overload.
SuiteLocations sampleSuite() {
    SuiteLocations s;
    s.baseDirectory = "C:\\VELT";
    // Keys not listed, such as "SX", fall through to "C:".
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
    // KRREC.TMP shows how a path is put together: key "KRW" gives F:, the base directory adds
    // \VELT without its own C:, and the station's work directory ends it, with no trailing
    // backslash.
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
    // The explicit length 20 keeps the closing zero byte in the comparison: 19 characters of owner
    // name plus the zero.
    EXPECT_EQ(GetFilePathAndOwner("FILE.DDF", "", suite).owner, std::string("OWNER-FROM-SETTINGS\0", 20));
    // A drive in the name does not stop the look-up of the dictionary owner.
    EXPECT_EQ(GetFilePathAndOwner("X:FILE.DDF", "", suite).owner, std::string("OWNER-FROM-SETTINGS\0", 20));
    EXPECT_EQ(GetFilePathAndOwner("KRRECON", "", suite).owner, std::string(1, '\0'));
    EXPECT_EQ(GetFilePathAndOwner("KRRECON", "ABC", suite).owner, std::string("ABC\0", 4));

    SuiteLocations noOwner = suite;
    noOwner.dictionaryOwner.clear();
    EXPECT_THROW(GetFilePathAndOwner("FILE.DDF", "", noOwner), std::runtime_error);
    // A resource file shares the dictionary's directory but does not need the owner setting.
    EXPECT_NO_THROW(GetFilePathAndOwner("KRZOOM.ZDF", "", noOwner));
}

TEST(GetFilePathAndOwner, FromTheInstallationSettings) {
    // "KR = D E" gives D: for KR data and E: for its work files, as the paths expected for KRRECON
    // and KRREC.TMP show.
    const std::string conf =
        "[installation]\nbase_directory = C:\\SUITE\nprogram_directory = /bin\n"
        "[drives]\nC = c\nD = d\nE = e\n"
        "[module_drives]\nSX = C C\nKR = D E\nLOW = E\n"
        "[company DEMO]\nname = DEMO\n"
        "[station S1]\nuser_directory = USER1\nwork_directory = WORK001\ncompany = DEMO\n";
    rt::InstallationSettings settings;
    std::string error;
    ASSERT_TRUE(rt::InstallationSettings::parse(conf, "kr.conf", "/tmp", settings, error)) << error;
    const rt::StationSettings& station = *settings.station("S1");
    EXPECT_EQ(GetFilePathAndOwner("KRZOOM.ZDF", "", settings, station).path, "E:\\SUITE\\RESOURCE");
    EXPECT_EQ(GetFilePathAndOwner("KRRECON", "", settings, station).path, "D:\\SUITE\\DEMO");
    EXPECT_EQ(GetFilePathAndOwner("KRREC.TMP", "", settings, station).path, "E:\\SUITE\\WORK001");
    EXPECT_EQ(GetFilePathAndOwner("SXUSER", "", settings, station).path, "C:\\SUITE\\USER1");
    // Caught by hand because the message must name the missing setting, which EXPECT_THROW alone
    // would not look at.
    try {
        GetFilePathAndOwner("FILE.DDF", "", settings, station);
        FAIL() << "no owner name is set";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("dictionary_owner"), std::string::npos) << e.what();
    }

    rt::InstallationSettings withOwner;
    ASSERT_TRUE(rt::InstallationSettings::parse(conf + "[secrets]\ndictionary_owner = TESTOWNR\n", "kr.conf",
                                                "/tmp", withOwner, error))
        << error;
    EXPECT_EQ(GetFilePathAndOwner("FILE.DDF", "", withOwner, *withOwner.station("S1")).owner,
              std::string("TESTOWNR\0", 9));
}

}  // namespace
}  // namespace kr::lib
