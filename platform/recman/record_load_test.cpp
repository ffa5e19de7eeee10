// Loads of many records: into an empty file (key indexes built at the end)
// and into one with records, duplicates kept in load order along every key,
// an undone load leaving file and indexes as they were, and the refusals.
#include "platform/recman/recman_test_support.h"

namespace kr::recman {
namespace {

using testing::docsAlong;
using testing::openFile;
using testing::pad;
using testing::reconItem;
using testing::rm;

class RecordLoadTest : public ::testing::Test {
 protected:
  // Files 1 and 2 are opened on the same host directory, so a transaction begun through one counts
  // for the other; the refusals at the end of the second test rely on this.
  void SetUp() override {
    ASSERT_EQ(createFromTemplate(dir.path(), "KRRECON", testing::templateText("KRRECON")), kStatusOk);
    ASSERT_EQ(createFromTemplate(dir.path(), "KRACCNT", testing::templateText("KRACCNT")), kStatusOk);
    ASSERT_EQ(openFile(1, dir.path(), "KRRECON"), kStatusOk);
    ASSERT_EQ(openFile(2, dir.path(), "KRACCNT"), kStatusOk);
  }
  // The handle registry is process-wide, so without this the next SetUp would find numbers 1 and 2
  // still in use. It also runs before the dir member is destroyed.
  void TearDown() override { closeAll(); }

  // Returns the first status that is not OK. A refused beginLoad leaves nothing to undo, while a
  // refused record leaves the transaction open, so it is aborted here.
  int load(int file, const std::vector<std::string>& records) {
    if (int s = beginLoad(file); s != kStatusOk) return s;
    for (const std::string& r : records) {
      if (int s = loadRecord(file, r); s != kStatusOk) {
        abortLoad(file);
        return s;
      }
    }
    // A failing endLoad aborts the transaction itself, so no abortLoad follows it.
    return endLoad(file);
  }
  // Every key index of the directory's files, by name.
  std::string indexes() {
    std::string names;
    for (const std::string& n : testing::Sql(dir.file("records.sqlite"))
                                    .column("SELECT name FROM sqlite_master WHERE type = 'index' AND name GLOB 'f*' "
                                            "ORDER BY name"))
      names += n + " ";
    return names;
  }

  testing::ScratchDir dir;
  // In the form indexes() returns: sorted by name, with a space after each name including the
  // last.
  const std::string allIndexes = "f1_c0 f1_c1 f1_c2 f1_c3 f2_c0 f2_k0 ";
};

TEST_F(RecordLoadTest, DuplicatesKeepLoadOrderAlongEveryKeyIntoEmptyAndFilledFiles) {
  ASSERT_EQ(load(1, {reconItem("1", "4", "010124", "B"), reconItem("2", "1", "010124", "A"),
                     reconItem("3", "4", "010124", "B"), reconItem("4", "4", "010124", "A")}),
            kStatusOk);
  EXPECT_EQ(indexes(), allIndexes);
  EXPECT_EQ(docsAlong(1, 0), "1234");
  // Along key 1 the A records come before the B records, and equal keys stay in load order: 2 and
  // 4 (A), then 1 and 3 (B).
  EXPECT_EQ(docsAlong(1, 1), "2413");
  EXPECT_EQ(docsAlong(1, 3), "2413");
  // The file now holds four records, so beginLoad leaves the indexes in place and each insert
  // maintains them.
  ASSERT_EQ(load(1, {reconItem("5", "1", "010124", "B"), reconItem("6", "4", "010124", "A")}), kStatusOk);
  EXPECT_EQ(docsAlong(1, 1), "246135");
  // Key 3 also sorts by the second argument within each letter, so 5 (1, B) comes before 1 and 3
  // (4, B), whereas key 1 puts it last.
  EXPECT_EQ(docsAlong(1, 3), "246513");
  EXPECT_EQ(indexes(), allIndexes);
  const auto stat = rm(kOpStat, 1, 0, pad("", 30), std::string(kStatSize, ' '));
  ASSERT_EQ(stat.status, kStatusOk);
  EXPECT_EQ(static_cast<unsigned char>(stat.data[4]), 6);  // the record count
}

TEST_F(RecordLoadTest, RefusedOrUndoneLoadLeavesFileAndIndexesAsTheyWere) {
  const std::string cash = pad("00010000Cash", 55);
  struct Case {
    const char* what;
    std::vector<std::string> records;
    int status;
  };
  const Case cases[] = {
      {"duplicate of a unique key", {cash, pad("00020000Bank", 55), cash}, kStatusDuplicateKey},
      {"record of the wrong length", {cash, "short"}, kStatusBadDataLength},
  };
  for (const Case& c : cases) {
    // In both cases the first record is accepted before the load fails, so the empty result below
    // shows that it was undone too.
    EXPECT_EQ(load(2, c.records), c.status) << c.what;
    EXPECT_EQ(docsAlong(2, 0), "") << c.what;
    EXPECT_EQ(indexes(), allIndexes) << c.what;
  }
  ASSERT_EQ(beginLoad(1), kStatusOk);
  ASSERT_EQ(loadRecord(1, reconItem("1", "4", "010124", "B")), kStatusOk);
  ASSERT_EQ(abortLoad(1), kStatusOk);
  EXPECT_EQ(docsAlong(1, 1), "");
  EXPECT_EQ(indexes(), allIndexes);

  // Only on a file open for writing, and not inside a transaction.
  ASSERT_EQ(openFile(3, dir.path(), "KRACCNT", kOpenReadOnly), kStatusOk);
  EXPECT_EQ(beginLoad(3), kStatusReadOnlyOpen);
  ASSERT_EQ(rm(kOpBeginTransaction, 1).status, kStatusOk);
  // The open transaction was begun through file 1, yet it refuses a load on file 2.
  EXPECT_EQ(beginLoad(2), kStatusTransactionState);
  ASSERT_EQ(rm(kOpAbortTransaction, 1).status, kStatusOk);
  EXPECT_EQ(loadRecord(2, cash), kStatusTransactionState);
  // Number 9 is within the valid range but has no handle, hence not kStatusBadFileNumber.
  EXPECT_EQ(beginLoad(9), kStatusFileNotOpen);
}

}  // namespace
}  // namespace kr::recman
