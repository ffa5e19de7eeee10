// Sorting files: key order and stability against a plain reference sort, in
// memory and through external merges with tiny memory budgets, the end marker,
// work files, and the failures that must answer a non-zero status.
#include "platform/sort/sort_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace kr::sortpkg {
namespace {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = ::testing::TempDir() + "kr_sort_XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) std::abort();
    path_ = name.data();
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::vector<std::string> entriesOf(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string endMarker(std::size_t length) { return '\x1a' + std::string(length - 1, ' '); }

std::string join(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& record : records) bytes += record;
  return bytes;
}

// Records of bytes from a small alphabet (blanks and bytes above 127 included),
// half of them starting with a copy of the start of an earlier record, so that
// keys share prefixes of every length and often repeat whole; the record's input
// number at the end shows whether equal keys kept their order.
std::vector<std::string> randomRecords(std::size_t count, std::size_t length, unsigned seed) {
  const std::string alphabet = std::string("AB 0z") + '\xe9';
  std::mt19937 random(seed);
  std::vector<std::string> records;
  for (std::size_t i = 0; i < count; ++i) {
    std::string record(length, ' ');
    for (char& c : record) c = alphabet[random() % alphabet.size()];
    if (i > 0 && random() % 2 == 0) {
      const std::string& earlier = records[random() % i];
      std::size_t shared = random() % (length + 1);
      record.replace(0, shared, earlier, 0, shared);
    }
    std::string number = std::to_string(i);
    if (number.size() <= length) record.replace(length - number.size(), number.size(), number);
    records.push_back(record);
  }
  return records;
}

struct Field {
  std::size_t start;  // from 1
  std::size_t length;
  bool descending;
};

// The order the sort must give, written the plain way.
std::vector<std::string> referenceSort(std::vector<std::string> records,
                                       const std::vector<Field>& fields) {
  std::stable_sort(records.begin(), records.end(), [&](const std::string& a, const std::string& b) {
    for (const Field& f : fields) {
      int result = a.compare(f.start - 1, f.length, b, f.start - 1, f.length);
      // std::string compares chars as unsigned through char_traits<char>.
      if (result != 0) return f.descending ? result > 0 : result < 0;
    }
    return false;
  });
  return records;
}

SortSettings budget(std::size_t bytes, const std::string& workDirectory) {
  SortSettings settings;
  settings.memoryBudget = bytes;
  settings.workDirectory = workDirectory;
  return settings;
}

// Key layouts against the reference sort, each in memory and through external
// merges: one run per record or two (many merge passes), a few runs in one pass.
TEST(SortFileTest, MatchesReferenceOrderInMemoryAndMerged) {
  struct Case {
    const char* command;
    std::size_t length;
    std::vector<Field> fields;
  };
  const Case cases[] = {
      {"S(1,21,C,A) F(FE) R(60)", 60, {{1, 21, false}}},
      {"S(1,9,C,A) R(25) F(FE)", 25, {{1, 9, false}}},
      {"S(3,4,C,A) F(FE) R(10)", 10, {{3, 4, false}}},
      {"S(2,8,C,A) F(FE) R(12)", 12, {{2, 8, false}}},
      {"S(1,12,C,D) F(FE) R(20)", 20, {{1, 12, true}}},
      {"S(5,3,C,D,1,4,C,A,10,6,C,D) F(FE) R(20)", 20, {{5, 3, true}, {1, 4, false}, {10, 6, true}}},
      {"S(8,1,C,A,1,7,C,A,9,4,C,A) F(FE) R(16)", 16, {{8, 1, false}, {1, 7, false}, {9, 4, false}}},
      // Keys around the twenty bytes the sort compares as numbers first: longer
      // in one field, descending fields across its word boundaries and its end,
      // exactly twenty bytes ending with the record, fields out of record order.
      {"S(1,30,C,A) F(FE) R(40)", 40, {{1, 30, false}}},
      {"S(1,6,C,A,7,12,C,D,19,10,C,A) F(FE) R(30)", 30,
       {{1, 6, false}, {7, 12, true}, {19, 10, false}}},
      {"S(11,20,C,D) F(FE) R(30)", 30, {{11, 20, true}}},
      {"S(3,17,C,A,1,2,C,D,25,6,C,D) F(FE) R(30)", 30,
       {{3, 17, false}, {1, 2, true}, {25, 6, true}}},
  };
  const std::size_t budgets[] = {0, 1, 700, 6000};
  unsigned seed = 1;
  for (const Case& c : cases) {
    std::vector<std::string> records = randomRecords(1500, c.length, seed++);
    const std::string expected = join(referenceSort(records, c.fields));
    for (std::size_t bytes : budgets) {
      ScratchDir dir;
      writeFile(dir / "IN.TMP", join(records) + endMarker(c.length));
      ASSERT_EQ(sortFile(dir / "IN.TMP", dir / "OUT.TMP", c.command, 0, budget(bytes, dir.path())),
                kSortOk)
          << c.command << " budget " << bytes;
      EXPECT_TRUE(readFile(dir / "OUT.TMP") == expected) << c.command << " budget " << bytes;
      // Nothing is left beside the two files: no work files, no part output.
      EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"IN.TMP", "OUT.TMP"}));
    }
  }
}

