// File-level services: exists, copy, rename, delete, list and backup.
#include "platform/recman/recman_test_support.h"

namespace kr::recman {
namespace {

using testing::Call;
using testing::insert;
using testing::openFile;
using testing::pad;
using testing::reconItem;
using testing::rm;

class FileServicesTest : public ::testing::Test {
 protected:
  // Leaves three records whose order under key 0 differs from both insertion order and position
  // order. A copy that renumbered positions or sequences would therefore show.
  void SetUp() override {
    ASSERT_EQ(createFromTemplate(dir.path(), "KRRECON", testing::templateText("KRRECON")), kStatusOk);
    ASSERT_EQ(openFile(1, dir.path(), "KRRECON"), kStatusOk);
    ASSERT_EQ(insert(1, reconItem("B", "1", "010124", "X")), kStatusOk);
    ASSERT_EQ(insert(1, reconItem("A", "4", "010124", "X")), kStatusOk);
    ASSERT_EQ(insert(1, reconItem("B", "2", "010124", "X")), kStatusOk);
    // The first "B" leaves its key and comes back: it now follows the other.
    ASSERT_EQ(rm(kOpGetEqual, 1, 0, pad("B", 30)).status, kStatusOk);
    ASSERT_EQ(rm(kOpUpdate, 1, 0, "", reconItem("C", "1", "010124", "X")).status, kStatusOk);
    ASSERT_EQ(rm(kOpUpdate, 1, 0, "", reconItem("B", "1", "010124", "X")).status, kStatusOk);
    ASSERT_EQ(rm(kOpClose, 1).status, kStatusOk);
  }
  void TearDown() override { closeAll(); }

  // Reads the file along key 0 and joins the document letter (byte 0) and system digit (byte 6) of
  // each record, so "A4B2B1" shows both order and content. It opens and closes file number 9
  // itself, which must be free.
  std::string systems(const std::string& directory, const std::string& name) {
    std::string out;
    EXPECT_EQ(openFile(9, directory, name), kStatusOk);
    for (Call c = rm(kOpGetFirst, 9, 0); c.status == kStatusOk; c = rm(kOpGetNext, 9)) out += c.data.substr(0, 1) + c.data.substr(6, 1);
    EXPECT_EQ(rm(kOpClose, 9).status, kStatusOk);
    return out;
  }

