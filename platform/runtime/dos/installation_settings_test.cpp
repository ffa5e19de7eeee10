// The installation settings reader: a full file, defaults, and malformed
// files, each refused with a message naming the line.
#include "platform/runtime/dos/installation_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/runtime/dos/dos_test_support.h"

namespace kr::rt {
namespace {

// Runs the settings reader over one complete sample text and over copies of it with a single edit.
// The first tests check that the sample is read in full; the later ones replace or remove a piece
// and look for the expected message. Most run on text in memory, and the last goes through a real
// file in a scratch directory. The expected line numbers count from the comment that opens the
// sample, so adding or removing a line in it means adjusting them.
const char* const kFull = R"(; installation of the tests
[installation]
base_directory = c:\suite
program_directory = bin
pause_pass_microseconds = 0

[drives]
C = drive_c
d = /srv/kr/drive_d/

[module_drives]
SX = C C
KR = C D
gl = D D
LOW = D

[company DEMO]
name = Demo Company Ltd.

[station s1]
user_directory = user1
work_directory = WORK001
company = demo

[area]
lock_retry_limit = 9
message_delay = 65535

[secrets]
dictionary_owner = OWNER123

[viewer]
command = less  -R "-P<q>=Return to Menu  ?e(END):line %lb." -S

[shell]
allowed = no

[printers]
lpt1 = spool/lpt1.prn

[outside_programs]
installed = SXVIEW vqzoom

[kr-setup]
anything = kept for its own reader
)";

// Fixes the source name and home that the expected messages and paths are built on. The home
// directory need not exist, as the text is passed in directly.
bool parse(const std::string& text, InstallationSettings& s, std::string& error) {
  return InstallationSettings::parse(text, "kr.conf", "/home/kr", s, error);
}

TEST(InstallationSettings, ReadsEverySection) {
  InstallationSettings s;
  std::string error;
  // ASSERT rather than EXPECT, because the lookups below would throw or read through null if
  // parsing had failed.
  ASSERT_TRUE(parse(kFull, s, error)) << error;
  EXPECT_EQ(s.drives().at('C'), "/home/kr/drive_c");
  // The sample writes this path with a closing slash, which is dropped, and the drive letter in
  // lower case.
  EXPECT_EQ(s.drives().at('D'), "/srv/kr/drive_d");
  EXPECT_EQ(s.baseDirectory(), "C:\\SUITE");
  EXPECT_EQ(s.dataRoot(), "\\SUITE");
  EXPECT_EQ(s.startDrive(), 'C');
  EXPECT_EQ(s.driveFor("KR"), 'C');
  EXPECT_EQ(s.driveFor("KRW"), 'D');
  EXPECT_EQ(s.driveFor("GL"), 'D');
  EXPECT_EQ(s.driveFor("AP"), 'C');   // no drives of its own: the system manager's
  EXPECT_EQ(s.driveFor("LOW"), 'D');
  // Module 0 SX "CC", module 1 GL "DD", 2-9 as SX, module 10 KR "CD", 11-13 as SX.
  EXPECT_EQ(s.driveTable(), "CCDD" + std::string(16, 'C') + "CD" + std::string(6, 'C'));
  ASSERT_NE(s.station("S1"), nullptr);
  EXPECT_EQ(s.station("s1")->userDirectory, "USER1");
  EXPECT_EQ(s.station("S1")->workDirectory, "WORK001");
  EXPECT_EQ(s.station("S1")->company, "DEMO");
  EXPECT_EQ(s.company("DEMO")->name, "Demo Company Ltd.");
  EXPECT_EQ(s.areaDefaults().lockRetryLimit, 9);
  EXPECT_EQ(s.areaDefaults().messageDelay, 65535);
  EXPECT_EQ(s.areaDefaults().normalBackground, 1);  // default
  // 0 is the lowest value allowed and differs from the default of 100, so this shows that the line
  // was really read.
  EXPECT_EQ(s.pausePassMicroseconds(), 0);
  EXPECT_EQ(s.dictionaryOwner().value_or(""), "OWNER123");
  // The two blanks after "less" only separate words, while the two inside the quotes are kept.
  EXPECT_EQ(s.viewerCommand(),
            (std::vector<std::string>{"less", "-R", "-P<q>=Return to Menu  ?e(END):line %lb.", "-S"}));
  EXPECT_FALSE(s.shellAllowed());
  EXPECT_EQ(s.printerDevices().at("LPT1"), "/home/kr/spool/lpt1.prn");
  EXPECT_TRUE(s.outsideProgramInstalled("VQZOOM"));
  EXPECT_FALSE(s.outsideProgramInstalled("SXDATE"));
  EXPECT_EQ(s.stationAreaPath("s1"), "/home/kr/stations/S1.area");
  ASSERT_NE(s.raw().find("kr-setup"), nullptr);  // left to its own reader
}

TEST(InstallationSettings, ProgramDirectoryOverride) {
  InstallationSettings s;
  std::string error;
  ASSERT_TRUE(parse(kFull, s, error)) << error;
  ::unsetenv(kProgramDirectoryVariable);
  // "bin" in the sample is relative and is taken from home. The variable is cleared first so that
  // a value from the surrounding shell cannot decide the result.
  EXPECT_EQ(s.programDirectory(), "/home/kr/bin");
  ::setenv(kProgramDirectoryVariable, "/tmp/testbin", 1);
  // The same object gives a new answer without being parsed again, because the variable is read at
  // each call.
  EXPECT_EQ(s.programDirectory(), "/tmp/testbin");
  ::unsetenv(kProgramDirectoryVariable);
}

TEST(InstallationSettings, MissingOwnerIsNamed) {
  std::string text = kFull;
  // 27 is the length of the whole entry, so a blank line remains and [secrets] is left empty.
  text.replace(text.find("dictionary_owner = OWNER123"), 27, "");
  InstallationSettings s;
  std::string error;
  // A missing owner is no fault while reading; it is reported only when someone asks for it.
  ASSERT_TRUE(parse(text, s, error)) << error;
  std::string owner;
  EXPECT_FALSE(s.requireDictionaryOwner(owner, error));
  EXPECT_NE(error.find("[secrets] dictionary_owner"), std::string::npos) << error;
}

// Each case replaces one line of the full file (or adds one) and expects the
// message to name the file, the line and the fault.
TEST(InstallationSettings, MalformedFilesNameTheLine) {
  const struct {
    const char* find;     // the line to replace ("" = add at the end)
    const char* replace;
    int line;
    const char* message;
  } cases[] = {
      {"[drives]", "[drives", 7, "must end with \"]\""},
      {"C = drive_c", "C drive_c", 8, "expected \"key = value\""},
      {"; installation of the tests", "stray = 1", 1, "before any [section]"},
      {"pause_pass_microseconds = 0", "program_directory = other", 5, "given already on line 4"},
      {"[kr-setup]", "[drives]", 44, "begun already on line 7"},
      {"pause_pass_microseconds = 0", "pause = 0", 5, "[installation] has no setting \"pause\""},
      {"pause_pass_microseconds = 0", "pause_pass_microseconds = fast", 5, "whole number from 0 to 1000000"},
      {"message_delay = 65535", "message_delay = 65536", 27, "whole number from 0 to 65535"},
      {"lock_retry_limit = 9", "lock_tries = 9", 26, "[area] has no setting \"lock_tries\""},
      {"gl = D D", "ZZ = D D", 14, "not a module code"},
      {"gl = D D", "GL = D", 14, "two drive letters"},
      {"LOW = D", "LOW = Q", 15, "drive \"Q\", which [drives] does not map"},
      {"d = /srv/kr/drive_d/", "DD = /x", 9, "one letter A to Z"},
      {"base_directory = c:\\suite", "base_directory = C:\\SUITE\\LONGDIRNAME", 3, "8.3 names"},
      {"base_directory = c:\\suite", "base_directory = Q:\\SUITE", 3, "mapped drive letter"},
      {"work_directory = WORK001", "work_directory = WORK", 22, "three-digit station number"},
      {"user_directory = user1", "user_directory = work001", 22, "must differ from user_directory"},
      {"company = demo", "company = OTHER", 23, "has no [company OTHER] section"},
      {"[station s1]", "[station TOOLONGNAME]", 20, "station name is 1 to 8"},
      {"-S\n", "\"-S\n", 33, "double quote that is not closed"},
      {"allowed = no", "allowed = maybe", 36, "yes or no"},
      {"lpt1 = spool/lpt1.prn", "LPT0 = x", 39, "not a printer device"},
      {"installed = SXVIEW vqzoom", "installed = SX.VIEW", 42, "not a DOS program name"},
      {"", "[station S2]\nuser_directory = U2\nwork_directory = WORK001\ncompany = DEMO", 48,
       "station S1 has the same work_directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replace);
    std::string text = kFull;
    if (*c.find == '\0') {
      text += c.replace;
    } else {
      // Takes the first match, so the text to find must occur first at the place meant. The
      // assertion catches a case that no longer fits the sample.
      const auto at = text.find(c.find);
      ASSERT_NE(at, std::string::npos);
      text.replace(at, std::string(c.find).size(), c.replace);
    }
    InstallationSettings s;
    std::string error;
    EXPECT_FALSE(parse(text, s, error));
    EXPECT_NE(error.find("kr.conf line " + std::to_string(c.line) + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// Whole lines are removed, which shifts those after them, so only the message is checked and not a
// line number. The case without a company relies on companies being read before stations;
// otherwise the station's unknown company would be reported first.
TEST(InstallationSettings, MissingSectionsAndSettings) {
  const struct {
    const char* remove;
    const char* message;
  } cases[] = {
      {"[drives]\nC = drive_c\nd = /srv/kr/drive_d/\n", "[drives] must map at least one drive"},
      {"program_directory = bin\n", "needs program_directory"},
      {"base_directory = c:\\suite\n", "needs base_directory"},
      {"LOW = D\n", "needs the LOW drive"},
      {"[company DEMO]\nname = Demo Company Ltd.\n", "no [company CODE] section"},
      {"user_directory = user1\n", "needs user_directory, work_directory and company"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remove);
    std::string text = kFull;
    const auto at = text.find(c.remove);
    ASSERT_NE(at, std::string::npos);
    text.erase(at, std::string(c.remove).size());
    InstallationSettings s;
    std::string error;
    EXPECT_FALSE(parse(text, s, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(InstallationSettings, MessagesNeverShowASecret) {
  std::string text = kFull;
  // The replacement value has 15 characters, over the limit of 8, so the reader has to complain
  // about this very setting.
  text.replace(text.find("dictionary_owner = OWNER123"), 27, "dictionary_owner = SECRET-TOO-LONG");
  InstallationSettings s;
  std::string error;
  EXPECT_FALSE(parse(text, s, error));
  EXPECT_NE(error.find("line 30"), std::string::npos) << error;
  // Any part of the value in the message would show up here, since the setting's name does not
  // contain this word.
  EXPECT_EQ(error.find("SECRET"), std::string::npos) << error;
}

TEST(InstallationSettings, LoadsFromTheInstallationDirectory) {
  testing::ScratchDir home;
  testing::writeFile(home / "kr.conf", kFull);
  InstallationSettings s;
  std::string error;
  ASSERT_TRUE(InstallationSettings::load(home.path(), s, error)) << error;
  // Relative paths follow the directory the file was loaded from, here the scratch directory.
  EXPECT_EQ(s.drives().at('C'), home / "drive_c");
  EXPECT_FALSE(InstallationSettings::load(home / "none", s, error));
  EXPECT_NE(error.find("none/kr.conf"), std::string::npos) << error;
  // Refused for not being absolute, before any file is looked for.
  EXPECT_FALSE(InstallationSettings::load("relative/home", s, error));
}

}  // namespace
}  // namespace kr::rt
