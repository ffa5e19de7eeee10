// Plain files by number: random records from 1 with blank gaps, sequential
// lines, devices, the file services and their refusals.
#include "platform/runtime/dos/plain_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/dos/dos_errors.h"
#include "platform/runtime/dos/dos_test_support.h"
#include "platform/runtime/io/system_writes.h"

namespace kr::rt {
namespace {

using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;
namespace fs = std::filesystem;

// Runs the file table on a scratch directory in which drives C and D are subdirectories, LPT1 is
// an ordinary host file and C:\WORK is the current directory. The tests work through file numbers
// and compare the answers with the host files' bytes, read past the table. As writes are buffered,
// a test flushes, closes or waits for a key before it looks at a host file. setWriteFault makes a
// counted write or sync fail; it is not part of the fixture, so a test that sets a fault clears it
// again.
class PlainFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "c/WORK");
    fs::create_directories(dir / "d");
    dosfs.setDrive('C', dir / "c");
    dosfs.setDrive('D', dir / "d");
    dosfs.setDevice("LPT1", dir / "c/lpt1.prn");
    dosfs.setCurrentDrive('C');
    dosfs.changeDirectory("C:\\WORK");
  }
  // The order matters: members are destroyed from the last to the first, so the table writes and
  // closes its files while the file system it refers to and the directory still exist.
  ScratchDir dir;
  DosFileSystem dosfs;
  PlainFileTable files{dosfs};
};

// Uses records of 10, so record 3 covers bytes 20 to 29 and the blanks before it are the two
// skipped records.
TEST_F(PlainFilesTest, RandomRecordsFromOneWithBlankGaps) {
  ASSERT_EQ(files.openRandom(3, "KRGLTRAN", 10), 0);
  ASSERT_EQ(files.putRecord(3, 3, "ABC"), 0);  // records 1 and 2 are skipped
  ASSERT_EQ(files.flush(3), 0);
  EXPECT_EQ(readFile(dir / "c/WORK/KRGLTRAN"), std::string(20, ' ') + "ABC       ");
  std::string record;
  ASSERT_EQ(files.getRecord(3, 1, record), 0);
  EXPECT_EQ(record, std::string(10, ' '));
  ASSERT_EQ(files.getRecord(3, 3, record), 0);
  EXPECT_EQ(record, "ABC       ");
  // Record 9 would begin at 80 in a file of 30 bytes: a blank record and answer 0, not an error.
  ASSERT_EQ(files.getRecord(3, 9, record), 0);  // past the end
  EXPECT_EQ(record, std::string(10, ' '));
  // Only the first 10 characters are kept, so record 2 behind it is not touched.
  EXPECT_EQ(files.putRecord(3, 1, "0123456789TOO LONG"), 0);
  ASSERT_EQ(files.getRecord(3, 1, record), 0);
  EXPECT_EQ(record, "0123456789");
  EXPECT_EQ(files.recordCount(3), 3);
  EXPECT_EQ(files.getRecord(3, 0, record), dos_error::kBadRecordNumber);
  EXPECT_EQ(files.putRecord(3, -1, "X"), dos_error::kBadRecordNumber);
  ASSERT_EQ(files.close(3), 0);

  // Opened again, the records are there; a short last record reads padded.
  writeFile(dir / "c/WORK/SHORT", "12345678901234");
  ASSERT_EQ(files.openRandom(4, "C:\\WORK\\KRGLTRAN", 10), 0);
  ASSERT_EQ(files.getRecord(4, 3, record), 0);
  EXPECT_EQ(record, "ABC       ");
  // The file has 14 bytes: record 2 finds 4 and is padded with 6 blanks, and the count rounds up
  // to 2.
  ASSERT_EQ(files.openRandom(5, "SHORT", 10), 0);
  ASSERT_EQ(files.getRecord(5, 2, record), 0);
  EXPECT_EQ(record, "1234      ");
  EXPECT_EQ(files.recordCount(5), 2);
}

