// kr-db: the commands end to end on scratch directories, dump and load in
// both directions over every byte value, and one-line errors with status 2.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/tools/kr-db/dump_format.h"
#include "platform/tools/kr-db/kr_db.h"

namespace kr::tools {
namespace {

// Tests the kr-db commands and the text form of records. Most tests run commands inside the test
// process: krdb feeds runKrDb from a string and returns its exit code and both output texts.
// KrDbTest starts each test with a new directory holding an empty KRTYPE file, and ScratchDir
// removes its directory afterwards. The last test starts the built program instead, to see the
// exit status of a real process. KR_SOURCE_DIR and KR_BINARY_DIR must lead to the templates and
// the program.
class ScratchDir {
 public:
  ScratchDir() {
    // mkdtemp replaces the X characters in place, so it needs a writable string, not a literal.
    std::string templ = (std::filesystem::temp_directory_path() / "krdb-XXXXXX").string();
    path_ = ::mkdtemp(templ.data());
  }
  ~ScratchDir() {
    // With an error code argument remove_all reports a failure there instead of throwing out of
    // the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct RunResult {
  int code;
  std::string out, err;
};

RunResult krdb(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int code = runKrDb(args, in, out, err);
  return {code, out.str(), err.str()};
}

// Uses the installed templates, so the record lengths and keys expected below must change along
// with them.
std::string tpl(const std::string& name) { return std::string(KR_SOURCE_DIR) + "/install/templates/" + name + ".tpl"; }

TEST(DumpFormat, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string line = escapeRecord(all);
  // These four checks cover the edges of the plain range: control bytes are escaped, the blank is
  // the first byte that stands for itself, the backslash between the brackets is doubled, and
  // after "~" escaping starts again at 0x7F.
  EXPECT_NE(line.find("\\x00\\x01"), std::string::npos);
  EXPECT_NE(line.find(" !\"#"), std::string::npos);
  EXPECT_NE(line.find("[\\\\]"), std::string::npos);
  EXPECT_NE(line.find("~\\x7f\\x80"), std::string::npos);
  std::string back, why;
  ASSERT_TRUE(unescapeRecord(line, back, why)) << why;
  EXPECT_EQ(back, all);
  // In turn: a backslash at the end, a single hex digit, an unknown escape letter, letters that
  // are not hex digits, and a raw tab.
  for (const char* bad : {"a\\", "a\\x4", "a\\q", "a\\xzz", "tab\there"}) {
    EXPECT_FALSE(unescapeRecord(bad, back, why)) << bad;
  }
}

class KrDbTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test works on a file that was
  // not created.
  void SetUp() override { ASSERT_EQ(krdb({"create", dir.path(), "KRTYPE", "--template", tpl("KRTYPE")}).code, 0); }
  // Pads to the 40 bytes of a KRTYPE record before escaping, so the returned line is longer than
  // 40 characters when a byte needs an escape.
  std::string type(const std::string& code, const std::string& text) {
    std::string r = code + text;
    r.resize(40, ' ');
    return escapeRecord(r);
  }
  ScratchDir dir;
};

TEST_F(KrDbTest, CreateLoadDumpStatListBackup) {
  // Loaded as 02 then 01, so the dump below proves key order and not the order of insertion.
  const std::string lines = type("02", "Payroll") + "\n" + type("01", "Back\\slash\x01") + "\n";
  const RunResult load = krdb({"load", dir.path(), "KRTYPE"}, lines);
  ASSERT_EQ(load.code, 0) << load.err;
  const RunResult dump = krdb({"dump", dir.path(), "KRTYPE"});
  ASSERT_EQ(dump.code, 0) << dump.err;
  EXPECT_EQ(dump.out, type("01", "Back\\slash\x01") + "\n" + type("02", "Payroll") + "\n");
  // The comparison above builds its expected text with escapeRecord itself; this one checks the
  // escaped characters literally.
  EXPECT_NE(dump.out.find("Back\\\\slash\\x01"), std::string::npos);

  EXPECT_EQ(krdb({"stat", dir.path(), "KRTYPE"}).out, "record length 40\nrecords 2\nkey 0 1/2/text unique fixed\n");
  ASSERT_EQ(krdb({"create", dir.path(), "KRRECON", "--template", tpl("KRRECON")}).code, 0);
  EXPECT_EQ(krdb({"list", dir.path()}).out, "KRRECON\nKRTYPE\n");

  // Dump by another key.
  ASSERT_EQ(krdb({"create", dir.path(), "KRDIST", "--template", tpl("KRDIST")}).code, 0);
  // Lays out a 65-byte KRDIST record with the type from the seventh byte. It holds only printable
  // characters without a backslash, so it serves as its own dump line.
  auto dist = [](const std::string& doc, const std::string& type) {
    std::string r = doc;
    r.resize(6, ' ');
    r += type;
    r.resize(65, ' ');
    return r;
  };
  ASSERT_EQ(krdb({"load", dir.path(), "KRDIST"}, dist("1", "BB") + "\n" + dist("2", "AA") + "\n").code, 0);
  // The result runs against both the load order and the leading numbers, which shows that the
  // chosen key set the order.
  EXPECT_EQ(krdb({"dump", dir.path(), "KRDIST", "--key", "1"}).out, dist("2", "AA") + "\n" + dist("1", "BB") + "\n");

  ScratchDir restore;
  // Under this file name the copy makes the new directory a valid DIR argument, so the next dump
  // reads the backup itself.
  const std::string copy = restore.path() + "/records.sqlite";
  ASSERT_EQ(krdb({"backup", dir.path(), copy}).code, 0);
  EXPECT_EQ(krdb({"dump", restore.path(), "KRTYPE"}).out, dump.out);
}

TEST_F(KrDbTest, RefusedLoadKeepsNothingAndNamesTheLine) {
  ASSERT_EQ(krdb({"load", dir.path(), "KRTYPE"}, type("01", "One") + "\n").code, 0);
  struct Case {
    std::string input;
    std::string message;
  };
  // In the first three cases the "05" record is well formed. "01" then collides with the record
  // loaded above, "short" has 5 bytes, and the carriage return follows 40 good bytes, hence column
  // 41.
  const Case cases[] = {
      {type("05", "Five") + "\n" + type("01", "Again") + "\n",
       "kr-db: line 2: insert refused: duplicate key value (status 5); nothing was loaded\n"},
      {type("05", "Five") + "\nshort\n", "kr-db: line 2: 5 bytes, the record length is 40; nothing was loaded\n"},
      {type("05", "Five") + "\r\n", "kr-db: line 1: byte 0x0d at column 41 must be written as \\xHH; nothing was loaded\n"},
      {"\\q\n", "kr-db: line 1: bad escape at column 1 (use \\\\ or \\xHH); nothing was loaded\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = krdb({"load", dir.path(), "KRTYPE"}, c.input);
    EXPECT_EQ(r.code, kExitError);
    EXPECT_EQ(r.err, c.message);
  }
  EXPECT_EQ(krdb({"dump", dir.path(), "KRTYPE"}).out, type("01", "One") + "\n");
}

TEST_F(KrDbTest, BadArgumentsAndDataGiveOneLineAndStatus2) {
  const std::string missing = dir.path() + "/missing";
  // The key starts at byte 1 and is 20 bytes long, past the end of a 10-byte record.
  std::ofstream(dir.path() + "/bad.tpl") << "record 10\nkey 0 1/20/text unique fixed\n";
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"stat", dir.path()},
      {"stat", missing, "KRTYPE"},
      {"stat", dir.path(), "NOFILE"},
      {"dump", dir.path(), "KRTYPE", "--key", "1"},
      {"dump", dir.path(), "KRTYPE", "--key", "x"},
      {"create", dir.path(), "KRTYPE", "--template", tpl("KRTYPE")},
      {"create", dir.path(), "NEW", "--template", dir.path() + "/none.tpl"},
      {"create", dir.path(), "NEW", "--template", dir.path() + "/bad.tpl"},
      {"create", dir.path(), "NEW", "--tpl", tpl("KRTYPE")},
      {"list", missing},
      {"backup", dir.path(), dir.path() + "/records.sqlite"},
      {"backup", missing, dir.path() + "/copy"},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    const RunResult r = krdb(args);
    EXPECT_EQ(r.code, kExitError) << shown;
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(r.err.rfind("kr-db: ", 0), 0u) << shown << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << r.err;
  }
  EXPECT_EQ(krdb({"create", dir.path(), "NEW", "--template", dir.path() + "/bad.tpl"}).err,
            "kr-db: " + dir.path() + "/bad.tpl: key 0: segment lies outside the record\n");
}

// Puts 8192 bytes of "x" where the database belongs. A child process is used because a crash would
// otherwise end the test program too.
TEST(KrDbProgram, DamagedDatabaseIsAOneLineErrorNotACrash) {
  ScratchDir dir;
  { std::ofstream(dir.path() + "/records.sqlite") << std::string(8192, 'x'); }
  const std::string exe = std::string(KR_BINARY_DIR) + "/bin/kr-db";
  const std::string errFile = dir.path() + "/err.txt";
  const pid_t pid = ::fork();
  // The redirected error stream survives execl. If execl fails, _exit leaves at once with 127,
  // without running the cleanup copied from the parent, such as removing the scratch directory.
  if (pid == 0) {
    std::freopen(errFile.c_str(), "w", stderr);
    ::execl(exe.c_str(), "kr-db", "dump", dir.path().c_str(), "KRTYPE", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // False when a signal ended the child, so a crash fails here before the exit status is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::ifstream in(errFile);
  std::string first, second;
  std::getline(in, first);
  EXPECT_EQ(first, "kr-db: KRTYPE: cannot open: damaged database (status 109)");
  // A second line must not exist: the message is the whole error output.
  EXPECT_FALSE(std::getline(in, second));
}

}  // namespace
}  // namespace kr::tools
