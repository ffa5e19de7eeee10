// Conformance of the record operations in one process: statuses, navigation
// over duplicate keys, places after Delete, positions, two handles, Stat and
// Create, transactions, damaged and vanished databases.
#include <fstream>

#include "platform/recman/recman_test_support.h"
#include "platform/recman/template_format.h"
#include "platform/runtime/io/system_writes.h"

namespace kr::recman {
namespace {

using testing::Call;
using testing::insert;
using testing::openFile;
using testing::pad;
using testing::reconItem;
using testing::rm;

// Drives the record manager, chiefly through its call entry point, in one process and checks the
// status, key and data buffers that come back. Each fixture test starts from a fresh scratch
// directory with empty KRRECON and KRACCNT files open as numbers 1 and 2, and several open number
// 3 as a second handle. Tests insert records, position with a Get and then act on the current
// record, so the order of calls is part of what they check. Open file numbers, places and the
// transaction belong to the process and outlive a single call, which is why closeAll ends a test.
class RecordManagerTest : public ::testing::Test {
 protected:
  // Both files are created before they are opened, as Open never makes one. A fatal failure here
  // makes GoogleTest skip the test body, so the tests can count on numbers 1 and 2 being open.
  void SetUp() override {
    ASSERT_EQ(createFromTemplate(dir.path(), "KRRECON", testing::templateText("KRRECON")), kStatusOk);
    ASSERT_EQ(createFromTemplate(dir.path(), "KRACCNT", testing::templateText("KRACCNT")), kStatusOk);
    ASSERT_EQ(openFile(1, dir.path(), "KRRECON"), kStatusOk);
    ASSERT_EQ(openFile(2, dir.path(), "krAccnt"), kStatusOk);  // names are upper-cased
  }
  // Runs before the fixture's members are destroyed, so the handles are given up while the scratch
  // directory still exists. A number left open would make the next SetUp fail with
  // kStatusFileNumberInUse.
  void TearDown() override { closeAll(); }

  // Nothing separates number and text, so the text starts at byte 8 only after an eight-character
  // number; account("4", "x") begins with "4x". The 55 bytes are the record length of KRACCNT.
  std::string account(const std::string& number, const std::string& text) {
    return pad(number + text, 55);
  }
  // Document numbers met by repeated Get Next from the current place.
  std::string docsByNext(int file, int op = kOpGetNext) {
    std::string docs;
    // The key number sent here is 0, yet the walk follows the key path set by the Get before it.
    // The record already current is not included, and any status other than OK ends the walk, not
    // only end of file.
    for (Call c = rm(op, file); c.status == kStatusOk; c = rm(op, file)) docs += c.data.substr(0, 1);
    return docs;
  }