TEST_F(PlainFilesTest, SequentialLines) {
  ASSERT_EQ(files.openSequential(15, "REP1.OUT", PlainFileMode::Output), 0);
  ASSERT_EQ(files.writeLine(15, "PAGE 1"), 0);
  ASSERT_EQ(files.write(15, "NO LINE END"), 0);
  // Nothing has been flushed yet, but offset counts buffered bytes: 8 for "PAGE 1" with CR LF and
  // 11 for the second text.
  EXPECT_EQ(files.offset(15), 19);
  ASSERT_EQ(files.close(15), 0);
  EXPECT_EQ(readFile(dir / "c/WORK/REP1.OUT"), "PAGE 1\r\nNO LINE END");

  ASSERT_EQ(files.openSequential(15, "REP1.OUT", PlainFileMode::Append), 0);
  // An empty line adds just the CR LF, which ends the line left open above.
  ASSERT_EQ(files.writeLine(15, ""), 0);
  ASSERT_EQ(files.close(15), 0);
  EXPECT_EQ(readFile(dir / "c/WORK/REP1.OUT"), "PAGE 1\r\nNO LINE END\r\n");

  // Mixes CR LF with a lone LF, holds an empty line, and has text behind the Ctrl+Z that must not
  // be seen.
  writeFile(dir / "c/WORK/KRMENU", "LINE ONE\r\nLF ONLY\n\r\nLAST\r\n\x1AJUNK AFTER CTRL-Z\r\n");
  // The dot without an extension names the same file as "KRMENU".
  ASSERT_EQ(files.openSequential(99, "KRMENU.", PlainFileMode::Input), 0);
  std::string line;
  for (const char* expected : {"LINE ONE", "LF ONLY", "", "LAST"}) {
    // Asked before each read, which also shows that atEnd consumes nothing.
    EXPECT_FALSE(files.atEnd(99));
    ASSERT_EQ(files.readLine(99, line), 0);
    EXPECT_EQ(line, expected);
  }
  // The last read stopped right before the Ctrl+Z, so the end shows although bytes follow.
  EXPECT_TRUE(files.atEnd(99));
  EXPECT_EQ(files.readLine(99, line), dos_error::kInputPastEnd);

  writeFile(dir / "c/WORK/NOEND", "A\r\nB");
  ASSERT_EQ(files.openSequential(98, "NOEND", PlainFileMode::Input), 0);
  ASSERT_EQ(files.readLine(98, line), 0);
  // This line is ended by the end of the file and still answers 0; only the read after it is past
  // the end.
  ASSERT_EQ(files.readLine(98, line), 0);
  EXPECT_EQ(line, "B");
  EXPECT_EQ(files.readLine(98, line), dos_error::kInputPastEnd);

  ASSERT_EQ(files.openSequential(15, "REP1.OUT", PlainFileMode::Output), 0);  // replaces
  ASSERT_EQ(files.close(15), 0);
  EXPECT_EQ(readFile(dir / "c/WORK/REP1.OUT"), "");
}

// A full or failing disk answers the run time's error number at the flush
// that meets it; the bytes it could not write are written by the next flush.
// A copy that could not be synced leaves no file under the destination's name.
TEST_F(PlainFilesTest, FailedWritesAndSyncsAnswerTheirErrors) {
  ASSERT_EQ(files.openSequential(15, "REP1.OUT", PlainFileMode::Output), 0);
  // The first flush uses the one write that succeeds, so the second flush meets the full disk.
  io::setWriteFault({2, ENOSPC});
  EXPECT_EQ(files.writeLine(15, "PAGE 1"), 0);
  EXPECT_EQ(files.flush(15), 0);
  EXPECT_EQ(files.writeLine(15, "PAGE 2"), 0);  // in the buffer
  EXPECT_EQ(files.flush(15), dos_error::kDiskFull);
  // Counts the 8 bytes of "PAGE 2" although they are only in the buffer.
  EXPECT_EQ(files.offset(15), 16);
  EXPECT_EQ(readFile(dir / "c/WORK/REP1.OUT"), "PAGE 1\r\n");
  io::setWriteFault({1, EIO});
  ASSERT_EQ(files.openRandom(3, "KRGLTRAN", 10), 0);
  EXPECT_EQ(files.putRecord(3, 1, "ABC"), 0);
  // The record was accepted into the buffer, so its write error first shows when close flushes it.
  EXPECT_EQ(files.close(3), dos_error::kDeviceIoError);
  io::setWriteFault({});
  // "PAGE 2" waited in the buffer since the failed flush, and this close writes it.
  ASSERT_EQ(files.close(15), 0);
  EXPECT_EQ(readFile(dir / "c/WORK/REP1.OUT"), "PAGE 1\r\nPAGE 2\r\n");

  io::setWriteFault({2, EIO});  // the copy's one write goes, its sync fails
  // Both numbers are closed by now, so the flushAll inside copyFile writes nothing and does not
  // use up the count.
  EXPECT_EQ(files.copyFile("REP1.OUT", "COPY.OUT"), dos_error::kDeviceIoError);
  io::setWriteFault({});
  EXPECT_FALSE(fs::exists(dir / "c/WORK/COPY.OUT"));
  // REP1.OUT and KRGLTRAN are left; a third entry would be the copy's temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "c/WORK"), fs::directory_iterator()), 2);
}