  testing::ScratchDir dir;
};

TEST_F(FileServicesTest, ExistsCopyRenameDeleteList) {
  // Names are upper-cased in the path too, so both spellings find the file. A missing file,
  // directory or database all give the same status.
  EXPECT_EQ(checkFileExists(dir.path() + "/KRRECON"), kStatusOk);
  EXPECT_EQ(checkFileExists(dir.path() + "/krrecon"), kStatusOk);
  EXPECT_EQ(checkFileExists(dir.path() + "/KRACCNT"), kStatusFileNotFound);
  EXPECT_EQ(checkFileExists(dir.path() + "/none/KRRECON"), kStatusFileNotFound);
  testing::ScratchDir other;
  EXPECT_EQ(checkFileExists(other.path() + "/KRRECON"), kStatusFileNotFound);

  // Copy to another directory keeps records, their order and the next positions.
  const std::string before = systems(dir.path(), "KRRECON");
  EXPECT_EQ(before, "A4B2B1");
  ASSERT_EQ(copyFile(dir.path() + "/KRRECON", other.path() + "/KRRECON"), kStatusOk);
  EXPECT_EQ(systems(other.path(), "KRRECON"), before);
  ASSERT_EQ(copyFile(dir.path() + "/KRRECON", dir.path() + "/KRCOPY"), kStatusOk);
  EXPECT_EQ(systems(dir.path(), "KRCOPY"), before);
  // The same file as source and target is refused as a bad path, before anything is opened.
  EXPECT_EQ(copyFile(dir.path() + "/KRRECON", dir.path() + "/KRRECON"), kStatusBadPath);
  EXPECT_EQ(copyFile(dir.path() + "/NONE", dir.path() + "/KRX"), kStatusFileNotFound);
  // The copy replaces an existing target, unless it is open.
  ASSERT_EQ(openFile(2, dir.path(), "KRCOPY"), kStatusOk);
  // KRCOPY is open as file 2, so it may not be dropped; after the Close the same call goes
  // through.
  EXPECT_EQ(copyFile(other.path() + "/KRRECON", dir.path() + "/KRCOPY"), kStatusFileInUse);
  ASSERT_EQ(rm(kOpClose, 2).status, kStatusOk);
  EXPECT_EQ(copyFile(other.path() + "/KRRECON", dir.path() + "/KRCOPY"), kStatusOk);

  EXPECT_EQ(renameFile(dir.path() + "/KRCOPY", dir.path() + "/KRRECON"), kStatusFileExists);
  // Unlike copy, rename stays within one directory.
  EXPECT_EQ(renameFile(dir.path() + "/KRCOPY", other.path() + "/KRCOPY"), kStatusBadPath);
  ASSERT_EQ(renameFile(dir.path() + "/KRCOPY", dir.path() + "/kr.chk"), kStatusOk);
  std::vector<std::string> names;
  ASSERT_EQ(listFiles(dir.path(), names), kStatusOk);
  // The new name was given in lower case and is listed in upper case.
  EXPECT_EQ(names, (std::vector<std::string>{"KR.CHK", "KRRECON"}));
  ASSERT_EQ(deleteFile(dir.path() + "/KR.CHK"), kStatusOk);
  EXPECT_EQ(deleteFile(dir.path() + "/KR.CHK"), kStatusFileNotFound);
  ASSERT_EQ(listFiles(dir.path(), names), kStatusOk);
  EXPECT_EQ(names, (std::vector<std::string>{"KRRECON"}));
  testing::ScratchDir empty;
  // A directory without a database has no files and is no error, while a missing directory is one.
  ASSERT_EQ(listFiles(empty.path(), names), kStatusOk);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(listFiles(empty.path() + "/none", names), kStatusFileNotFound);
}

TEST_F(FileServicesTest, ServicesInsideATransactionGoWithIt) {
  ASSERT_EQ(openFile(1, dir.path(), "KRRECON"), kStatusOk);
  ASSERT_EQ(rm(kOpBeginTransaction, 1).status, kStatusOk);
  ASSERT_EQ(insert(1, reconItem("Z", "4", "010124", "Z")), kStatusOk);
  testing::ScratchDir other;
  // The target directory is not part of the open transaction, so this copy is a write of its own.
  ASSERT_EQ(copyFile(dir.path() + "/KRRECON", other.path() + "/KRRECON"), kStatusOk);
  EXPECT_EQ(systems(other.path(), "KRRECON"), "A4B2B1Z4");  // sees the transaction's own insert
  // This copy lands in the directory that has the transaction open. It runs under a savepoint
  // there, and the abort below takes KRSAVE away with the inserted Z.
  ASSERT_EQ(copyFile(dir.path() + "/KRRECON", dir.path() + "/KRSAVE"), kStatusOk);
  ASSERT_EQ(rm(kOpAbortTransaction, 1).status, kStatusOk);
  EXPECT_EQ(checkFileExists(dir.path() + "/KRSAVE"), kStatusFileNotFound);
  EXPECT_EQ(systems(dir.path(), "KRRECON"), "A4B2B1");
}

TEST_F(FileServicesTest, BackupIsAConsistentCopyTakenWhileAnotherStationWrites) {
  testing::Peer peer;
  ASSERT_TRUE(peer.ready());
  ASSERT_EQ(peer.open(1, dir.path(), "KRRECON"), kStatusOk);
  ASSERT_EQ(peer.call(kOpBeginTransaction, 1).status, kStatusOk);
  // The peer's transaction is still open during the backup, so Z is written but not committed.
  ASSERT_EQ(peer.call(kOpInsert, 1, 0, pad("", 30), reconItem("Z", "4", "010124", "Z")).status, kStatusOk);
  testing::ScratchDir restored;
  const std::string out = restored.file("records.sqlite");
  ASSERT_EQ(backupDirectory(dir.path(), out), kStatusOk);
  EXPECT_EQ(backupDirectory(dir.path(), out), kStatusFileExists);
  // The parent directory of the output does not exist, which is reported as a bad path.
  EXPECT_EQ(backupDirectory(dir.path(), restored.file("no/such/dir")), kStatusBadPath);
  ASSERT_EQ(peer.call(kOpEndTransaction, 1).status, kStatusOk);
  // The backup carries the database's usual file name, so its directory can be opened like any
  // other.
  EXPECT_EQ(systems(restored.path(), "KRRECON"), "A4B2B1");  // without the uncommitted Z
  // After the peer's commit the live file has Z, which shows that the backup did not disturb its
  // transaction.
  EXPECT_EQ(systems(dir.path(), "KRRECON"), "A4B2B1Z4");
}

}  // namespace
}  // namespace kr::recman
