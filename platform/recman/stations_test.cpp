// The record manager between real processes: record locks and update
// conflicts seen by another station, the write lock of a long transaction
// (85), a transaction killed half way, a lock that survives execve and goes
// with its process, and Create of files other stations hold open.
#include <chrono>

#include "platform/recman/recman_test_support.h"
#include "platform/recman/template_format.h"

namespace kr::recman {
namespace {

using testing::Call;
using testing::insert;
using testing::openFile;
using testing::pad;
using testing::Peer;
using testing::reconItem;
using testing::rm;

// Runs the record manager in two processes on one scratch directory: rm() and insert() work in the
// test process, peer.call() in the other. Each test lets one side lock, change or hold something
// and checks the status and data the other side gets. Both start with KRRECON open as file 1,
// holding records 1, 2 and 3. KRDIST is empty and open as file 4 in the test process alone, so
// tests that need it in the peer open it there first.
class StationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(createFromTemplate(dir.path(), "KRRECON", testing::templateText("KRRECON")), kStatusOk);
    ASSERT_EQ(createFromTemplate(dir.path(), "KRDIST", testing::templateText("KRDIST")), kStatusOk);
    ASSERT_EQ(openFile(1, dir.path(), "KRRECON"), kStatusOk);
    ASSERT_EQ(openFile(4, dir.path(), "KRDIST"), kStatusOk);
    for (const char* doc : {"1", "2", "3"}) ASSERT_EQ(insert(1, reconItem(doc, "4", "010124", "ACCT")), kStatusOk);
    ASSERT_TRUE(peer.ready());
    ASSERT_EQ(peer.open(1, dir.path(), "KRRECON"), kStatusOk);
  }
  // Handles are process-wide and would otherwise stay open into the next test.
  void TearDown() override { closeAll(); }

  testing::ScratchDir dir;
  Peer peer;
};

TEST_F(StationsTest, LockOfAnotherStationAnswers84AndGoesWithItsProcess) {
  ASSERT_EQ(peer.call(kOpGetEqual + kLockBias, 1, 0, pad("2", 30)).status, kStatusOk);
  ASSERT_EQ(rm(kOpGetFirst, 1, 0).status, kStatusOk);
  // The search finds record 2, but its lock byte belongs to the peer, so the get is refused at
  // once.
  const Call refused = rm(kOpGetNext + kLockBias, 1, 0, pad("1", 30));
  EXPECT_EQ(refused.status, kStatusRecordLocked);
  // The place is kept: a plain Get Next still reaches record 2 after it.
  EXPECT_EQ(rm(kOpGetNext, 1).data.substr(0, 1), "2");
  // The plain Get Next made record 2 current without a lock; the write then has to take the lock
  // itself and fails there.
  EXPECT_EQ(rm(kOpUpdate, 1, 0, "", reconItem("2", "4", "010124", "MINE")).status, kStatusRecordLocked);
  EXPECT_EQ(rm(kOpDelete, 1).status, kStatusRecordLocked);
  // Another record is free.
  EXPECT_EQ(rm(kOpGetEqual + kLockBias, 1, 0, pad("3", 30)).status, kStatusOk);
  // The peer's refused attempt on 3 leaves its lock on 2 in place, because a handle gives up its
  // old lock only after getting the new one.
  EXPECT_EQ(peer.call(kOpGetEqual + kLockBias, 1, 0, pad("3", 30)).status, kStatusRecordLocked);

  peer.killHard();
  // Moving the lock to 2 also frees record 3, as a handle keeps one record lock at a time.
  EXPECT_EQ(rm(kOpGetEqual + kLockBias, 1, 0, pad("2", 30)).status, kStatusOk);
  EXPECT_EQ(rm(kOpUpdate, 1, 0, "", reconItem("2", "4", "010124", "MINE")).status, kStatusOk);
}