// Writes are gathered: a thousand lines and records reach the disk in one
// write each at their flush (a second write would fail here).
TEST_F(PlainFilesTest, WritesAreGatheredUntilAFlush) {
  ASSERT_EQ(files.openSequential(15, "REP1.OUT", PlainFileMode::Output), 0);
  ASSERT_EQ(files.openRandom(3, "KRCASHI.TMP", 60), 0);
  std::string expected;
  // The lines come to 9893 bytes and the records below to 60000, both under the 64 KiB at which a
  // buffer is flushed by itself. Larger amounts would write in between and meet the fault.
  io::setWriteFault({2, EIO});
  for (int n = 1; n <= 1000; ++n) {
    ASSERT_EQ(files.writeLine(15, "LINE " + std::to_string(n)), 0);
    expected += "LINE " + std::to_string(n) + "\r\n";
  }
  EXPECT_EQ(files.offset(15), static_cast<off_t>(expected.size()));
  EXPECT_EQ(files.close(15), 0);
  EXPECT_EQ(readFile(dir / "c/WORK/REP1.OUT"), expected);
  io::setWriteFault({2, EIO});
  for (int n = 1; n <= 1000; ++n) ASSERT_EQ(files.putRecord(3, n, std::to_string(n)), 0);
  // Record 7 begins at 360, inside the buffered run, so it is replaced there. Flushing for it
  // would cost a second write.
  ASSERT_EQ(files.putRecord(3, 7, "SEVEN"), 0);  // again, while still in the buffer
  std::string record;
  ASSERT_EQ(files.getRecord(3, 7, record), 0);  // the read flushes first
  io::setWriteFault({});
  EXPECT_EQ(record, "SEVEN" + std::string(55, ' '));
  ASSERT_EQ(files.getRecord(3, 1000, record), 0);
  EXPECT_EQ(record, "1000" + std::string(56, ' '));
  EXPECT_EQ(files.recordCount(3), 1000);
  EXPECT_EQ(fs::file_size(dir / "c/WORK/KRCASHI.TMP"), 60000u);
}

