// DOS names and paths on the host: drives, case-insensitive lookup, the lone
// trailing dot, refused escapes, current directories, directories made and
// removed, the ".EXE" test and the module-code list.
#include "platform/runtime/dos/dos_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/runtime/dos/dos_errors.h"
#include "platform/runtime/dos/dos_names.h"
#include "platform/runtime/dos/dos_test_support.h"
#include "platform/runtime/dos/module_codes.h"

namespace kr::rt {
namespace {

using testing::ScratchDir;
using testing::writeFile;
namespace fs = std::filesystem;

// Checks the name rules as plain functions, and the path layer against real host directories built
// afresh for each test. Tables pair an input with its expected result, where an empty string or a
// non-zero error number means refusal. The fixture maps drives C and D into a scratch directory
// and starts in C:\SUITE, so relative paths resolve there until a test changes drive or directory.
// Expected host paths are compared as exact strings, which pins the case of each part as well as
// its place.
TEST(DosNames, CanonicalForms) {
  const struct {
    const char* in;
    const char* out;  // "" = refused
  } cases[] = {
      {"krtran", "KRTRAN"},       {"KRTRAN.TMP", "KRTRAN.TMP"}, {"SXSEC.", "SXSEC"},
      {"GLCHART.abc", "GLCHART.ABC"}, {"A$~_-1", "A$~_-1"},     {"ABCDEFGH.XYZ", "ABCDEFGH.XYZ"},
      {"ABCDEFGHI", ""},          {"A.ABCD", ""},               {".TMP", ""},
      {"A.B.C", ""},              {"A B", ""},                  {"A*", ""},
      {"", ""},                   {"A..", ""},                  {"Ä", ""},
  };
  // "A.." is refused because only one trailing dot is dropped: the "A." that is left has a dot
  // with no extension.
  for (const auto& c : cases) EXPECT_EQ(canonicalDosName(c.in), c.out) << c.in;
}

TEST(DosNames, Patterns) {
  EXPECT_TRUE(matchesDosPattern("KRREC.TMP", canonicalDosPattern("*.TMP")));
  EXPECT_TRUE(matchesDosPattern("KRREC.TMP", canonicalDosPattern("*.*")));
  // A "?" also matches the blank padding of a short name: in "KR1" the first "?" takes "1" and the
  // second takes a blank.
  EXPECT_TRUE(matchesDosPattern("KR1.OUT", canonicalDosPattern("KR??.OUT")));
  // The pattern's fifth position is a blank, so the "3" of "KR123" has nothing to match.
  EXPECT_FALSE(matchesDosPattern("KR123.OUT", canonicalDosPattern("KR??.OUT")));
  EXPECT_FALSE(matchesDosPattern("KRTMP", canonicalDosPattern("*.TMP")));
  EXPECT_FALSE(matchesDosPattern("KRREC.TMP", canonicalDosPattern("*")));  // "*" has no extension
  EXPECT_TRUE(isDeviceName("LPT1"));
  // The number is a single digit from 1 to 9, so both 0 and the two-digit 10 fall outside.
  EXPECT_FALSE(isDeviceName("LPT0"));
  EXPECT_FALSE(isDeviceName("LPT10"));
}

// Index 0 has two meanings: "SXSEC." gets it as the first code of the list, and "LOCKFILE", "X"
// and the empty name get it because they begin with no code. A caller can't tell these apart by
// the index alone.
TEST(ModuleCodes, ListAndIndexes) {
  EXPECT_EQ(kModuleCodeList.substr(0, 2), "SX");
  EXPECT_EQ(moduleCodeAt(10), "KR");
  const struct {
    const char* name;
    int index;
  } cases[] = {
      {"SXSEC.", 0}, {"GLCHART.001", 1}, {"ARKR", 2}, {"APKR", 3}, {"PRKR", 4},
      {"KRTRAN", 10}, {"krrecon", 10}, {"KRREC.TMP", 10},
      {"LOCKFILE", 0},  // not a module code
      {" GL", 0}, {"X", 0}, {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(moduleIndexOf(c.name), c.index) << c.name;
}

// Gives each test its own directory tree and a configured file system over it. The assertions in
// SetUp are fatal, so a test body does not run from a wrong starting directory.
class DosPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "c/SUITE/DEMO");
    fs::create_directories(dir / "d/WORK");
    fs::create_directories(dir / "bin");
    // The letter is given in lower case here, and D's root below ends in "/"; the expected results
    // show neither, so both forms of configuration must be accepted.
    dosfs.setDrive('c', dir / "c");
    dosfs.setDrive('D', dir / "d/");
    dosfs.setDevice("lpt1", dir / "spool/lpt1.prn");
    dosfs.setProgramDirectory(dir / "bin");
    dosfs.setOutsidePrograms({"sxview"});
    // Drives have to be mapped first, since choosing an unmapped letter is refused with
    // kPathNotFound.
    ASSERT_EQ(dosfs.setCurrentDrive('C'), 0);
    ASSERT_EQ(dosfs.changeDirectory("C:\\SUITE"), 0);
  }
  ScratchDir dir;
  DosFileSystem dosfs;
};

TEST_F(DosPathsTest, MapsPathsToHostPaths) {
  writeFile(dir / "c/SUITE/Mixed/krtran.dat", "x");  // host entries in mixed case
  const struct {
    const char* dos;
    int error;
    const char* canonical;
    const char* host;  // below the scratch directory
  } cases[] = {
      {"C:\\SUITE\\DEMO\\KRTRAN", 0, "C:\\SUITE\\DEMO\\KRTRAN", "c/SUITE/DEMO/KRTRAN"},
      {"c:\\suite\\mixed\\KRTRAN.DAT", 0, "C:\\SUITE\\MIXED\\KRTRAN.DAT", "c/SUITE/Mixed/krtran.dat"},
      {"SXSEC.", 0, "C:\\SUITE\\SXSEC", "c/SUITE/SXSEC"},  // relative, lone dot = no extension
      {"mixed\\NEW\\FILE.TMP", 0, "C:\\SUITE\\MIXED\\NEW\\FILE.TMP", "c/SUITE/Mixed/NEW/FILE.TMP"},
      {"C:\\SUITE\\A\\..\\B", 0, "C:\\SUITE\\B", "c/SUITE/B"},
      {".\\X", 0, "C:\\SUITE\\X", "c/SUITE/X"},
      {"D:WORK", 0, "D:\\WORK", "d/WORK"},  // D's current directory is its root
      {"C:\\", 0, "C:\\", "c"},
      {"C:\\..\\ETC", dos_error::kPathFileAccess, "", ""},
      {"..\\..\\ETC\\PASSWD", dos_error::kPathFileAccess, "", ""},
      {"/etc/passwd", dos_error::kPathFileAccess, "", ""},
      {"C:\\SUITE/DEMO", dos_error::kPathFileAccess, "", ""},
      {"\\\\SERVER\\SHARE\\X", dos_error::kPathFileAccess, "", ""},
      {"C:\\LONGFILENAME.TXT", dos_error::kBadFileName, "", ""},
      {"C:\\A.B.C", dos_error::kBadFileName, "", ""},
      {"C:\\BAD\tNAME", dos_error::kBadFileName, "", ""},
      {"", dos_error::kBadFileName, "", ""},
      {"Q:\\X", dos_error::kPathNotFound, "", ""},
      {"LPT2:", dos_error::kDeviceUnavailable, "", ""},
  };
  // Parts that exist keep the host's spelling and missing ones become upper case:
  // "mixed\NEW\FILE.TMP" gives "Mixed/NEW/FILE.TMP". A ".." cancels the part before it even when
  // that part does not exist, as in "C:\SUITE\A\..\B".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dos);
    const HostPath r = dosfs.resolve(c.dos);
    EXPECT_EQ(r.error, c.error);
    // The other fields of a HostPath are set only when error is 0, so a refused path has nothing
    // more to compare.
    if (c.error != 0) continue;
    EXPECT_EQ(r.dos, c.canonical);
    EXPECT_EQ(r.host, dir / c.host);
  }
  EXPECT_TRUE(dosfs.resolve("c:\\suite\\MIXED\\krtran.dat").exists);
  EXPECT_TRUE(dosfs.resolve("C:\\SUITE\\DEMO").isDirectory);
}