TEST_F(StationsTest, ChangeOrDeleteByAnotherStationIsAnUpdateConflict) {
  ASSERT_EQ(rm(kOpGetEqual, 1, 0, pad("1", 30)).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpGetEqual, 1, 0, pad("1", 30)).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpUpdate, 1, 0, pad("1", 30), reconItem("1", "4", "010124", "PEER")).status, kStatusOk);
  EXPECT_EQ(rm(kOpUpdate, 1, 0, "", reconItem("1", "4", "010124", "ME")).status, kStatusUpdateConflict);
  EXPECT_EQ(rm(kOpDelete, 1).status, kStatusUpdateConflict);
  // Read again, the change goes through.
  ASSERT_EQ(rm(kOpGetEqual, 1, 0, pad("1", 30)).data.substr(13, 4), "PEER");
  ASSERT_EQ(rm(kOpUpdate, 1, 0, "", reconItem("1", "4", "010124", "ME")).status, kStatusOk);

  ASSERT_EQ(rm(kOpGetEqual, 1, 0, pad("3", 30)).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpGetEqual, 1, 0, pad("3", 30)).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpDelete, 1).status, kStatusOk);
  EXPECT_EQ(rm(kOpUpdate, 1, 0, "", reconItem("3", "4", "010124", "ME")).status, kStatusUpdateConflict);

  // The same for records reached along a scan.
  ASSERT_EQ(insert(1, reconItem("4", "4", "010124", "ACCT")), kStatusOk);
  ASSERT_EQ(rm(kOpGetFirst, 1, 0).status, kStatusOk);
  ASSERT_EQ(rm(kOpGetNext, 1).data.substr(0, 1), "2");
  ASSERT_EQ(peer.call(kOpGetEqual, 1, 0, pad("2", 30)).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpUpdate, 1, 0, pad("2", 30), reconItem("2", "4", "010124", "PEER")).status, kStatusOk);
  EXPECT_EQ(rm(kOpUpdate, 1, 0, "", reconItem("2", "4", "010124", "ME")).status, kStatusUpdateConflict);
  ASSERT_EQ(rm(kOpGetNext, 1).data.substr(0, 1), "4");
  ASSERT_EQ(peer.call(kOpGetEqual, 1, 0, pad("4", 30)).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpDelete, 1).status, kStatusOk);
  EXPECT_EQ(rm(kOpDelete, 1).status, kStatusUpdateConflict);
}

TEST_F(StationsTest, LongWriteOfAnotherStationAnswers85AndReadsGoOn) {
  ASSERT_EQ(peer.call(kOpBeginTransaction, 1).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpInsert, 1, 0, pad("", 30), reconItem("9", "4", "010124", "PEER")).status, kStatusOk);
  const auto start = std::chrono::steady_clock::now();
  // The peer wrote to KRRECON, yet an insert into KRDIST is refused: both files are in one
  // database, which has a single write lock.
  EXPECT_EQ(insert(4, pad("X", 65)), kStatusFileLocked);
  const auto waited = std::chrono::steady_clock::now() - start;
  // The refusal comes after a short wait, not at once, and the upper bound makes sure that the
  // wait ends.
  EXPECT_GE(waited, std::chrono::milliseconds(80));
  EXPECT_LT(waited, std::chrono::milliseconds(2000));
  // Beginning a transaction already needs the write lock, so it fails here and not at the first
  // write.
  EXPECT_EQ(rm(kOpBeginTransaction, 1).status, kStatusFileLocked);
  // Reads see the committed state only.
  EXPECT_EQ(rm(kOpGetEqual, 1, 0, pad("9", 30)).status, kStatusKeyNotFound);
  ASSERT_EQ(peer.call(kOpEndTransaction, 1).status, kStatusOk);
  EXPECT_EQ(rm(kOpGetEqual, 1, 0, pad("9", 30)).status, kStatusOk);
  EXPECT_EQ(insert(4, pad("X", 65)), kStatusOk);
}

