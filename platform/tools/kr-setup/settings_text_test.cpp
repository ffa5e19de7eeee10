// The text kr-setup writes into kr.conf and the names it gives a new
// station's directories.
#include <gtest/gtest.h>

#include "platform/runtime/dos/installation_settings.h"
#include "platform/tools/kr-setup/settings_text.h"

namespace kr::setup {
namespace {

// Checks the text that kr-setup adds to kr.conf by building it and, for the sections, parsing the
// result with the runtime's own settings reader. The tests start from this minimal installation,
// append companies and stations to it, and look them up in the parsed settings. The same parsed
// settings then serve as input for choosing a new station's directories and name.
const char* kBase =
    "[installation]\nbase_directory = C:\\SUITE\nprogram_directory = /opt/kr\n"
    "[drives]\nC = drive_c\n[module_drives]\nSX = C C\nLOW = C\n";

// EXPECT rather than ASSERT, because ASSERT's bare return does not compile in a function that
// returns a value.
rt::InstallationSettings parsed(const std::string& text) {
  rt::InstallationSettings s;
  std::string error;
  EXPECT_TRUE(rt::InstallationSettings::parse(text, "kr.conf", "/srv/kr", s, error)) << error << "\n" << text;
  return s;
}

TEST(SettingsTextTest, NewInstallationGetsItsProgramDirectory) {
  std::string text;
  std::string error;
  ASSERT_TRUE(newSettingsText("a\nprogram_directory = @PROGRAM_DIRECTORY@\nb\n", "/work/build/bin", text, error));
  EXPECT_EQ(text, "a\nprogram_directory = /work/build/bin\nb\n");
  EXPECT_FALSE(newSettingsText("program_directory = /fixed\n", "/x", text, error));
  EXPECT_NE(error.find("@PROGRAM_DIRECTORY@"), std::string::npos);
}

TEST(SettingsTextTest, SectionsAddedKeepTheLinesBeforeThem) {
  std::string text = std::string(kBase) + "; the last line has no line break";
  appendCompany(text, "ACME", "ACME TOOLS, INC.");
  rt::StationSettings station{"S1", "USER1", "WORK001", "ACME"};
  appendStation(text, station);
  // rfind from position 0 is a "starts with" test: the old text must come first, unchanged, with a
  // line break added after its open last line.
  EXPECT_EQ(text.rfind(std::string(kBase) + "; the last line has no line break\n", 0), 0u);
  const rt::InstallationSettings s = parsed(text);
  ASSERT_NE(s.company("ACME"), nullptr);
  EXPECT_EQ(s.company("ACME")->name, "ACME TOOLS, INC.");
  ASSERT_NE(s.station("S1"), nullptr);
  EXPECT_EQ(s.station("S1")->workDirectory, "WORK001");
}

TEST(SettingsTextTest, StationDirectoriesAvoidEveryNameInUse) {
  rt::StationSettings first;
  ASSERT_TRUE(chooseStationDirectories(nullptr, "DEMO", first));
  EXPECT_EQ(first.userDirectory, "USER1");
  EXPECT_EQ(first.workDirectory, "WORK001");
  EXPECT_EQ(defaultStationName(nullptr), "S1");

  // Station 1 exists, a company is called USER2 and a new company WORK003.
  std::string text = kBase;
  appendCompany(text, "DEMO", "DEMO COMPANY");
  appendCompany(text, "USER2", "A COMPANY NAMED LIKE A DIRECTORY");
  appendStation(text, {"S1", "USER1", "WORK001", "DEMO"});
  const rt::InstallationSettings s = parsed(text);
  rt::StationSettings next;
  // Number 1 is taken by S1, 2 by the company USER2 and 3 by the new company WORK003. Both names
  // share one number, so the free WORK002 is passed over and 4 is chosen.
  ASSERT_TRUE(chooseStationDirectories(&s, "WORK003", next));
  EXPECT_EQ(next.userDirectory, "USER4");
  EXPECT_EQ(next.workDirectory, "WORK004");
  EXPECT_EQ(defaultStationName(&s), "S2");
}

}  // namespace
}  // namespace kr::setup