// The colon and the case of a device name don't matter, and NUL works without being configured. A
// device name with no host file, such as "LPT2:" in the table above, is refused instead.
TEST_F(DosPathsTest, DevicesMapToTheirHostFiles) {
  const HostPath lpt = dosfs.resolve("LPT1:");
  EXPECT_EQ(lpt.error, 0);
  EXPECT_TRUE(lpt.isDevice);
  EXPECT_EQ(lpt.host, dir / "spool/lpt1.prn");
  EXPECT_EQ(dosfs.resolve("lpt1").host, dir / "spool/lpt1.prn");
  EXPECT_EQ(dosfs.resolve("NUL").host, "/dev/null");
}

TEST_F(DosPathsTest, CurrentDirectoriesPerDrive) {
  EXPECT_EQ(dosfs.currentDirectory(), "\\SUITE");
  EXPECT_EQ(dosfs.currentDirectory('D'), "\\");
  EXPECT_EQ(dosfs.changeDirectory("D:\\WORK"), 0);  // changes D's directory, not the drive
  EXPECT_EQ(dosfs.currentDrive(), 'C');
  EXPECT_EQ(dosfs.currentDirectory('D'), "\\WORK");
  // No backslash follows the colon, so the name is taken from D's own current directory although C
  // is the current drive.
  EXPECT_EQ(dosfs.resolve("D:F.TMP").host, dir / "d/WORK/F.TMP");
  EXPECT_EQ(dosfs.changeDirectory("DEMO"), 0);
  EXPECT_EQ(dosfs.currentDirectory(), "\\SUITE\\DEMO");
  EXPECT_EQ(dosfs.changeDirectory("..\\NOSUCH"), dos_error::kPathNotFound);
  // A refused change must leave the old directory in force; a plain file as the target is refused
  // in the same way below.
  EXPECT_EQ(dosfs.currentDirectory(), "\\SUITE\\DEMO");
  writeFile(dir / "c/SUITE/AFILE", "x");
  EXPECT_EQ(dosfs.changeDirectory("C:\\SUITE\\AFILE"), dos_error::kPathNotFound);
  EXPECT_EQ(dosfs.setCurrentDrive('q'), dos_error::kPathNotFound);
  EXPECT_EQ(dosfs.setCurrentDrive('d'), 0);
  // D still has the \WORK it was given while C was current, so switching drives restores it.
  EXPECT_EQ(dosfs.resolve("X").host, dir / "d/WORK/X");
}