TEST_F(StationsTest, TransactionKilledHalfWayLeavesEveryFileAsBefore) {
  ASSERT_EQ(peer.open(4, dir.path(), "KRDIST"), kStatusOk);
  // The transaction is begun on file 4 but covers file 1 too, since both are in the same
  // directory.
  ASSERT_EQ(peer.call(kOpBeginTransaction, 4).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpInsert, 4, 0, pad("", 30), pad("1", 65)).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpGetEqual, 1, 0, pad("2", 30)).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpDelete, 1).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpGetEqual, 1, 0, pad("3", 30)).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpUpdate, 1, 0, pad("3", 30), reconItem("3", "4", "010124", "GONE")).status, kStatusOk);
  // No End Transaction was sent, so the insert, the delete and the update must all vanish.
  peer.killHard();

  EXPECT_EQ(rm(kOpGetFirst, 4, 0).status, kStatusEndOfFile);
  std::string docs;
  // Walks the whole file by key and collects the first byte of each record; a lost delete or a
  // doubled record would change the string.
  for (Call c = rm(kOpGetFirst, 1, 0); c.status == kStatusOk; c = rm(kOpGetNext, 1)) docs += c.data.substr(0, 1);
  EXPECT_EQ(docs, "123");
  EXPECT_EQ(rm(kOpGetEqual, 1, 0, pad("3", 30)).data.substr(13, 4), "ACCT");
  EXPECT_EQ(rm(kOpStat, 4, 0, "", std::string(400, ' ')).data[4], 0);
  // The write lock went with the process.
  EXPECT_EQ(insert(4, pad("2", 65)), kStatusOk);
}

TEST_F(StationsTest, ChainedProgramKeepsPlaceAndLockAcrossExecve) {
  ASSERT_EQ(peer.open(4, dir.path(), "KRDIST", kOpenReadOnly), kStatusOk);
  ASSERT_EQ(peer.call(kOpGetEqual + kLockBias, 1, 0, pad("2", 30)).status, kStatusOk);
  // This transaction has no successful write, but it holds the write lock, which the insert after
  // the chain uses to see whether it ended.
  ASSERT_EQ(peer.call(kOpBeginTransaction, 1).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpInsert, 4, 0, pad("", 30), pad("1", 65)).status, kStatusReadOnlyOpen);
  ASSERT_TRUE(peer.chain());

  // The lock was never dropped; the transaction left open was aborted.
  EXPECT_EQ(rm(kOpGetEqual + kLockBias, 1, 0, pad("2", 30)).status, kStatusRecordLocked);
  EXPECT_EQ(insert(4, pad("X", 65)), kStatusOk);
  // The new program goes on where the old one stood, with the same open mode.
  EXPECT_EQ(peer.call(kOpGetNext, 1).data.substr(0, 1), "3");
  EXPECT_EQ(peer.call(kOpGetPrevious, 1).data.substr(0, 1), "2");
  EXPECT_EQ(peer.call(kOpInsert, 4, 0, pad("", 30), pad("1", 65)).status, kStatusReadOnlyOpen);
  // The second chain passes on a state that was itself imported.
  ASSERT_TRUE(peer.chain());  // twice, for good measure
  EXPECT_EQ(rm(kOpGetEqual + kLockBias, 1, 0, pad("2", 30)).status, kStatusRecordLocked);
  // The current record and its version came across as well; without them the update would be
  // refused.
  EXPECT_EQ(peer.call(kOpUpdate, 1, 0, pad("2", 30), reconItem("2", "4", "010124", "PEER")).status, kStatusOk);
  // The update gave the lock up.
  EXPECT_EQ(rm(kOpGetEqual + kLockBias, 1, 0, pad("2", 30)).data.substr(13, 4), "PEER");
  ASSERT_EQ(rm(kOpUnlock, 1).status, kStatusOk);

  ASSERT_EQ(peer.call(kOpGetEqual + kLockBias, 1, 0, pad("3", 30)).status, kStatusOk);
  ASSERT_TRUE(peer.chain());
  peer.killHard();
  // The lock outlives execve but not the process: once the peer is killed, record 3 is free.
  EXPECT_EQ(rm(kOpGetEqual + kLockBias, 1, 0, pad("3", 30)).status, kStatusOk);
}