// Before a key wait the buffers go to the files and what was read ahead is
// dropped, so the station and other programs see the same files; a write
// error found then is answered by the next call on that file, and what could
// not be written then goes with the next flush.
TEST_F(PlainFilesTest, AKeyWaitFlushesAndForgetsWhatWasReadAhead) {
  // Three parts: the wait writes the buffer out, it drops the block read ahead, and it holds back
  // a write error for the next call.
  ASSERT_EQ(files.openSequential(15, "REP1.OUT", PlainFileMode::Output), 0);
  ASSERT_EQ(files.writeLine(15, "BEFORE THE WAIT"), 0);
  files.flushForKeyWait();
  EXPECT_EQ(readFile(dir / "c/WORK/REP1.OUT"), "BEFORE THE WAIT\r\n");

  writeFile(dir / "c/WORK/SHARED", "ONE\r\nTWO\r\n");
  ASSERT_EQ(files.openSequential(4, "SHARED", PlainFileMode::Input), 0);
  std::string line;
  ASSERT_EQ(files.readLine(4, line), 0);
  EXPECT_EQ(line, "ONE");
  // The first line keeps its length, so the read position, 5, is the start of the new second line.
  writeFile(dir / "c/WORK/SHARED", "ONE\r\nNEW\r\n");  // another program's write
  files.flushForKeyWait();
  ASSERT_EQ(files.readLine(4, line), 0);
  // "TWO" was already in the block read ahead with the first line; it would come back here if the
  // wait had kept that block.
  EXPECT_EQ(line, "NEW");
  EXPECT_EQ(files.readLine(4, line), dos_error::kInputPastEnd);

  ASSERT_EQ(files.writeLine(15, "KEPT"), 0);
  io::setWriteFault({1, ENOSPC});
  files.flushForKeyWait();
  // Cleared before the next call, so the kDiskFull below can only be the error kept from the wait.
  io::setWriteFault({});
  EXPECT_EQ(files.writeLine(15, "AFTER"), dos_error::kDiskFull);
  // The refused call took no text, so AFTER has to be written again and stands in the file once,
  // behind the KEPT that waited in the buffer.
  EXPECT_EQ(files.writeLine(15, "AFTER"), 0);
  EXPECT_EQ(files.close(15), 0);
  EXPECT_EQ(readFile(dir / "c/WORK/REP1.OUT"), "BEFORE THE WAIT\r\nKEPT\r\nAFTER\r\n");
}

// Opens the device twice for Output; on an ordinary file the second opening would have removed
// "FIRST".
TEST_F(PlainFilesTest, PrinterOutputAddsToTheDevicesFile) {
  for (const char* text : {"FIRST", "SECOND"}) {
    ASSERT_EQ(files.openSequential(15, "LPT1:", PlainFileMode::Output), 0);
    ASSERT_EQ(files.writeLine(15, text), 0);
    ASSERT_EQ(files.close(15), 0);
  }
  EXPECT_EQ(readFile(dir / "c/lpt1.prn"), "FIRST\r\nSECOND\r\n");
  EXPECT_EQ(files.openSequential(15, "LPT1:", PlainFileMode::Input), dos_error::kBadFileMode);
  // SetUp gives a host file to LPT1 only.
  EXPECT_EQ(files.openSequential(15, "LPT3:", PlainFileMode::Output), dos_error::kDeviceUnavailable);
}