  testing::ScratchDir dir;
};

// The cases run in order on shared state. The begin case leaves a transaction open for the second
// begin, which is refused although it names another file, and the end case closes it so that the
// last two find none.
TEST_F(RecordManagerTest, OperationStatusTable) {
  ASSERT_EQ(insert(2, account("00010000", "Cash")), kStatusOk);
  struct Case {
    const char* what;
    int op, file, keyNumber;
    std::string data;
    int expected;
  };
  // Ten bytes against the 55 of a KRACCNT record.
  const std::string shortRecord(10, ' ');
  // Operation 8 is missing from the Operation enum, and 128 is one past kMaxFileNumber. File 1 has
  // had no Get when its cases start, which the positioning refusals rely on.
  const Case cases[] = {
      {"get on a file not open", kOpGetFirst, 9, 0, "", kStatusFileNotOpen},
      {"close of a file not open", kOpClose, 9, 0, "", kStatusFileNotOpen},
      {"unlock of a file not open", kOpUnlock, 9, 0, "", kStatusFileNotOpen},
      {"unknown operation", 8, 2, 0, "", kStatusBadOperation},
      {"lock bias on a write", kOpInsert + kLockBias, 2, 0, "", kStatusBadOperation},
      {"file number too large", kOpGetFirst, 128, 0, "", kStatusBadFileNumber},
      {"negative file number", kOpGetFirst, -1, 0, "", kStatusBadFileNumber},
      {"key number beyond the keys", kOpGetFirst, 2, 1, "", kStatusBadKeyNumber},
      {"insert of a short record", kOpInsert, 2, 0, shortRecord, kStatusBadDataLength},
      {"duplicate of a unique key", kOpInsert, 2, 0, account("00010000", "Again"), kStatusDuplicateKey},
      {"get equal of a missing key", kOpGetEqual, 2, 0, "", kStatusKeyNotFound},
      {"next before any get", kOpGetNext, 1, 0, "", kStatusInvalidPositioning},
      {"update with no current record", kOpUpdate, 1, 0, reconItem("1", "4", "010124", "1"), kStatusInvalidPositioning},
      {"delete with no current record", kOpDelete, 1, 0, "", kStatusInvalidPositioning},
      {"get first of an empty file", kOpGetFirst, 1, 0, "", kStatusEndOfFile},
      {"get position with no current record", kOpGetPosition, 1, 0, "", kStatusInvalidPositioning},
      {"begin, then begin again", kOpBeginTransaction, 1, 0, "", kStatusOk},
      {"second begin", kOpBeginTransaction, 2, 0, "", kStatusTransactionState},
      {"end", kOpEndTransaction, 1, 0, "", kStatusOk},
      {"end without a transaction", kOpEndTransaction, 1, 0, "", kStatusTransactionState},
      {"abort without a transaction", kOpAbortTransaction, 1, 0, "", kStatusTransactionState},
  };
  // EXPECT lets the remaining cases run after a mismatch, with c.what naming the one that failed.
  // The key buffer is 30 blanks for each case, so Get Equal looks for a blank account number and
  // finds none.
  for (const Case& c : cases) {
    EXPECT_EQ(rm(c.op, c.file, c.keyNumber, std::string(30, ' '), c.data).status, c.expected) << c.what;
  }
  // A fixed key cannot change on update.
  ASSERT_EQ(rm(kOpGetEqual, 2, 0, pad("00010000", 30)).status, kStatusOk);
  // The refused update leaves the record current: the next update succeeds with no Get in between,
  // because it keeps 00010000 and changes only the text.
  EXPECT_EQ(rm(kOpUpdate, 2, 0, "", account("00020000", "Moved")).status, kStatusKeyNotModifiable);
  EXPECT_EQ(rm(kOpUpdate, 2, 0, "", account("00010000", "Renamed")).status, kStatusOk);
}

// A missing directory gives the same status as a missing file. Number 1 is refused because the
// number itself is taken, even though the name asked for is a different file.
TEST_F(RecordManagerTest, OpenRefusals) {
  EXPECT_EQ(openFile(3, dir.path(), "NOFILE"), kStatusFileNotFound);
  EXPECT_EQ(openFile(3, dir.path() + "/nodir", "KRRECON"), kStatusFileNotFound);
  EXPECT_EQ(openFile(1, dir.path(), "KRACCNT"), kStatusFileNumberInUse);
  EXPECT_EQ(openFile(3, dir.path(), "KRACCNT", 5), kStatusBadOpenMode);
  testing::ScratchDir empty;
  EXPECT_EQ(openFile(3, empty.path(), "KRRECON"), kStatusFileNotFound);
  EXPECT_FALSE(std::filesystem::exists(empty.file("records.sqlite")));  // open never makes one
}

TEST_F(RecordManagerTest, DuplicatesKeepInsertionOrderAndReachedKeyComesBack) {
  ASSERT_EQ(insert(1, reconItem("A", "1", "030124", "ACCT0001")), kStatusOk);
  ASSERT_EQ(insert(1, reconItem("B", "2", "010124", "ACCT0001")), kStatusOk);
  ASSERT_EQ(insert(1, reconItem("C", "3", "030124", "ACCT0001")), kStatusOk);
  ASSERT_EQ(insert(1, reconItem("D", "1", "020124", "ACCT0002")), kStatusOk);
  ASSERT_EQ(insert(1, reconItem("E", "2", "030124", "ACCT0001")), kStatusOk);

  // Key 1 is account + date: equal keys A, C, E come in insertion order.
  Call c = rm(kOpGetEqual, 1, 1, pad("ACCT0001030124", 30));
  ASSERT_EQ(c.status, kStatusOk);
  EXPECT_EQ(c.data.substr(0, 1), "A");
  EXPECT_EQ(c.key, pad("ACCT0001030124", 30));
  // Key 1 orders the records B (January), then A, C, E (March, by insertion), then D of the next
  // account. From A that leaves C, E, D; along key 0 the answer would have been BCDE.
  EXPECT_EQ(docsByNext(1), "CED");

  // Less or equal reaches the last of equal keys; previous walks back.
  c = rm(kOpGetLessOrEqual, 1, 1, pad("ACCT0001030124", 30));
  ASSERT_EQ(c.status, kStatusOk);
  EXPECT_EQ(c.data.substr(0, 1), "E");
  // From E the same order is walked backwards: C and A among the equal keys, then B with the
  // earlier date. D is not met, as it sorts after E.
  EXPECT_EQ(docsByNext(1, kOpGetPrevious), "CAB");

  // A leading segment with blanks reaches the account's first item in key
  // order (MMDDYY: January before March whatever the insertion order).
  c = rm(kOpGetGreaterOrEqual, 1, 1, pad("ACCT0001", 30));
  ASSERT_EQ(c.status, kStatusOk);
  EXPECT_EQ(c.data.substr(0, 1), "B");
  // The key buffer comes back with the full key of the record reached, not the shorter one that
  // was asked for.
  EXPECT_EQ(c.key.substr(0, 14), "ACCT0001010124");

  // Key 3 is account + system: "1" reaches the first payables item.
  c = rm(kOpGetGreaterOrEqual, 1, 3, pad("ACCT00011", 30));
  // The account's items carry systems 1, 2, 3 and 2 for A, B, C and E, so only A matches "1"
  // within ACCT0001. D also has system 1, but belongs to ACCT0002.
  EXPECT_EQ(c.data.substr(0, 1), "A");

  EXPECT_EQ(rm(kOpGetFirst, 1, 0).data.substr(0, 1), "A");
  EXPECT_EQ(rm(kOpGetLast, 1, 0).data.substr(0, 1), "E");
  EXPECT_EQ(rm(kOpGetNext, 1).status, kStatusEndOfFile);
  EXPECT_EQ(rm(kOpGetPrevious, 1).data.substr(0, 1), "D");  // the place survives end of file
}

TEST_F(RecordManagerTest, NextAndPreviousContinueFromADeletedRecord) {
  // Key 0 begins with the document number, so the walk along it is 1, 2, 3, 4. Each turn of the
  // loop below deletes 2 and looks to one side of the gap.
  for (const char* doc : {"1", "2", "3", "4"}) ASSERT_EQ(insert(1, reconItem(doc, "4", "010124", "X")), kStatusOk);
  for (int op : {kOpGetNext, kOpGetPrevious}) {
    SCOPED_TRACE(op);
    ASSERT_EQ(rm(kOpGetFirst, 1, 0).status, kStatusOk);
    ASSERT_EQ(rm(kOpGetNext, 1).data.substr(0, 1), op == kOpGetNext ? "2" : "2");
    ASSERT_EQ(rm(kOpDelete, 1).status, kStatusOk);
    // Delete ends the current record but not the place: a second Delete or an Update is refused,
    // while the Get Next or Get Previous that follows still works from where the record stood.
    EXPECT_EQ(rm(kOpDelete, 1).status, kStatusInvalidPositioning);  // nothing current any more
    EXPECT_EQ(rm(kOpUpdate, 1, 0, "", reconItem("2", "4", "010124", "X")).status, kStatusInvalidPositioning);
    const Call c = rm(op, 1);
    ASSERT_EQ(c.status, kStatusOk);
    EXPECT_EQ(c.data.substr(0, 1), op == kOpGetNext ? "3" : "1");
    // The second turn needs four records again, or its Get Next from 1 would reach 3 instead of 2.
    ASSERT_EQ(insert(1, reconItem("2", "4", "010124", "X")), kStatusOk);  // put one back
  }
}

TEST_F(RecordManagerTest, FailedGetLeavesNoCurrentRecord) {
  ASSERT_EQ(insert(1, reconItem("1", "4", "010124", "X")), kStatusOk);
  ASSERT_EQ(rm(kOpGetFirst, 1, 0).status, kStatusOk);
  for (int op : {kOpGetEqual, kOpGetGreaterOrEqual}) {
    // No key is equal to or above "9" when the only record is "1", so both operations fail. The
    // test asks only that they fail, not with which status.
    ASSERT_NE(rm(op, 1, 0, pad("9", 30)).status, kStatusOk);
    EXPECT_EQ(rm(kOpUpdate, 1, 0, "", reconItem("1", "4", "010124", "Y")).status, kStatusInvalidPositioning);
    EXPECT_EQ(rm(kOpDelete, 1).status, kStatusInvalidPositioning);
    // A failed Get by key drops the place as well, unlike Delete and unlike a Get Next that meets
    // end of file, after both of which navigation goes on.
    EXPECT_EQ(rm(kOpGetNext, 1).status, kStatusInvalidPositioning);
    // Gives the second operation a current record to lose, so that its refusals are its own and
    // not left over from the first.
    ASSERT_EQ(rm(kOpGetFirst, 1, 0).status, kStatusOk);
  }
}

// Get Next along a scan kept open leaves the record it reached current for
// what follows, whatever other calls come between: Get Position, Update and
// Delete act on it, and a write by another handle is a conflict.
TEST_F(RecordManagerTest, RecordReachedAlongAKeptScanIsTheOneLaterCallsActOn) {
  for (const char* doc : {"1", "2", "3", "4"}) ASSERT_EQ(insert(1, reconItem(doc, "4", "010124", "X")), kStatusOk);
  ASSERT_EQ(openFile(3, dir.path(), "KRRECON"), kStatusOk);
  ASSERT_EQ(rm(kOpGetEqual, 3, 0, pad("3", 30)).status, kStatusOk);
  // A position takes four bytes, the size of the buffer passed. Kept here, it lets handle 3 look
  // at record 3 later without moving handle 1.
  const std::string third = rm(kOpGetPosition, 3, 0, "", "    ").data;
  // Get First and two Get Nexts walk 1, 2, 3, so the record is reached along a scan and not by a
  // direct lookup. A failed ASSERT leaves only this lambda, not the test.
  auto reachThird = [&] {
    ASSERT_EQ(rm(kOpGetFirst, 1, 0).status, kStatusOk);
    ASSERT_EQ(rm(kOpGetNext, 1).status, kStatusOk);
    ASSERT_EQ(rm(kOpGetNext, 1).data.substr(0, 1), "3");
  };
  // Bytes 13 and 14 are the start of the account field, which the updates below set to A, B, C or
  // D to show whose write took effect. Calling it moves handle 3 to record 3.
  auto accountOfThird = [&] { return rm(kOpGetDirect, 3, 0, "", third).data.substr(13, 2); };

  reachThird();
  ASSERT_EQ(rm(kOpGetFirst, 3, 0).status, kStatusOk);  // a read through another handle
  EXPECT_EQ(rm(kOpGetPosition, 1, 0, "", "    ").data, third);
  // Only the account changes, so the record keeps its place along key 0, the path of the scan.
  ASSERT_EQ(rm(kOpUpdate, 1, 0, "", reconItem("3", "4", "010124", "A")).status, kStatusOk);
  EXPECT_EQ(accountOfThird(), "A ");

  reachThird();  // the version read is the one a write checks
  ASSERT_EQ(rm(kOpGetDirect, 3, 0, "", third).status, kStatusOk);
  // Handle 3 writes after handle 1 has read, so what handle 1 read is out of date and its own
  // update with account C must be refused.
  ASSERT_EQ(rm(kOpUpdate, 3, 0, "", reconItem("3", "4", "010124", "B")).status, kStatusOk);
  EXPECT_EQ(rm(kOpUpdate, 1, 0, "", reconItem("3", "4", "010124", "C")).status, kStatusUpdateConflict);

  // In a transaction a write to another file leaves the scan open.
  ASSERT_EQ(rm(kOpBeginTransaction, 1).status, kStatusOk);
  // Reading the record again also clears the conflict above, since the update in the transaction
  // is checked against this newer read.
  reachThird();
  ASSERT_EQ(insert(2, account("00010000", "Cash")), kStatusOk);
  ASSERT_EQ(rm(kOpUpdate, 1, 0, "", reconItem("3", "4", "010124", "D")).status, kStatusOk);
  ASSERT_EQ(rm(kOpEndTransaction, 1).status, kStatusOk);
  EXPECT_EQ(accountOfThird(), "D ");

  reachThird();
  ASSERT_EQ(rm(kOpDelete, 1).status, kStatusOk);
  EXPECT_EQ(rm(kOpGetDirect, 3, 0, "", third).status, kStatusNoRecordAtPosition);
  // The place outlives the deleted record, so the scan goes on to 4 and then ends.
  EXPECT_EQ(docsByNext(1), "4");
}

TEST_F(RecordManagerTest, ChangedKeyGoesToTheEndOfItsNewDuplicates) {
  for (const char* doc : {"1", "2", "3"}) ASSERT_EQ(insert(1, reconItem(doc, "4", "010124", "NEW")), kStatusOk);
  ASSERT_EQ(insert(1, reconItem("4", "4", "010124", "OLD")), kStatusOk);
  // Key 2 is account followed by document. Reaching the record by key 2 makes that the key path,
  // which decides which key the update hands back even though the update itself passes key number
  // 0.
  ASSERT_EQ(rm(kOpGetEqual, 1, 2, pad("OLD", 8) + "4").status, kStatusOk);
  // The x in the key buffer is there to be overwritten, so the check that follows cannot pass on a
  // buffer left untouched.
  const Call up = rm(kOpUpdate, 1, 0, pad("x", 30), reconItem("0", "4", "010124", "NEW"));
  ASSERT_EQ(up.status, kStatusOk);
  EXPECT_EQ(up.key.substr(0, 9), pad("NEW", 8) + "0");  // the key path's new key comes back
  // Key 1 (account + date): the moved record follows 1, 2, 3.
  ASSERT_EQ(rm(kOpGetEqual, 1, 1, pad("NEW", 8) + "010124").status, kStatusOk);
  // Get Equal lands on 1, the first of the equal keys, and 2, 3, 0 follow. Document 0 comes last
  // although it sorts first by number, so duplicates are ordered by when they got the key.
  EXPECT_EQ(docsByNext(1), "230");
  // Moving back and forth gives a new place every time.
  ASSERT_EQ(rm(kOpGetEqual, 1, 0, pad("1", 30)).status, kStatusOk);
  // An update leaves the record current with its new version, so the second update needs no Get in
  // between and is no conflict.
  ASSERT_EQ(rm(kOpUpdate, 1, 0, "", reconItem("1", "4", "010124", "OLD")).status, kStatusOk);
  ASSERT_EQ(rm(kOpUpdate, 1, 0, "", reconItem("1", "4", "010124", "NEW")).status, kStatusOk);
  ASSERT_EQ(rm(kOpGetEqual, 1, 1, pad("NEW", 8) + "010124").status, kStatusOk);
  // After leaving NEW and returning, 1 stands behind 0. The order is now 2, 3, 0, 1, and Get Equal
  // takes the 2.
  EXPECT_EQ(docsByNext(1), "301");
}

TEST_F(RecordManagerTest, PositionsAreStableAndNeverReused) {
  ASSERT_EQ(insert(1, reconItem("1", "4", "010124", "X", "first")), kStatusOk);
  ASSERT_EQ(insert(1, reconItem("2", "4", "010124", "X", "second")), kStatusOk);
  // Insert makes the new record current, so its position can be asked for at once. The buffer is
  // larger than needed; the position is in its first four bytes.
  const Call second = rm(kOpGetPosition, 1, 0, "", std::string(75, ' '));
  ASSERT_EQ(second.status, kStatusOk);
  ASSERT_EQ(rm(kOpGetFirst, 1, 0).status, kStatusOk);
  const std::string first = rm(kOpGetPosition, 1, 0, "", "    ").data;

  // Get Direct by a position, setting the key path for what follows.
  Call c = rm(kOpGetDirect, 1, 0, std::string(30, ' '), second.data.substr(0, 4));
  ASSERT_EQ(c.status, kStatusOk);
  // The description starts at byte 21, after 6 bytes of document, 1 of system, 6 of date and 8 of
  // account.
  EXPECT_EQ(c.data.substr(21, 6), "second");
  EXPECT_EQ(c.key.substr(0, 6), pad("2", 6));
  // Get Direct passed key number 0, so Get Previous walks key 0 from record 2 back to record 1.
  // That moves the current record, hence the second Get Direct before the Delete.
  EXPECT_EQ(rm(kOpGetPrevious, 1).data.substr(21, 5), "first");

  // Delete the last record and insert: the new one gets a new position.
  ASSERT_EQ(rm(kOpGetDirect, 1, 0, "", second.data.substr(0, 4)).status, kStatusOk);
  ASSERT_EQ(rm(kOpDelete, 1).status, kStatusOk);
  EXPECT_EQ(rm(kOpGetDirect, 1, 0, "", second.data.substr(0, 4)).status, kStatusNoRecordAtPosition);
  // Deleting the highest position is the telling case: numbering by the largest one still present
  // plus one would hand the same position out again.
  ASSERT_EQ(insert(1, reconItem("3", "4", "010124", "X")), kStatusOk);
  const std::string third = rm(kOpGetPosition, 1, 0, "", "    ").data;
  EXPECT_NE(third, second.data.substr(0, 4));
  EXPECT_NE(third, first);
  // An update keeps the position.
  ASSERT_EQ(rm(kOpUpdate, 1, 0, "", reconItem("3", "4", "020124", "Y")).status, kStatusOk);
  // Date and account both changed, so the record moved along the keys built on them while its
  // position stayed the same.
  EXPECT_EQ(rm(kOpGetPosition, 1, 0, "", "    ").data, third);
}

TEST_F(RecordManagerTest, TwoHandlesOnOneFileKeepTheirOwnPlaces) {
  for (const char* doc : {"1", "2", "3", "4"}) ASSERT_EQ(insert(1, reconItem(doc, "4", "010124", "X")), kStatusOk);
  ASSERT_EQ(openFile(3, dir.path(), "KRRECON"), kStatusOk);
  ASSERT_EQ(rm(kOpGetFirst, 1, 0).status, kStatusOk);
  ASSERT_EQ(rm(kOpGetLast, 3, 0).status, kStatusOk);
  std::string seen;
  // Handle 1 climbs 2, 3, 4 while handle 3 descends 3, 2, 1. Taken in turn that gives 23, 32, 41;
  // a shared place would mix the two walks.
  for (int i = 0; i < 3; ++i) {
    seen += rm(kOpGetNext, 1).data.substr(0, 1);
    seen += rm(kOpGetPrevious, 3).data.substr(0, 1);
  }
  EXPECT_EQ(seen, "233241");
  // A write through one handle drops the other's open scan; it goes on from
  // its place and sees the new record.
  ASSERT_EQ(rm(kOpGetFirst, 1, 0).status, kStatusOk);
  // A second document 1 is accepted, as key 0 allows duplicates, and goes behind the first. Handle
  // 1 stands on the first and therefore meets the new one next.
  ASSERT_EQ(insert(3, reconItem("1", "4", "020124", "Z")), kStatusOk);
  EXPECT_EQ(docsByNext(1), "1234");
}

TEST_F(RecordManagerTest, ScanSeesWritesMadeDuringIt) {
  for (const char* doc : {"1", "3", "5"}) ASSERT_EQ(insert(1, reconItem(doc, "4", "010124", "X")), kStatusOk);
  ASSERT_EQ(rm(kOpGetFirst, 1, 0).status, kStatusOk);
  // Get First already took record 1 before the loop, which starts with Get Next.
  std::string seen = "1";
  for (Call c = rm(kOpGetNext, 1); c.status == kStatusOk; c = rm(kOpGetNext, 1)) {
    seen += c.data.substr(0, 1);
    if (c.data[0] == '3') {
      // Changing the account leaves key 0 alone, so record 3 must be neither met again nor cause 5
      // to be skipped.
      ASSERT_EQ(rm(kOpUpdate, 1, 0, "", reconItem("3", "4", "010124", "Y")).status, kStatusOk);
      ASSERT_EQ(insert(2, account("4", "x")), kStatusOk);  // any write of the directory
    }
  }
  EXPECT_EQ(seen, "135");
}

TEST_F(RecordManagerTest, InATransactionAScanGoesOnWhileItsAndOtherFilesAreWritten) {
  for (const char* doc : {"1", "2", "3"}) ASSERT_EQ(insert(1, reconItem(doc, "4", "010124", "X")), kStatusOk);
  ASSERT_EQ(openFile(3, dir.path(), "KRRECON"), kStatusOk);
  ASSERT_EQ(rm(kOpBeginTransaction, 1).status, kStatusOk);
  std::string seen;
  int accounts = 0;
  for (Call c = rm(kOpGetFirst, 1, 0); c.status == kStatusOk; c = rm(kOpGetNext, 1)) {
    // Two characters are taken because "2 " and "2A" differ only in the second.
    const std::string doc = c.data.substr(0, 2);
    seen += doc;
    ASSERT_EQ(insert(2, account("0001000" + std::to_string(++accounts), doc)), kStatusOk);
    if (doc == "2 ") {
      // Inserted through the other handle while handle 1 stands on "2 ". A blank sorts before A,
      // so "2A" falls between "2 " and "3 " and has to be the next record met.
      ASSERT_EQ(insert(3, reconItem("2A", "4", "010124", "X")), kStatusOk);
    }
  }
  ASSERT_EQ(rm(kOpEndTransaction, 1).status, kStatusOk);
  EXPECT_EQ(seen, "1 2 2A3 ");
  // One account was added for each of the four records met, the late 2A included. Byte 4 of the
  // Stat data is the low byte of the record count.
  EXPECT_EQ(rm(kOpStat, 2, 0, "", std::string(400, ' ')).data[4], 4);
}

TEST_F(RecordManagerTest, Int16SegmentsOrderByValue) {
  FileDefinition def;
  def.recordLength = 4;
  // Segment positions count from 1: this segment covers bytes 0 and 1 of the record, where rec
  // puts the number.
  def.keys.push_back(KeyDefinition{{Segment{1, 2, SegmentType::kInt16}}, true, true});
  ASSERT_EQ(createFile(dir.path(), "NUMBERS", def), kStatusOk);
  ASSERT_EQ(openFile(3, dir.path(), "NUMBERS"), kStatusOk);
  // Stores the low byte first: 300 is 0x012C and becomes 2C 01, and -2 becomes FE FF.
  auto rec = [](int v, char tag) {
    std::string r(4, ' ');
    r[0] = static_cast<char>(v & 0xFF);
    r[1] = static_cast<char>((v >> 8) & 0xFF);
    r[2] = tag;
    return r;
  };
  ASSERT_EQ(insert(3, rec(300, 'c')), kStatusOk);
  ASSERT_EQ(insert(3, rec(-2, 'a')), kStatusOk);
  ASSERT_EQ(insert(3, rec(5, 'b')), kStatusOk);
  ASSERT_EQ(insert(3, rec(-32768, 'z')), kStatusOk);
  std::string order;
  for (Call c = rm(kOpGetFirst, 3, 0); c.status == kStatusOk; c = rm(kOpGetNext, 3)) order += c.data[2];
  // By value the order is -32768, -2, 5, 300. Comparing the stored bytes would give zbca, and
  // reading them as unsigned numbers bcza, so the four values tell the three orders apart.
  EXPECT_EQ(order, "zabc");
  const Call c = rm(kOpGetGreaterOrEqual, 3, 0, rec(0, ' ').substr(0, 2));
  EXPECT_EQ(c.data[2], 'b');
  EXPECT_EQ(c.key.substr(0, 2), rec(5, ' ').substr(0, 2));  // stored form, not the ordered one
}

TEST_F(RecordManagerTest, StatGivesLengthKeysAndCountAndCreateEmptiesFromIt) {
  for (const char* doc : {"1", "2", "3"}) ASSERT_EQ(insert(1, reconItem(doc, "4", "010124", "X")), kStatusOk);
  Call stat = rm(kOpStat, 1, 0, std::string(64, ' '), std::string(400, ' '));
  ASSERT_EQ(stat.status, kStatusOk);
  ASSERT_EQ(stat.data.size(), 400u);
  // The record length is stored low byte first, 4B 00 for 75. The casts keep a byte of 128 or more
  // from turning negative before the two are joined.
  EXPECT_EQ(static_cast<unsigned char>(stat.data[0]) | (static_cast<unsigned char>(stat.data[1]) << 8), 75);
  EXPECT_EQ(stat.data[4], 3);  // record count
  FileDefinition def, shipped;
  std::string why;
  ASSERT_TRUE(decodeStat(stat.data, def, why)) << why;
  ASSERT_TRUE(parseTemplate(testing::templateText("KRRECON"), shipped, why));
  // The definition survives the trip from template to file to Stat and back, which is what lets a
  // caller pass Stat data to Create.
  EXPECT_EQ(def, shipped);

  // Create with its own definition empties the file while it is open.
  ASSERT_EQ(rm(kOpCreate, 5, 0, dir.path() + "/KRRECON" + '\0', stat.data).status, kStatusOk);
  // Handle 1 was opened before the Create and goes on working on the emptied file. Create finds
  // the file by the path in its key buffer, so number 5 need not be open.
  EXPECT_EQ(rm(kOpGetFirst, 1, 0).status, kStatusEndOfFile);
  EXPECT_EQ(rm(kOpStat, 1, 0, "", std::string(400, ' ')).data[4], 0);
  // A new position after the emptying is still a new one.
  ASSERT_EQ(insert(1, reconItem("9", "4", "010124", "X")), kStatusOk);

  // A Create that changes the definition of a file in use is refused with a
  // status outside 80-91; once closed it goes through.
  std::string other = testing::templateText("KRACCNT");
  FileDefinition accnt;
  ASSERT_TRUE(parseTemplate(other, accnt, why));
  // Builds the Stat data of KRACCNT from its template alone, with a record count of 0.
  const std::string accntStat = encodeStat(accnt, 0);
  EXPECT_EQ(rm(kOpCreate, 5, 0, dir.path() + "/KRRECON" + '\0', accntStat).status, kStatusFileInUse);
  ASSERT_EQ(rm(kOpClose, 1).status, kStatusOk);
  EXPECT_EQ(rm(kOpCreate, 5, 0, dir.path() + "/KRRECON" + '\0', accntStat).status, kStatusOk);
  ASSERT_EQ(openFile(1, dir.path(), "KRRECON"), kStatusOk);
  // The length is now the 55 bytes of KRACCNT instead of 75, so the name KRRECON really took the
  // new definition.
  EXPECT_EQ(rm(kOpStat, 1, 0, "", std::string(400, ' ')).data[0], 55);

  EXPECT_EQ(rm(kOpCreate, 5, 0, dir.path() + "/BAD" + '\0', std::string(400, ' ')).status, kStatusBadCreateData);
}

TEST_F(RecordManagerTest, ReadOnlyOpenRefusesWrites) {
  ASSERT_EQ(insert(1, reconItem("1", "4", "010124", "X")), kStatusOk);
  ASSERT_EQ(openFile(3, dir.path(), "KRRECON", kOpenReadOnly), kStatusOk);
  // Makes a record current first, so the refusals of Update and Delete come from the open mode and
  // not from missing positioning.
  ASSERT_EQ(rm(kOpGetFirst, 3, 0).status, kStatusOk);
  EXPECT_EQ(insert(3, reconItem("2", "4", "010124", "X")), kStatusReadOnlyOpen);
  EXPECT_EQ(rm(kOpUpdate, 3, 0, "", reconItem("1", "4", "010124", "Y")).status, kStatusReadOnlyOpen);
  EXPECT_EQ(rm(kOpDelete, 3).status, kStatusReadOnlyOpen);
}

TEST_F(RecordManagerTest, ConflictAndLockBetweenTwoHandles) {
  ASSERT_EQ(insert(1, reconItem("1", "4", "010124", "X")), kStatusOk);
  ASSERT_EQ(openFile(3, dir.path(), "KRRECON"), kStatusOk);
  ASSERT_EQ(rm(kOpGetFirst, 1, 0).status, kStatusOk);
  ASSERT_EQ(rm(kOpGetFirst, 3, 0).status, kStatusOk);
  // Both handles have read the same version. The first to write wins, and handle 1 is then refused
  // because its copy is older than the record.
  ASSERT_EQ(rm(kOpUpdate, 3, 0, "", reconItem("1", "4", "010124", "BY3")).status, kStatusOk);
  EXPECT_EQ(rm(kOpUpdate, 1, 0, "", reconItem("1", "4", "010124", "BY1")).status, kStatusUpdateConflict);
  EXPECT_EQ(rm(kOpGetFirst, 1, 0).data.substr(13, 3), "BY3");  // the other change stands

  // A locked record: the other handle's locking read gets 84 and keeps its
  // place and key buffer; its update and delete get 84 too.
  ASSERT_EQ(rm(kOpGetFirst + kLockBias, 3, 0).status, kStatusOk);
  // Gives handle 1 a current record again. The refused locking read below does not take it away,
  // so the update and delete reach the lock check and get 84 instead of a positioning status.
  ASSERT_EQ(rm(kOpGetFirst, 1, 0).status, kStatusOk);  // reading without a lock is allowed
  // Filled with recognisable bytes, "tail" beyond the 30 of the key and "buffer" as data, to show
  // that a refused read writes to neither buffer.
  Call refused = rm(kOpGetEqual + kLockBias, 1, 0, pad("1", 30) + "tail", "buffer");
  EXPECT_EQ(refused.status, kStatusRecordLocked);
  EXPECT_EQ(refused.key, pad("1", 30) + "tail");
  EXPECT_EQ(refused.data, "buffer");
  EXPECT_EQ(rm(kOpUpdate, 1, 0, "", reconItem("1", "4", "010124", "BY1")).status, kStatusRecordLocked);
  EXPECT_EQ(rm(kOpDelete, 1).status, kStatusRecordLocked);
  // The holder's update gives the lock up.
  ASSERT_EQ(rm(kOpUpdate, 3, 0, "", reconItem("1", "4", "010124", "AGN")).status, kStatusOk);
  ASSERT_EQ(rm(kOpGetEqual + kLockBias, 1, 0, pad("1", 30)).status, kStatusOk);
  // Shows that the lock has changed hands: the handle that held it before is now the one refused.
  EXPECT_EQ(rm(kOpGetFirst + kLockBias, 3, 0).status, kStatusRecordLocked);
  ASSERT_EQ(rm(kOpUnlock, 1).status, kStatusOk);
  EXPECT_EQ(rm(kOpGetFirst + kLockBias, 3, 0).status, kStatusOk);
  ASSERT_EQ(rm(kOpClose, 3).status, kStatusOk);  // Close gives it up as well
  EXPECT_EQ(rm(kOpGetFirst + kLockBias, 1, 0).status, kStatusOk);

  // The next locking read gives the first lock up.
  ASSERT_EQ(insert(1, reconItem("2", "4", "010124", "X")), kStatusOk);
  ASSERT_EQ(openFile(3, dir.path(), "KRRECON"), kStatusOk);
  ASSERT_EQ(rm(kOpGetEqual + kLockBias, 1, 0, pad("1", 30)).status, kStatusOk);
  EXPECT_EQ(rm(kOpGetEqual + kLockBias, 3, 0, pad("1", 30)).status, kStatusRecordLocked);
  // Moves handle 1 and its lock from record 1 to record 2. Handle 3 can then lock 1 but not 2, so
  // a handle holds one record lock at a time here.
  ASSERT_EQ(rm(kOpGetNext + kLockBias, 1).status, kStatusOk);
  EXPECT_EQ(rm(kOpGetEqual + kLockBias, 3, 0, pad("1", 30)).status, kStatusOk);
  EXPECT_EQ(rm(kOpGetEqual + kLockBias, 3, 0, pad("2", 30)).status, kStatusRecordLocked);
}

TEST(RecordManagerChainState, MalformedStateImportsNothing) {
  for (const char* state : {"", "garbage", "KRRM 1\n", "KRRM 2\nD 0 999 2f746d70\nH 1 0 1 41 0 0 0 - 0 0 0 0 -1 0\n",
                            "KRRM 2\nH 1 0 1 41 0 0 0 - 0 0 0 0 -1 0\n"}) {
    // There is no fixture here, so file 1 could be open only if the import had opened it. The
    // later strings have a first line and entries after it, and must still leave nothing behind.
    importState(state);
    EXPECT_EQ(rm(kOpGetFirst, 1, 0).status, kStatusFileNotOpen) << state;
  }
}

TEST_F(RecordManagerTest, TransactionAbortPutsFilesAndPlacesBack) {
  ASSERT_EQ(insert(1, reconItem("1", "4", "010124", "X")), kStatusOk);
  ASSERT_EQ(insert(1, reconItem("2", "4", "010124", "X")), kStatusOk);
  // The place at Begin is the one Abort must restore. Inside the transaction the handle moves on
  // to record 2 and deletes it.
  ASSERT_EQ(rm(kOpGetFirst, 1, 0).status, kStatusOk);
  ASSERT_EQ(rm(kOpBeginTransaction, 1).status, kStatusOk);
  ASSERT_EQ(insert(2, account("00010000", "Cash")), kStatusOk);
  ASSERT_EQ(rm(kOpGetNext, 1).status, kStatusOk);
  ASSERT_EQ(rm(kOpDelete, 1).status, kStatusOk);
  ASSERT_EQ(rm(kOpAbortTransaction, 1).status, kStatusOk);
  EXPECT_EQ(rm(kOpGetFirst, 2, 0).status, kStatusEndOfFile);
  EXPECT_EQ(rm(kOpStat, 2, 0, "", std::string(400, ' ')).data[4], 0);
  // Handle 1 stands on record 1 again, with record 2 after it.
  EXPECT_EQ(rm(kOpGetNext, 1).data.substr(0, 1), "2");

  // Begun through number 2 and ended through number 1: one transaction covers the files written in
  // it, whichever open number the call names.
  ASSERT_EQ(rm(kOpBeginTransaction, 2).status, kStatusOk);
  ASSERT_EQ(insert(2, account("00010000", "Cash")), kStatusOk);
  ASSERT_EQ(insert(1, reconItem("3", "4", "010124", "X")), kStatusOk);
  ASSERT_EQ(rm(kOpEndTransaction, 1).status, kStatusOk);
  EXPECT_EQ(rm(kOpGetFirst, 2, 0).status, kStatusOk);
  EXPECT_EQ(rm(kOpStat, 1, 0, "", std::string(400, ' ')).data[4], 3);
}

TEST_F(RecordManagerTest, CreateInsideATransactionEmptiesAndAbortBringsRecordsBack) {
  ASSERT_EQ(insert(1, reconItem("1", "4", "010124", "X")), kStatusOk);
  ASSERT_EQ(openFile(3, dir.path(), "KRRECON"), kStatusOk);  // another holder
  const std::string stat = rm(kOpStat, 1, 0, "", std::string(400, ' ')).data;
  ASSERT_EQ(rm(kOpBeginTransaction, 1).status, kStatusOk);
  // Passing the file's own definition is allowed while handles 1 and 3 have it open. Handle 3 must
  // see the file empty at once, before the transaction ends.
  ASSERT_EQ(rm(kOpCreate, 9, 0, dir.path() + "/KRRECON" + '\0', stat).status, kStatusOk);
  EXPECT_EQ(rm(kOpGetFirst, 3, 0).status, kStatusEndOfFile);
  ASSERT_EQ(rm(kOpAbortTransaction, 1).status, kStatusOk);
  EXPECT_EQ(rm(kOpGetFirst, 3, 0).status, kStatusOk);
}

// A disk that refuses the transaction's writes (full, or failing) gives a
// status, and the files are as before the transaction; a later one is kept.
TEST_F(RecordManagerTest, RefusedWritesAtTheEndOfATransactionKeepNothing) {
  ASSERT_EQ(insert(1, reconItem("1", "4", "010124", "X")), kStatusOk);
  for (const auto& [error, status] : {std::pair{ENOSPC, kStatusDiskFull}, std::pair{EIO, kStatusWriteFailed}}) {
    for (long k = 1; k <= 3; ++k) {
      ASSERT_EQ(rm(kOpBeginTransaction, 1).status, kStatusOk);
      ASSERT_EQ(insert(1, reconItem("2", "4", "010124", "X")), kStatusOk);
      ASSERT_EQ(insert(2, account("00010000", "Cash")), kStatusOk);
      // Set only after the inserts and cleared right after End Transaction, so the error falls on
      // the writes that end the transaction and not on the calls around it.
      rt::io::setWriteFault({k, error});
      EXPECT_EQ(rm(kOpEndTransaction, 1).status, status) << k;
      rt::io::setWriteFault({});
      // The status is left unchecked. What counts is that no transaction remains afterwards, since
      // the next turn's Begin has to succeed.
      rm(kOpAbortTransaction, 1);
      EXPECT_EQ(rm(kOpStat, 1, 0, "", std::string(400, ' ')).data[4], 1) << k;
      EXPECT_EQ(rm(kOpGetFirst, 2, 0).status, kStatusEndOfFile) << k;
    }
  }
  ASSERT_EQ(rm(kOpBeginTransaction, 1).status, kStatusOk);
  ASSERT_EQ(insert(1, reconItem("2", "4", "010124", "X")), kStatusOk);
  ASSERT_EQ(rm(kOpEndTransaction, 1).status, kStatusOk);
  // Closing and opening again makes the count come from what was stored, not from anything the
  // handles still held.
  closeAll();
  ASSERT_EQ(openFile(1, dir.path(), "KRRECON"), kStatusOk);
  EXPECT_EQ(rm(kOpStat, 1, 0, "", std::string(400, ' ')).data[4], 2);
}

TEST(RecordManagerDamage, DamagedOrVanishedDatabaseGivesAStatus) {
  testing::ScratchDir dir;
  ASSERT_EQ(createFromTemplate(dir.path(), "KRTYPE", testing::templateText("KRTYPE")), kStatusOk);
  ASSERT_EQ(openFile(1, dir.path(), "KRTYPE"), kStatusOk);
  ASSERT_EQ(insert(1, pad("01Type", 40)), kStatusOk);
  // Vanished under an open handle.
  std::filesystem::rename(dir.file("records.sqlite"), dir.file("moved.sqlite"));
  // A rename does not disturb descriptors that are already open, so this status shows the manager
  // noticing that its path no longer leads to the database.
  EXPECT_EQ(rm(kOpGetFirst, 1, 0).status, kStatusServerLost);
  EXPECT_EQ(insert(1, pad("02Type", 40)), kStatusServerLost);
  closeAll();
  std::filesystem::rename(dir.file("moved.sqlite"), dir.file("records.sqlite"));

  // Overwritten with rubbish.
  std::filesystem::remove(dir.file("records.sqlite-wal"));
  std::filesystem::remove(dir.file("records.sqlite-shm"));
  {
    // Opening for both input and output keeps the file from being truncated; only its first 4096
    // bytes, SQLite's header among them, are replaced. The block closes the stream, and so flushes
    // it, before the Open below.
    std::fstream f(dir.file("records.sqlite"), std::ios::in | std::ios::out | std::ios::binary);
    const std::string rubbish(4096, 'Z');
    f.write(rubbish.data(), static_cast<std::streamsize>(rubbish.size()));
  }
  EXPECT_EQ(openFile(1, dir.path(), "KRTYPE"), kStatusDamaged);
  std::vector<std::string> names;
  // Listing takes a directory and no open handle, so it has to detect the damage on its own.
  EXPECT_EQ(listFiles(dir.path(), names), kStatusDamaged);
  closeAll();
}

}  // namespace
}  // namespace kr::recman