// A chain right after Get Next along a scan kept open: the new program's
// Update writes the record the old one reached.
TEST_F(StationsTest, ChainAfterAScanKeepsTheRecordItReached) {
  ASSERT_EQ(peer.call(kOpGetFirst, 1, 0).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpGetNext, 1).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpGetNext, 1).data.substr(0, 1), "3");
  ASSERT_TRUE(peer.chain());
  ASSERT_EQ(peer.call(kOpUpdate, 1, 0, pad("3", 30), reconItem("3", "4", "010124", "CHAINED")).status, kStatusOk);
  EXPECT_EQ(rm(kOpGetEqual, 1, 0, pad("3", 30)).data.substr(13, 7), "CHAINED");
}

// The menu's lock-group token: a locking read of one record, then an update
// of the record after it, then a chain. Writing another record gives up only
// that record's lock; the token stays held until the locked record itself is
// written, the next locking read, or the holder's end.
TEST_F(StationsTest, WriteOfAnotherRecordKeepsTheLockHeldAcrossExecve) {
  ASSERT_EQ(peer.call(kOpGetEqual + kLockBias, 1, 0, pad("1", 30)).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpGetNext, 1).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpUpdate, 1, 0, pad("2", 30), reconItem("2", "4", "010124", "HOLD")).status, kStatusOk);
  EXPECT_EQ(rm(kOpGetEqual + kLockBias, 1, 0, pad("1", 30)).status, kStatusRecordLocked);
  EXPECT_EQ(rm(kOpGetEqual + kLockBias, 1, 0, pad("2", 30)).status, kStatusOk) << "the written record is free";
  ASSERT_EQ(rm(kOpUnlock, 1).status, kStatusOk);
  ASSERT_TRUE(peer.chain());
  EXPECT_EQ(rm(kOpGetEqual + kLockBias, 1, 0, pad("1", 30)).status, kStatusRecordLocked);
  ASSERT_EQ(peer.call(kOpGetEqual, 1, 0, pad("3", 30)).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpDelete, 1).status, kStatusOk);
  EXPECT_EQ(rm(kOpGetEqual + kLockBias, 1, 0, pad("1", 30)).status, kStatusRecordLocked) << "a delete of another record";
  // The holder's write of the locked record itself gives it up.
  ASSERT_EQ(peer.call(kOpGetEqual, 1, 0, pad("1", 30)).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpUpdate, 1, 0, pad("1", 30), reconItem("1", "4", "010124", "DONE")).status, kStatusOk);
  EXPECT_EQ(rm(kOpGetEqual + kLockBias, 1, 0, pad("1", 30)).status, kStatusOk);
  ASSERT_EQ(rm(kOpUnlock, 1).status, kStatusOk);

  // Held again, the lock goes with the holder's process.
  ASSERT_EQ(peer.call(kOpGetEqual + kLockBias, 1, 0, pad("1", 30)).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpGetNext, 1).status, kStatusOk);
  ASSERT_EQ(peer.call(kOpUpdate, 1, 0, pad("2", 30), reconItem("2", "4", "010124", "AGAIN")).status, kStatusOk);
  ASSERT_TRUE(peer.chain());
  peer.killHard();
  EXPECT_EQ(rm(kOpGetEqual + kLockBias, 1, 0, pad("1", 30)).status, kStatusOk);
}