// Enough records to spread the in-memory sort over several threads and its
// merges over pieces: the cash balance layout with many equal accounts, and
// inputs in order but for the last record, and in reverse order, where the
// pieces of a merge split at the ends of its halves.
TEST(SortFileTest, LargeBlockKeepsOrderAcrossThreads) {
  const std::size_t count = 300000;
  std::vector<std::vector<std::string>> inputs(3);
  std::mt19937 random(7);
  for (std::size_t i = 0; i < count; ++i) {
    char account[9];
    std::snprintf(account, sizeof account, "%08u", static_cast<unsigned>(random() % 50));
    char rest[49];
    std::snprintf(rest, sizeof rest, "%06u%c%041zu", static_cast<unsigned>(random() % 400),
                  "013 "[random() % 4], i);
    inputs[0].push_back(std::string(account) + rest + "   N");
    char ordered[61];
    std::snprintf(ordered, sizeof ordered, "%021zu%039zu", i + 1, i);
    inputs[1].push_back(ordered);
    std::snprintf(ordered, sizeof ordered, "%021zu%039zu", count - i, i);
    inputs[2].push_back(ordered);
  }
  inputs[1].back().replace(0, 21, std::string(21, ' '));
  // Also with a budget that makes runs of some megabytes, which lie in the work
  // file at offsets the writers' pieces do not start at.
  for (const std::vector<std::string>& records : inputs) {
    ASSERT_EQ(records[0].size(), 60u);
    const std::string expected = join(referenceSort(records, {{1, 21, false}}));
    for (std::size_t bytes : {std::size_t{0}, std::size_t{4} << 20}) {
      ScratchDir dir;
      writeFile(dir / "KRCASHI.TMP", join(records) + endMarker(60));
      ASSERT_EQ(sortFile(dir / "KRCASHI.TMP", dir / "KRCASHO.TMP", "S(1,21,C,A) F(FE) R(60)", 0,
                         budget(bytes, dir.path())),
                kSortOk);
      EXPECT_TRUE(readFile(dir / "KRCASHO.TMP") == expected) << "budget " << bytes;
    }
  }
}

// Keys whose first bytes are the same in every record (the sort then orders
// on the bytes after them): the lead ends inside a field, at a field's end,
// inside a descending field, or covers the whole key, and keys that stay longer
// than twenty bytes after it.
TEST(SortFileTest, RecordsSharingTheirFirstKeyBytesKeepTheKeyOrder) {
  struct Case {
    const char* command;
    std::size_t shared;  // leading bytes of every record made equal
    std::vector<Field> fields;
  };
  const Case cases[] = {
      {"S(1,21,C,A) F(FE) R(30)", 6, {{1, 21, false}}},
      {"S(1,3,C,A,4,5,C,D,9,4,C,A) F(FE) R(30)", 5, {{1, 3, false}, {4, 5, true}, {9, 4, false}}},
      {"S(1,3,C,A,4,5,C,D,9,4,C,A) F(FE) R(30)", 3, {{1, 3, false}, {4, 5, true}, {9, 4, false}}},
      {"S(1,4,C,D,20,6,C,A) F(FE) R(30)", 4, {{1, 4, true}, {20, 6, false}}},
      {"S(1,6,C,A) F(FE) R(30)", 6, {{1, 6, false}}},
      {"S(1,30,C,A) F(FE) R(30)", 5, {{1, 30, false}}},
      {"S(1,8,C,D,9,22,C,A) F(FE) R(30)", 3, {{1, 8, true}, {9, 22, false}}},
  };
  unsigned seed = 40;
  for (const Case& c : cases) {
    std::vector<std::string> records = randomRecords(3000, 30, seed++);
    for (std::string& record : records) record.replace(0, c.shared, std::string(c.shared, '1'));
    ScratchDir dir;
    writeFile(dir / "IN.TMP", join(records) + endMarker(30));
    ASSERT_EQ(sortFile(dir / "IN.TMP", dir / "OUT.TMP", c.command, 0), kSortOk) << c.command;
    EXPECT_TRUE(readFile(dir / "OUT.TMP") == join(referenceSort(records, c.fields))) << c.command << " " << c.shared;
  }
}

