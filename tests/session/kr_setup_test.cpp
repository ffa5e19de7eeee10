// kr-setup end to end: a new installation on an empty directory, the same
// company asked for again (refused, nothing changed), a second company and
// station beside the first, wrong names refused, and where the files of an
// installation data folder land by the directory rule, the zoom sources
// compiled into the zoom definition files of the resource directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "platform/recman/operations.h"
#include "platform/recman/record_manager.h"
#include "platform/runtime/dos/installation_settings.h"
#include "platform/runtime/values/mbf.h"
#include "tests/session/session_support.h"

namespace kr::sessiontest {
namespace {

namespace fs = std::filesystem;

// Drives kr-setup as a separate process and then inspects what it left behind from inside the test
// process. The fixture supplies a scratch home and a call that runs the program; the tests then
// read the settings through InstallationSettings and the data files through the record manager.
// The free functions open, read and close one file per call and hand back records as strings,
// which the tests cut at fixed offsets. Refusals are checked by comparing snapshots of the
// directory tree taken before and after. A test that reads records calls closeAll before it takes
// a snapshot or runs the program again.
const std::vector<std::string> kBankBookFiles = {"KRACCNT", "KRDIST", "KRDISTH", "KRONE",
                                                 "KRRECON", "KRTRAN", "KRTYPE"};

// Reads record `id` of KRONE in the host directory.
std::string controlRecord(const std::string& hostDir, const std::string& id) {
  // The path ends in a NUL inside the string. The last argument, 5 here, is the same in open, get
  // and close, and is what ties the three calls to one file.
  std::string key = hostDir + "/KRONE" + std::string(1, '\0');
  std::string data;
  if (recman::call(recman::kOpOpen, key, 0, data, 5) != 0) return "(no KRONE)";
  // The key string serves twice: first as the path for the open, now as the search value. "R0"
  // plus 28 blanks makes a 30-byte buffer, and data is sized to the 255 bytes of a KRONE record.
  key = id + std::string(28, ' ');
  data.assign(255, ' ');
  const int status = recman::call(recman::kOpGetEqual, key, 0, data, 5);
  std::string none;
  recman::call(recman::kOpClose, none, 0, none, 5);
  // The status was kept before the close. A failed read gives a short text in place of the record,
  // so callers check for size 255 before they cut fields, and the text then shows in the failure
  // message.
  return status == 0 ? data : "(status " + std::to_string(status) + ")";
}

// The records of a record-manager file in the host directory, in key 0 order.
std::vector<std::string> allRecords(const std::string& hostDir, const std::string& name, std::size_t length) {
  // A failed open gives an empty list, just as a file without records does. The number 6 keeps
  // these calls apart from the 5 used by controlRecord.
  std::string key = hostDir + "/" + name + std::string(1, '\0');
  std::string data;
  std::vector<std::string> records;
  if (recman::call(recman::kOpOpen, key, 0, data, 6) != 0) return records;
  key.assign(30, ' ');
  data.assign(length, ' ');
  // Any status other than 0 ends the walk, be it the end of the file or an error. The key and data
  // strings carry over from one call to the next, and push_back keeps a copy of each record.
  for (int s = recman::call(recman::kOpGetFirst, key, 0, data, 6); s == 0;
       s = recman::call(recman::kOpGetNext, key, 0, data, 6))
    records.push_back(data);
  std::string none;
  recman::call(recman::kOpClose, none, 0, none, 6);
  return records;
}

// The zoom definition record of `name` (type "1") or reference record of a
// zoom name (type "0") among a zoom definition file's records.
const std::string* zoomRecord(const std::vector<std::string>& records, char type, const std::string& name) {
  // The key is one type character and the name padded to 20 places. '0' with "KRMAINT 002000002"
  // gives 1 + 17 = 18 characters, so three blanks follow.
  std::string key(1, type);
  key += name;
  key.resize(21, ' ');
  for (const std::string& r : records) {
    // The result points into the caller's vector, so that vector must outlive the pointer and stay
    // unchanged while it is used.
    if (r.compare(0, 21, key) == 0) return &r;
  }
  return nullptr;
}

std::string trimmed(std::string text) {
  // For a text of blanks or an empty one, find_last_not_of gives npos, and npos + 1 wraps to 0, so
  // the whole text is erased. For "ACCTS  " it gives 4, and the erase starts at 5.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// GoogleTest builds a new fixture object for each test, so no test sees another's installation.
// The home directory is only named here, not created: kr-setup has to make it.
class KrSetupTest : public ::testing::Test {
 protected:
  // Not the framework's SetUp: tests call it themselves, as often as they need. The home option
  // goes first, then the arguments under test, and env can point the program at another
  // installation data folder.
  Finished setup(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& env = {}) {
    std::vector<std::string> argv{krSetup(), "--home", home()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run(argv, env, scratch_.path());
  }
  std::string home() const { return scratch_.path() + "/home"; }
  // Holds for settings that put C on drive_c. The test with three drives builds its own paths for
  // each.
  std::string suite() const { return home() + "/drive_c/SUITE"; }

  ScratchDirectory scratch_;
};

TEST_F(KrSetupTest, EmptyDirectoryGetsAnInstallationThenTheSameCompanyIsRefused) {
  // With no arguments the program falls back to company DEMO, named DEMO COMPANY, and station S1,
  // as the checks below show.
  const Finished first = setup({});
  ASSERT_EQ(first.status, 0) << first.err;

  rt::InstallationSettings settings;
  std::string error;
  ASSERT_TRUE(rt::InstallationSettings::load(home(), settings, error)) << error;
  ASSERT_NE(settings.company("DEMO"), nullptr);
  EXPECT_EQ(settings.company("DEMO")->name, "DEMO COMPANY");
  const rt::StationSettings* s1 = settings.station("S1");
  ASSERT_NE(s1, nullptr);
  EXPECT_EQ(s1->userDirectory, "USER1");
  EXPECT_EQ(s1->workDirectory, "WORK001");
  EXPECT_EQ(s1->company, "DEMO");
  EXPECT_EQ(settings.programDirectory().empty(), false);
  EXPECT_EQ(fs::status(home() + "/kr.conf").permissions() & fs::perms::others_read, fs::perms::none)
      << "the settings hold the installation's secrets";

  for (const std::string& name : kBankBookFiles) {
    // Status 0 means the record manager finds the file; for a missing one a later test expects 12.
    EXPECT_EQ(recman::checkFileExists(suite() + "/DEMO/" + name), 0) << name << " in the company directory";
    EXPECT_EQ(recman::checkFileExists(suite() + "/DATA/" + name), 0) << name << " in the template directory";
  }
  EXPECT_TRUE(fs::is_directory(suite() + "/USER1"));

  const std::string r0 = controlRecord(suite() + "/DEMO", "R0");
  ASSERT_EQ(r0.size(), 255u) << r0;
  // The id takes 2 bytes and the firm name a field of 50: "DEMO COMPANY" is 12 characters, 38
  // blanks fill the rest, and 2 + 50 = 52.
  EXPECT_EQ(r0.substr(0, 52), "R0" + std::string("DEMO COMPANY") + std::string(38, ' '));
  EXPECT_EQ(r0[254], '1') << "conversion flag";
  EXPECT_EQ(r0.substr(133, 4), "NNNN");
  const std::string r1 = controlRecord(suite() + "/DEMO", "R1");
  ASSERT_EQ(r1.size(), 255u) << r1;
  // The number is stored as a four-byte MBF single, not an IEEE float, so its bytes must be
  // decoded before they are compared.
  EXPECT_EQ(rt::decodeMbfSingle(r1.substr(8, 4)), 1.0) << "next document number";

  // The zoom definition files, compiled from install/zoom: the menu's and
  // the suite's default hold the same look-ups.
  const std::vector<std::string> zoom = allRecords(suite() + "/RESOURCE", "KRZOOM.ZDF", 1008);
  EXPECT_EQ(allRecords(suite() + "/RESOURCE", "SXZOOM.ZDF", 1008), zoom);
  for (const auto& [zoomName, definition, file] :
       {std::tuple<std::string, std::string, std::string>{"KRMAINT 002000002", "CASHACCT", "KRACCNT"},
        {"KRMAINT 005000006", "TYPES", "KRTYPE"},
        {"KRMAINT 003000004", "GLACCT", "GLCHART."},
        {"KRTRNENT000000007", "CASHACCT", "KRACCNT"}}) {
    // Follows a look-up in two steps: the '0' record of the zoom name holds the definition's name
    // at offset 21, and the '1' record of that definition holds the data file's name at offset 85.
    const std::string* reference = zoomRecord(zoom, '0', zoomName);
    ASSERT_NE(reference, nullptr) << zoomName;
    EXPECT_EQ(trimmed(reference->substr(21, 20)), definition) << zoomName;
    const std::string* record = zoomRecord(zoom, '1', definition);
    ASSERT_NE(record, nullptr) << definition;
    EXPECT_EQ(trimmed(record->substr(85, 12)), file) << definition;
  }
  // The records above were read under this very name, yet the file system has no such entry: the
  // record manager keeps the file under another name on disk.
  EXPECT_FALSE(fs::exists(suite() + "/RESOURCE/KRZOOM.ZDF")) << "a record-manager file, not a copy of a source";
  recman::closeAll();

  const std::string before = snapshot(home());
  // All three requests come down to DEMO on S1: by default, by a lower-case name that is matched
  // as DEMO, and by naming the station alone. A different firm name does not make it a new
  // company.
  for (const std::vector<std::string>& again :
       {std::vector<std::string>{}, {"--company", "demo", "--name", "ANOTHER NAME"}, {"--station", "S1"}}) {
    const Finished refused = setup(again);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("the company DEMO already exists"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("nothing was changed"), std::string::npos) << refused.err;
    EXPECT_EQ(snapshot(home()), before);
  }
}

TEST_F(KrSetupTest, SecondCompanyAndStationsLeaveTheFirstCompanyAlone) {
  ASSERT_EQ(setup({}).status, 0);
  const std::string demoBefore = snapshot(suite() + "/DEMO");

  const Finished acme = setup({"--company", "ACME", "--name", "ACME TOOLS, INC.", "--station", "s2"});
  ASSERT_EQ(acme.status, 0) << acme.err;
  // A company that exists may be named again when the station is new; this adds S3 and leaves
  // DEMO's files as they were.
  const Finished extra = setup({"--company", "DEMO", "--station", "S3"});
  ASSERT_EQ(extra.status, 0) << extra.err;
  EXPECT_EQ(snapshot(suite() + "/DEMO"), demoBefore);

  rt::InstallationSettings settings;
  std::string error;
  ASSERT_TRUE(rt::InstallationSettings::load(home(), settings, error)) << error;
  ASSERT_NE(settings.station("S2"), nullptr);
  EXPECT_EQ(settings.station("S2")->company, "ACME");
  EXPECT_EQ(settings.station("S2")->workDirectory, "WORK002");
  ASSERT_NE(settings.station("S3"), nullptr);
  EXPECT_EQ(settings.station("S3")->company, "DEMO");
  EXPECT_EQ(settings.station("S3")->userDirectory, "USER3");
  EXPECT_EQ(controlRecord(suite() + "/ACME", "R0").substr(2, 16), "ACME TOOLS, INC.");
  recman::closeAll();

  // A new company on a station that exists already changes nothing.
  const std::string before = snapshot(home());
  const Finished taken = setup({"--company", "NEWCO", "--station", "S2"});
  EXPECT_EQ(taken.status, 1);
  EXPECT_NE(taken.err.find("the station S2 already exists"), std::string::npos) << taken.err;
  EXPECT_EQ(snapshot(home()), before);
}

TEST_F(KrSetupTest, NamesThatCannotBecomeDirectoriesAreRefused) {
  ASSERT_EQ(setup({}).status, 0);
  const std::string before = snapshot(home());
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  // Status 2 goes with arguments that are wrong in themselves, status 1 with well-formed names
  // that clash with this installation. The 51-character firm name is one over the 50-byte field of
  // record R0. DATA and USER1 clash because company directories lie beside the template and user
  // directories.
  const std::vector<Case> cases = {
      {{"--company", "TOOLONGNAME"}, 2, "is not a DOS name"},
      {{"--company", "A.B"}, 2, "is not a DOS name"},
      {{"--company", "..\\X"}, 2, "is not a DOS name"},
      {{"--station", "S/1"}, 2, "is not a DOS name"},
      {{"--company", "X", "--name", std::string(51, 'N')}, 2, "firm name"},
      {{"--company", "X", "--name", ""}, 2, "firm name"},
      {{"--company", "DATA"}, 1, "installation's own directories"},
      {{"--company", "USER1"}, 1, "S1's directory"},
      {{"--company"}, 2, "needs a value"},
      {{"--colour", "red"}, 2, "unknown option"},
  };
  for (const Case& c : cases) {
    const Finished f = setup(c.arguments);
    EXPECT_EQ(f.status, c.status) << c.arguments[0] << " " << f.err;
    EXPECT_NE(f.err.find(c.message), std::string::npos) << f.err;
  }
  // One comparison covers the whole table, so a difference here does not tell which case caused
  // it.
  EXPECT_EQ(snapshot(home()), before);
}

TEST_F(KrSetupTest, InstallationDataLandsWhereItsOpenersLook) {
  // An installation data folder with one file of each kind.
  const std::string data = scratch_.path() + "/install";
  fs::create_directories(data + "/templates");
  fs::create_directories(data + "/menu/base");
  fs::create_directories(data + "/menu/help");
  fs::create_directories(data + "/resource");
  fs::create_directories(data + "/fixtures");
  // The bank book's data on D, the system manager's work files and the
  // resource directory on W.
  writeFile(data + "/kr.conf",
            "[installation]\nbase_directory = C:\\SUITE\nprogram_directory = @PROGRAM_DIRECTORY@\n"
            "[drives]\nC = drive_c\nD = drive_d\nW = drive_w\n"
            "[module_drives]\nSX = C W\nKR = D C\nLOW = W\n");
  writeFile(data + "/templates/KRONE.tpl", "record 255\nkey 0 1/2/text unique fixed\n");
  writeFile(data + "/templates/LOCKFILE.tpl", "record 50\nkey 0 1/2/int16 unique fixed\n");
  // Only the final ".tpl" is taken off, so this template lays down a file whose name ends in a
  // dot, and GLCHART.ABC.tpl keeps its own extension.
  writeFile(data + "/templates/SXSEC..tpl", "record 20\nkey 0 1/10/text unique fixed\n");
  writeFile(data + "/templates/GLCHART.ABC.tpl", "record 65\nkey 0 1/8/text unique fixed\n");
  writeFile(data + "/menu/base/KRVER", "Ver 1.0\r\n");
  writeFile(data + "/menu/help/KRHELP", "help\r\n");
  writeFile(data + "/fixtures/CHART.TXT", "not laid down");
  writeFile(data + "/resource/KRMENU.MDF", std::string(64, 'M'));
  fs::create_directories(data + "/zoom");
  writeFile(data + "/zoom/accounts.zoom",
            "definition ACCTS file=KRACCNT window=5,16,48,12 title=\"Cash Accounts\"\n"
            "heading \"Account  │ Description\"\n"
            "display text 1 8\ndisplay text 9 30\nreturn text 1 8 keep\n");
  writeFile(data + "/zoom/names.zoom", "zoom \"KRMAINT 002000002\" definition=ACCTS window=4,10,50,15\n");
  writeFile(data + "/zoom/README", "not a zoom source");

  const Finished f = setup({}, {{"KR_INSTALL_DIR", data}});
  ASSERT_EQ(f.status, 0) << f.err;
  // The module_drives lines decide the places checked below. KR = D C puts KRONE on D; SX = C W
  // puts LOCKFILE on C and the user's SXSEC on W; LOW = W takes the resource directory. The chart
  // follows neither KR drive rule and is expected on C.
  const std::string c = home() + "/drive_c/SUITE";
  const std::string d = home() + "/drive_d/SUITE";
  const std::string w = home() + "/drive_w/SUITE";
  EXPECT_EQ(recman::checkFileExists(d + "/DEMO/KRONE"), 0) << "company data on the module's data drive";
  EXPECT_EQ(recman::checkFileExists(c + "/DEMO/LOCKFILE"), 0) << "LOCKFILE on the system manager's data drive";
  EXPECT_EQ(recman::checkFileExists(d + "/DEMO/GLCHART.ABC"), 12) << "the chart is ledger data, not the module's";
  EXPECT_EQ(recman::checkFileExists(c + "/DEMO/GLCHART.ABC"), 0) << "the chart in the company directory";
  EXPECT_EQ(recman::checkFileExists(w + "/USER1/SXSEC"), 0) << "a system manager's file with '.' in the user directory";
  for (const std::string name : {"KRONE", "LOCKFILE", "SXSEC", "GLCHART.ABC"})
    EXPECT_EQ(recman::checkFileExists(c + "/DATA/" + name), 0) << name << " in the template directory";
  EXPECT_EQ(readFile(c + "/KRVER"), "Ver 1.0\r\n");
  EXPECT_EQ(readFile(c + "/HELP/KRHELP"), "help\r\n");
  EXPECT_EQ(readFile(w + "/RESOURCE/KRMENU.MDF"), std::string(64, 'M')) << "resources on the LOW drive";
  for (const std::string name : {"KRZOOM.ZDF", "SXZOOM.ZDF"}) {
    // Both sources in one file: the reference of one names the definition
    // of the other.
    const std::vector<std::string> zoom = allRecords(w + "/RESOURCE", name, 1008);
    // One definition and one reference, from two sources, make two records; the README adds none.
    ASSERT_EQ(zoom.size(), 2u) << name << " on the LOW drive";
    const std::string* reference = zoomRecord(zoom, '0', "KRMAINT 002000002");
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(trimmed(reference->substr(21, 20)), "ACCTS");
    // The source's window=4,10,50,15 becomes one byte per number: 50 is 0x32 and 15 is 0x0f.
    EXPECT_EQ(reference->substr(81, 4), std::string("\x04\x0a\x32\x0f")) << "top, left, width, lines";
    const std::string* definition = zoomRecord(zoom, '1', "ACCTS");
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(trimmed(definition->substr(41, 40)), "Cash Accounts");
    EXPECT_EQ(trimmed(definition->substr(85, 12)), "KRACCNT");
    // The bar takes three bytes in the UTF-8 source but one in the record, so the heading is 9 + 1
    // + 12 = 22 bytes.
    EXPECT_EQ(definition->substr(111, 22), "Account  \xb3 Description") << "the heading in code page 437";
  }
  EXPECT_TRUE(fs::is_directory(c + "/USER1")) << "the user directory on the start drive";

  // The lock tokens, each followed by its holder record.
  std::string key = c + "/DEMO/LOCKFILE" + std::string(1, '\0');
  std::string record;
  ASSERT_EQ(recman::call(recman::kOpOpen, key, 0, record, 3), 0);
  std::vector<int> numbers;
  key.assign(30, ' ');
  record.assign(50, ' ');
  for (int s = recman::call(recman::kOpGetFirst, key, 0, record, 3); s == 0;
       s = recman::call(recman::kOpGetNext, key, 0, record, 3)) {
    // The number is stored low byte first. The casts matter because 130 is 0x82, which would turn
    // negative where char is signed.
    numbers.push_back(static_cast<unsigned char>(record[0]) | static_cast<unsigned char>(record[1]) << 8);
    EXPECT_EQ(record.substr(2), std::string(48, ' '));
  }
  recman::closeAll();
  // Key 0 is an int16, so the walk returns the tokens in ascending order and the list can be
  // compared as it stands.
  EXPECT_EQ(numbers, (std::vector<int>{130, 131, 132, 133, 134, 135, 136, 137}));
  EXPECT_FALSE(fs::exists(c + "/CHART.TXT"));

  // One file name in two places of the installation data is refused.
  fs::create_directories(data + "/base");
  writeFile(data + "/base/KRVER", "Ver 2.0\r\n");
  // A fresh home is needed: in the first one DEMO already exists, and the run would be refused for
  // that reason instead.
  const Finished twice = run({krSetup(), "--home", scratch_.path() + "/other"}, {{"KR_INSTALL_DIR", data}},
                             scratch_.path());
  EXPECT_EQ(twice.status, 1);
  EXPECT_NE(twice.err.find("is named KRVER already"), std::string::npos) << twice.err;
  EXPECT_FALSE(fs::exists(scratch_.path() + "/other"));
}

TEST_F(KrSetupTest, ZoomSourceAtFaultIsRefusedBeforeAnythingIsMade) {
  const std::string data = scratch_.path() + "/install";
  fs::create_directories(data + "/zoom");
  // Uses the source tree's own settings, so that the zoom source is the part at fault in each run.
  writeFile(data + "/kr.conf", readFile(std::string(KR_SOURCE_DIR) + "/install/kr.conf"));
  struct Case {
    std::string source;
    std::string message;
  };
  // The first source is sound up to its fourth line. The third differs from a sound definition in
  // its window: 12 lines from row 20 reach row 31, while from row 5 they end at row 16.
  const std::vector<Case> cases = {
      {"definition A file=KRACCNT window=5,16,48,12\ndisplay text 1 8\nreturn text 1 8\ndisplay colour 3\n",
       "bad.zoom line 4"},
      {"zoom \"KRMAINT 002000002\" definition=MISSING window=5,16,48,12\n", "no source gives the definition MISSING"},
      {"definition A file=KRACCNT window=20,16,48,12\ndisplay text 1 8\nreturn text 1 8\n", "definition A"},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same file, so one faulty source is present at a time. As no refused
    // run may create the home directory, every case starts as a new installation.
    writeFile(data + "/zoom/bad.zoom", c.source);
    const Finished f = setup({}, {{"KR_INSTALL_DIR", data}});
    EXPECT_EQ(f.status, 1) << c.source;
    EXPECT_NE(f.err.find(c.message), std::string::npos) << f.err;
    EXPECT_FALSE(fs::exists(home())) << c.source;
  }
}

}  // namespace
}  // namespace kr::sessiontest