TEST_F(StationsTest, KeyWaitEndsTheKeptReadSoOtherStationsWritesShow) {
  // Get First leaves its scan open, and with it a snapshot from before the peer's insert.
  ASSERT_EQ(rm(kOpGetFirst, 1, 0).data.substr(0, 1), "1");
  ASSERT_EQ(peer.call(kOpInsert, 1, 0, pad("", 30), reconItem("15", "4", "010124", "PEER")).status, kStatusOk);
  dropKeptReads();
  // Key 15 sorts between 1 and 2 because keys compare byte by byte. Get Next searches anew from
  // the place of record 1 and finds it; the old scan would have gone on to 2.
  EXPECT_EQ(rm(kOpGetNext, 1).data.substr(0, 2), "15");
  EXPECT_EQ(rm(kOpGetNext, 1).data.substr(0, 1), "2");
}

TEST_F(StationsTest, CreateOfAFileOtherStationsHoldOpen) {
  bool inUse = false;
  ASSERT_EQ(checkFileInUse(dir.path() + "/KRDIST", inUse), kStatusOk);
  EXPECT_TRUE(inUse);  // this process has it open
  ASSERT_EQ(rm(kOpClose, 4).status, kStatusOk);
  ASSERT_EQ(checkFileInUse(dir.path() + "/KRDIST", inUse), kStatusOk);
  EXPECT_FALSE(inUse);
  ASSERT_EQ(peer.open(4, dir.path(), "KRDIST"), kStatusOk);
  ASSERT_EQ(checkFileInUse(dir.path() + "/KRDIST", inUse), kStatusOk);
  EXPECT_TRUE(inUse);
  // This process closed the file above, so it is the peer's open handle alone that blocks the
  // delete and the rename.
  EXPECT_EQ(deleteFile(dir.path() + "/KRDIST"), kStatusFileInUse);
  EXPECT_EQ(renameFile(dir.path() + "/KRDIST", dir.path() + "/KRDIST.OLD"), kStatusFileInUse);

  // Emptying with the same definition, inside a transaction, while the peer
  // has the file open.
  ASSERT_EQ(peer.call(kOpInsert, 4, 0, pad("", 30), pad("1", 65)).status, kStatusOk);
  const std::string stat = rm(kOpStat, 1, 0, "", std::string(400, ' ')).data;
  ASSERT_EQ(rm(kOpBeginTransaction, 1).status, kStatusOk);
  // The zero byte is appended as a character, since one inside the literal would end the string
  // and be lost. The Stat result supplies the definition, here that of the existing file, so the
  // file is emptied.
  ASSERT_EQ(rm(kOpCreate, 0, 0, dir.path() + "/KRRECON" + '\0', stat).status, kStatusOk);
  std::string why;
  FileDefinition dist;
  ASSERT_TRUE(parseTemplate(testing::templateText("KRDIST"), dist, why));
  ASSERT_EQ(rm(kOpCreate, 0, 0, dir.path() + "/KRDIST" + '\0', encodeStat(dist, 0)).status, kStatusOk);
  FileDefinition changed = dist;
  changed.recordLength = 70;
  // Only the record length differs, which makes it another definition, and the peer has the file
  // open. The refusal does not spoil the transaction: it still ends well and both emptied files
  // stay empty.
  EXPECT_EQ(rm(kOpCreate, 0, 0, dir.path() + "/KRDIST" + '\0', encodeStat(changed, 0)).status, kStatusFileInUse);
  ASSERT_EQ(rm(kOpEndTransaction, 1).status, kStatusOk);
  EXPECT_EQ(peer.call(kOpGetFirst, 4).status, kStatusEndOfFile);
  EXPECT_EQ(peer.call(kOpGetFirst, 1).status, kStatusEndOfFile);

  ASSERT_EQ(peer.call(kOpClose, 4).status, kStatusOk);
  ASSERT_EQ(checkFileInUse(dir.path() + "/KRDIST", inUse), kStatusOk);
  EXPECT_FALSE(inUse);
  // With the last handle closed, the same changed definition may replace the file.
  EXPECT_EQ(createFile(dir.path(), "KRDIST", changed), kStatusOk);
}

}  // namespace
}  // namespace kr::recman