TEST_F(DosPathsTest, MakeAndRemoveDirectories) {
  EXPECT_EQ(dosfs.makeDirectory("C:\\SUITE\\kr001"), 0);
  EXPECT_TRUE(fs::is_directory(dir / "c/SUITE/KR001"));  // created in upper case
  EXPECT_EQ(dosfs.makeDirectory("C:\\SUITE\\KR001"), dos_error::kPathFileAccess);
  // Only the last part is created; a missing parent is an error.
  EXPECT_EQ(dosfs.makeDirectory("C:\\SUITE\\NO\\KR001"), dos_error::kPathNotFound);
  writeFile(dir / "c/SUITE/KR001/A.TMP", "x");
  EXPECT_EQ(dosfs.removeDirectory("C:\\SUITE\\KR001"), dos_error::kPathFileAccess);  // not empty
  // The file is removed on the host so that the same removal, refused above, can succeed below.
  fs::remove(dir / "c/SUITE/KR001/A.TMP");
  EXPECT_EQ(dosfs.removeDirectory("C:\\SUITE"), dos_error::kPathFileAccess);  // the current directory
  EXPECT_EQ(dosfs.removeDirectory("C:\\SUITE\\KR001"), 0);
  EXPECT_FALSE(fs::exists(dir / "c/SUITE/KR001"));
  EXPECT_EQ(dosfs.removeDirectory("C:\\SUITE\\KR001"), dos_error::kPathNotFound);
}