// Where the input ends: the marker, what lies beyond it, and a file without one.
TEST(SortFileTest, EndMarker) {
  const std::string command = "S(1,3,C,A) F(FE) R(5)";
  const std::string marker = endMarker(5);
  struct Case {
    const char* what;
    std::string input;
    int status;
    std::string output;
  };
  const Case cases[] = {
      {"records after the marker are old ones", "ccc01aaa02" + marker + "000xxbbb03", kSortOk,
       "aaa02ccc01"},
      {"a part record after the marker does not matter", "bbb01aaa02" + marker + "zz", kSortOk,
       "aaa02bbb01"},
      {"marker first: empty output", marker + "aaa01", kSortOk, ""},
      {"no marker: to the end of the file", "bbb01aaa02", kSortOk, "aaa02bbb01"},
      {"empty file", "", kSortOk, ""},
      {"character 26 with other bytes is a record", "bbb01\x1a" "aa  aaa02" + marker, kSortOk,
       "\x1a" "aa  aaa02bbb01"},
      {"no marker and a part record at the end", "bbb01aaa02aa", kSortInputNotWhole, "(none)"},
  };
  for (const Case& c : cases) {
    for (std::size_t bytes : {std::size_t{0}, std::size_t{1}}) {
      ScratchDir dir;
      writeFile(dir / "IN", c.input);
      EXPECT_EQ(sortFile(dir / "IN", dir / "OUT", command, 0, budget(bytes, dir.path())),
                c.status)
          << c.what;
      std::string output = entriesOf(dir.path()).size() == 2 ? readFile(dir / "OUT") : "(none)";
      EXPECT_EQ(output, c.output) << c.what << " budget " << bytes;
    }
  }
}

TEST(SortFileTest, SortsInPlace) {
  ScratchDir dir;
  writeFile(dir / "F", "bb2aa1" + endMarker(3));
  ASSERT_EQ(sortFile(dir / "F", dir / "F", "S(1,2,C,A) F(FE) R(3)", 0), kSortOk);
  EXPECT_EQ(readFile(dir / "F"), "aa1bb2");
}

TEST(SortFileTest, ReplacesAnEarlierOutputOnlyOnSuccess) {
  ScratchDir dir;
  writeFile(dir / "OUT", "an older and longer output");
  writeFile(dir / "IN", "b2a1" + endMarker(2));
  ASSERT_EQ(sortFile(dir / "IN", dir / "OUT", "S(1,1,C,A) F(FE) R(2)", 0), kSortOk);
  EXPECT_EQ(readFile(dir / "OUT"), "a1b2");

  EXPECT_EQ(sortFile(dir / "IN", dir / "OUT", "S(1,1,C,A) F(FE) R(4)", 0), kSortInputNotWhole);
  EXPECT_EQ(sortFile(dir / "IN", dir / "OUT", "S(1,1,N,A) F(FE) R(2)", 0), kSortBadCommand);
  EXPECT_EQ(readFile(dir / "OUT"), "a1b2");
  EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"IN", "OUT"}));
}

TEST(SortFileTest, FailuresAnswerNonZero) {
  ScratchDir dir;
  const std::string command = "S(1,1,C,A) F(FE) R(2)";
  writeFile(dir / "IN", "b2a1" + endMarker(2));
  ::mkdir((dir / "SUB").c_str(), 0700);
  struct Case {
    const char* what;
    std::string input;
    std::string output;
    SortSettings settings;
    int status;
  };
  const Case cases[] = {
      {"missing input", dir / "NONE", dir / "OUT", {}, kSortInputUnreadable},
      {"input is a directory", dir / "SUB", dir / "OUT", {}, kSortInputUnreadable},
      {"output directory missing", dir / "IN", dir / "NODIR/OUT", {}, kSortOutputFailed},
      {"output is a directory", dir / "IN", dir / "SUB", {}, kSortOutputFailed},
      {"output name empty", dir / "IN", dir / "SUB/", {}, kSortOutputFailed},
      {"work directory missing when runs are needed", dir / "IN", dir / "OUT",
       budget(1, dir / "NODIR"), kSortWorkFileFailed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sortFile(c.input, c.output, command, 0, c.settings), c.status) << c.what;
  }
  EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"IN", "SUB"}));
  EXPECT_TRUE(entriesOf(dir / "SUB").empty());
  // A work directory is only needed when the records do not fit the budget.
  EXPECT_EQ(sortFile(dir / "IN", dir / "OUT", command, 0, budget(0, dir / "NODIR")), kSortOk);
}

}  // namespace
}  // namespace kr::sortpkg
