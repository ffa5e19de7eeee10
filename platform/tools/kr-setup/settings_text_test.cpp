// The text kr-setup writes into kr.conf and the names it gives a new
// station's directories.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/runtime/dos/installation_settings.h"
#include "platform/tools/kr-setup/settings_text.h"

namespace kr::setup {
namespace {

// Checks the settings text mostly by a round trip: a test appends sections to this small base
// text, reads the result back with the runtime's own parser and looks at the companies, stations
// or viewer command that come out. The base holds no company or station, so a test adds the ones
// it needs. The last test works on two files of the source tree instead of fixed text alone.
const char* kBase =
    "[installation]\nbase_directory = C:\\SUITE\nprogram_directory = /opt/kr\n"
    "[drives]\nC = drive_c\n[module_drives]\nSX = C C\nLOW = C\n";

rt::InstallationSettings parsed(const std::string& text) {
  rt::InstallationSettings s;
  std::string error;
  // EXPECT, since gtest's ASSERT macros cannot return from a function with a result; after a parse
  // error the test runs on with whatever s holds.
  EXPECT_TRUE(rt::InstallationSettings::parse(text, "kr.conf", "/srv/kr", s, error)) << error << "\n" << text;
  return s;
}

TEST(SettingsTextTest, NewInstallationGetsItsProgramDirectory) {
  std::string text;
  std::string error;
  ASSERT_TRUE(newSettingsText("a\nprogram_directory = @PROGRAM_DIRECTORY@\nb\n", "/work/build/bin", text, error));
  EXPECT_EQ(text, "a\nprogram_directory = /work/build/bin\nb\n");
  // Without the mark there is nowhere to put the directory, so a fixed path is refused and the
  // message has to name the mark.
  EXPECT_FALSE(newSettingsText("program_directory = /fixed\n", "/x", text, error));
  EXPECT_NE(error.find("@PROGRAM_DIRECTORY@"), std::string::npos);
}

TEST(SettingsTextTest, SectionsAddedKeepTheLinesBeforeThem) {
  // With no line break at the end, a section header appended as is would become part of this
  // comment line.
  std::string text = std::string(kBase) + "; the last line has no line break";
  appendCompany(text, "ACME", "ACME TOOLS, INC.");
  rt::StationSettings station{"S1", "USER1", "WORK001", "ACME"};
  appendStation(text, station);
  // rfind from position 0 matches only at the start, so this proves the old text is unchanged and
  // was given its missing line break.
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
  // Number 1 is taken by S1's directories, 2 by the company USER2 and 3 by the new company
  // WORK003. One clash rules out the number for both names, so the pair is USER4 and WORK004, not
  // USER3 and WORK002.
  ASSERT_TRUE(chooseStationDirectories(&s, "WORK003", next));
  EXPECT_EQ(next.userDirectory, "USER4");
  EXPECT_EQ(next.workDirectory, "WORK004");
  EXPECT_EQ(defaultStationName(&s), "S2");
}

// A file that cannot be opened gives an empty text; the callers' ASSERTs on the mark and on the
// command line then fail.
std::string sourceFile(const std::string& path) {
  std::ifstream in(std::string(KR_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The viewer a new installation gets, as install/kr.conf gives it and as the
// settings document shows it: less cutting wide lines (-S) with a prompt of
// its own, which names no file.
TEST(SettingsTextTest, InstalledViewerIsTheOneTheSettingsDocumentShows) {
  std::string text;
  std::string error;
  ASSERT_TRUE(newSettingsText(sourceFile("install/kr.conf"), "/opt/kr", text, error)) << error;
  appendCompany(text, "DEMO", "DEMO COMPANY");
  const std::vector<std::string> installed = parsed(text).viewerCommand();

  const std::string schema = sourceFile("platform/runtime/dos/settings_schema.md");
  // If the phrase is missing, the inner find gives npos, the outer search from there finds nothing
  // either, and the ASSERT stops the test.
  const std::size_t shown = schema.find("command = ", schema.find("A new installation gets"));
  ASSERT_NE(shown, std::string::npos);
  const std::string line = schema.substr(shown, schema.find('\n', shown) - shown);
  std::string minimal = kBase;
  appendCompany(minimal, "DEMO", "DEMO COMPANY");
  // Both commands go through the same parser, so quoting is compared by its effect and not by its
  // spelling.
  const std::vector<std::string> documented = parsed(minimal + "[viewer]\n" + line + "\n").viewerCommand();
  EXPECT_EQ(installed, documented);

  ASSERT_GE(installed.size(), 3u);
  EXPECT_EQ(installed[0], "less");
  EXPECT_EQ(installed[1], "-RS");
  const std::string prompt = installed.back();
  EXPECT_EQ(prompt.rfind("-P<q>=Return to Menu", 0), 0u) << prompt;
  // In a less prompt these stand for the file's name, its index and the number of files.
  for (const char* name : {"%f", "%F", "%i", "%m"}) EXPECT_EQ(prompt.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace kr::setup