TEST_F(DosPathsTest, FileExistsAndProgramFiles) {
  writeFile(dir / "bin/KRMAINT", "#!/bin/sh\n");
  // The execute permission is what separates KRMAINT from KRNOTEXE: both are plain files in the
  // program directory, but only the first answers for its ".EXE" name.
  fs::permissions(dir / "bin/KRMAINT", fs::perms::owner_all);
  writeFile(dir / "bin/KRNOTEXE", "data");
  writeFile(dir / "c/SUITE/KRVER", "Ver 1");
  EXPECT_TRUE(dosfs.fileExists("KRMAINT.EXE"));
  EXPECT_TRUE(dosfs.fileExists("krmaint.exe"));
  EXPECT_FALSE(dosfs.fileExists("KRNOTEXE.EXE"));  // not executable
  EXPECT_FALSE(dosfs.fileExists("KRPOST.EXE"));
  EXPECT_TRUE(dosfs.fileExists("SXVIEW.EXE"));  // an installed outside program
  // Neither in the program directory nor in the set of outside programs.
  EXPECT_FALSE(dosfs.fileExists("VQZOOM.EXE"));
  EXPECT_TRUE(dosfs.fileExists("KRVER"));
  EXPECT_TRUE(dosfs.fileExists("krver."));
  EXPECT_FALSE(dosfs.fileExists("C:\\SUITE\\DEMO"));  // a directory is not a file
  EXPECT_FALSE(dosfs.fileExists("..\\..\\ETC\\PASSWD"));
  EXPECT_EQ(dosfs.programPath("KRMAINT"), dir / "bin/KRMAINT");
  // A program is given by bare name, so one with a path in it finds nothing, even though KRMAINT
  // exists.
  EXPECT_EQ(dosfs.programPath("../KRMAINT"), "");
}

TEST_F(DosPathsTest, MatchFiles) {
  writeFile(dir / "c/SUITE/KR001/A.TMP", "x");
  writeFile(dir / "c/SUITE/KR001/b.tmp", "x");
  writeFile(dir / "c/SUITE/KR001/KEEP.OUT", "x");
  writeFile(dir / "c/SUITE/KR001/records.sqlite", "x");
  // Starts at a value that is not success, so the check for 0 proves that matchFiles sets it.
  int error = -1;
  const auto files = dosfs.matchFiles("C:\\SUITE\\KR001\\*.TMP", error);
  EXPECT_EQ(error, 0);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], dir / "c/SUITE/KR001/A.TMP");
  // Matching ignores case, but the result keeps the host's spelling, so it can be opened as it is.
  EXPECT_EQ(files[1], dir / "c/SUITE/KR001/b.tmp");
  // The six-letter extension of "records.sqlite" is not an 8.3 name, so even "*.*" passes it over.
  EXPECT_EQ(dosfs.matchFiles("C:\\SUITE\\KR001\\*.*", error).size(), 3u);  // not records.sqlite
  dosfs.matchFiles("C:\\SUITE\\NODIR\\*.TMP", error);
  EXPECT_EQ(error, dos_error::kPathNotFound);
}

TEST_F(DosPathsTest, StateCrossesToAnotherInstance) {
  ASSERT_EQ(dosfs.changeDirectory("D:\\WORK"), 0);
  ASSERT_EQ(dosfs.changeDirectory("C:\\SUITE\\DEMO"), 0);
  DosFileSystem next;
  // The state holds the current drive and directories but not the drive mapping, so the receiver
  // needs its drives set before the import.
  next.setDrive('C', dir / "c");
  next.setDrive('D', dir / "d");
  std::string error;
  ASSERT_TRUE(next.importState(dosfs.exportState(), error)) << error;
  EXPECT_EQ(next.currentDrive(), 'C');
  EXPECT_EQ(next.currentDirectory(), "\\SUITE\\DEMO");
  EXPECT_EQ(next.currentDirectory('D'), "\\WORK");
  // One state climbs above the root and the other names an unmapped drive; each is refused as a
  // whole.
  EXPECT_FALSE(next.importState("dir C \\..\\ETC\n", error));
  EXPECT_FALSE(next.importState("dir Q \\X\n", error));
  EXPECT_EQ(next.currentDirectory(), "\\SUITE\\DEMO");  // unchanged by a refused state
}

}  // namespace
}  // namespace kr::rt