TEST_F(PlainFilesTest, Refusals) {
  std::string line;
  // The calls run in the order of the rows while the table is built. Number 1 serves many rows
  // because a refused open leaves it free; one that succeeded would make the next row answer
  // kFileAlreadyOpen.
  const struct {
    const char* what;
    int got;
    int expected;
  } cases[] = {
      {"input of a missing file", files.openSequential(1, "NOFILE", PlainFileMode::Input), dos_error::kFileNotFound},
      {"missing directory", files.openSequential(1, "C:\\NODIR\\F", PlainFileMode::Output), dos_error::kPathNotFound},
      {"a directory", files.openSequential(1, "C:\\WORK", PlainFileMode::Output), dos_error::kPathFileAccess},
      {"number 0", files.openRandom(0, "F", 10), dos_error::kBadFileNumber},
      {"number 256", files.openRandom(256, "F", 10), dos_error::kBadFileNumber},
      {"record length 0", files.openRandom(1, "F", 0), dos_error::kBadRecordNumber},
      {"escape", files.openRandom(1, "..\\..\\F", 10), dos_error::kPathFileAccess},
      {"not 8.3", files.openRandom(1, "TOOLONGNAME", 10), dos_error::kBadFileName},
      {"read of a file not open", files.readLine(7, line), dos_error::kBadFileNumber},
      {"close of a file not open", files.close(7), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;

  ASSERT_EQ(files.openSequential(2, "OUT", PlainFileMode::Output), 0);
  // The number is what is taken here, not the file: the second name is a different one.
  EXPECT_EQ(files.openSequential(2, "OTHER", PlainFileMode::Output), dos_error::kFileAlreadyOpen);
  EXPECT_EQ(files.readLine(2, line), dos_error::kBadFileMode);
  // Each kind of call is refused on the other kind of file: records on a sequential file here,
  // text on a random one below.
  EXPECT_EQ(files.getRecord(2, 1, line), dos_error::kBadFileMode);
  ASSERT_EQ(files.openRandom(3, "RND", 5), 0);
  EXPECT_EQ(files.write(3, "X"), dos_error::kBadFileMode);
}

// Covers both ways of opening, since a descriptor without the flag would stay open in any program
// started by exec.
TEST_F(PlainFilesTest, DescriptorsAreCloseOnExec) {
  ASSERT_EQ(files.openSequential(15, "A", PlainFileMode::Output), 0);
  ASSERT_EQ(files.openRandom(16, "B", 8), 0);
  ASSERT_EQ(files.descriptors().size(), 2u);
  for (int fd : files.descriptors()) EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
}

TEST_F(PlainFilesTest, CopyRenameDelete) {
  writeFile(dir / "c/WORK/KRDIST", "template bytes");
  EXPECT_EQ(files.copyFile("KRDIST", "C:\\WORK\\KRDIST.CHK"), 0);
  EXPECT_EQ(readFile(dir / "c/WORK/KRDIST.CHK"), "template bytes");
  writeFile(dir / "c/WORK/KRDIST.CHK", "older");
  // The copy replaces an existing file, while renameFile below refuses to.
  EXPECT_EQ(files.copyFile("KRDIST", "KRDIST.CHK"), 0);  // replaces
  EXPECT_EQ(readFile(dir / "c/WORK/KRDIST.CHK"), "template bytes");
  EXPECT_EQ(files.copyFile("NOFILE", "X"), dos_error::kFileNotFound);
  EXPECT_EQ(files.copyFile("KRDIST", "C:\\NODIR\\X"), dos_error::kPathNotFound);
  for (const auto& e : fs::directory_iterator(dir / "c/WORK"))  // no copy left half-way
    EXPECT_EQ(e.path().filename().string().find(".kr-copy"), std::string::npos);

  EXPECT_EQ(files.renameFile("KRDIST.CHK", "KRDIST"), dos_error::kFileAlreadyExists);
  EXPECT_EQ(files.renameFile("NOFILE", "Y"), dos_error::kFileNotFound);
  // Both drives lie in the same scratch directory, so it is the differing drive letters that are
  // refused, not a host rename that fails.
  EXPECT_EQ(files.renameFile("KRDIST.CHK", "D:\\KRDIST"), dos_error::kRenameAcrossDisks);
  // The lower-case name finds the upper-case host file.
  EXPECT_EQ(files.renameFile("krdist.chk", "KRDIST.OLD"), 0);
  EXPECT_TRUE(fs::exists(dir / "c/WORK/KRDIST.OLD"));
  EXPECT_FALSE(fs::exists(dir / "c/WORK/KRDIST.CHK"));

  // While number 4 holds the file, neither delete nor rename may touch it; after the close the
  // same delete succeeds.
  ASSERT_EQ(files.openRandom(4, "KRDIST.OLD", 5), 0);
  EXPECT_EQ(files.deleteFile("KRDIST.OLD"), dos_error::kFileAlreadyOpen);
  EXPECT_EQ(files.renameFile("KRDIST.OLD", "Z"), dos_error::kFileAlreadyOpen);
  ASSERT_EQ(files.close(4), 0);
  EXPECT_EQ(files.deleteFile("KRDIST.OLD"), 0);
  EXPECT_EQ(files.deleteFile("KRDIST.OLD"), dos_error::kFileNotFound);
  EXPECT_FALSE(files.fileExists("KRDIST.OLD"));

  writeFile(dir / "c/WORK/A.TMP", "");
  writeFile(dir / "c/WORK/B.TMP", "");
  EXPECT_EQ(files.deleteFiles("C:\\WORK\\*.TMP"), 0);
  EXPECT_FALSE(fs::exists(dir / "c/WORK/A.TMP"));
  EXPECT_TRUE(fs::exists(dir / "c/WORK/KRDIST"));
  // The first call removed both matches, and a pattern that matches nothing is an error.
  EXPECT_EQ(files.deleteFiles("C:\\WORK\\*.TMP"), dos_error::kFileNotFound);
}

}  // namespace
}  // namespace kr::rt
