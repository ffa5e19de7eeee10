// Plain files by file number, as the run time's file statements use them:
// random files of fixed-length records numbered from 1 (writing past the end
// extends the file and the records in between read as blanks), sequential
// files written, appended to or read by lines (CR LF line ends; a Ctrl+Z ends
// the text), and the file services copy, rename, delete and exists.
//
// Every call answers a dos_error number (0 = done). Descriptors are opened
// close-on-exec; only the chain transport lets them pass to the next program.
//
// Writes are gathered in a buffer per file and reads are made a block ahead,
// with the same meaning wherever a reader can look: what was written is in
// the file at close, at a chain (flushAll), before a read of that file or a
// look at its length or a copy, at the end of every transaction (the frame
// calls flushAll) and before a key wait (flushForKeyWait, which also drops
// what was read ahead, so other programs' writes show after the wait). A
// write error that a flush finds is answered by the call that flushed, or,
// for the flush before a key wait, by the next call on that file; the bytes
// not written stay in the buffer for the next flush, so a retry loses nothing.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/dos/dos_file_system.h"

namespace kr::rt {

enum class PlainFileMode { Random = 1, Input = 2, Output = 3, Append = 4 };

class PlainFileTable {
 public:
  static constexpr int kMaxFileNumber = 255;

  explicit PlainFileTable(DosFileSystem& fs) : fs_(fs) {}
  ~PlainFileTable();
  PlainFileTable(const PlainFileTable&) = delete;
  PlainFileTable& operator=(const PlainFileTable&) = delete;

  // A random file is created when missing. Output replaces an existing file;
  // Append and Output to a device (a printer) add to its host file.
  int openRandom(int number, std::string_view dosPath, int recordLength);
  int openSequential(int number, std::string_view dosPath, PlainFileMode mode);
  int close(int number);  // a number that is not open is no error
  void closeAll();
  bool isOpen(int number) const { return files_.count(number) != 0; }

  // Random files: record n lies at (n - 1) * record length. A short record is
  // blank-padded, a long one cut.
  int getRecord(int number, long recordNumber, std::string& record);
  int putRecord(int number, long recordNumber, std::string_view data);
  long recordCount(int number);  // records begun in the file; 0 when not open
  int recordLength(int number) const;  // 0 when not a random file

  // Sequential files.
  int write(int number, std::string_view text);
  int writeLine(int number, std::string_view text);  // text + CR LF
  int readLine(int number, std::string& line);       // kInputPastEnd at the end
  // True at the end of a file open for input (at a Ctrl+Z too), and for a
  // number not open for input.
  bool atEnd(int number);

  // Writes what the buffers hold. flushAll answers the first error and the
  // number of its file in `failedNumber`.
  int flush(int number);
  int flushAll(int* failedNumber = nullptr);
  void flushForKeyWait();

  off_t offset(int number) const;          // next byte read or written
  std::string hostPath(int number) const;  // empty when not open

  // File services on DOS paths (not for record-manager files).
  int copyFile(std::string_view source, std::string_view destination);
  int renameFile(std::string_view from, std::string_view to);
  int deleteFile(std::string_view dosPath);
  int deleteFiles(std::string_view dosPattern);  // kFileNotFound when none matched
  bool fileExists(std::string_view dosPath) const { return fs_.fileExists(dosPath); }

  // For the chain: the open descriptors, and the table as text (number, mode,
  // record length, offset, descriptor, host path) and back. importState checks
  // that each descriptor is open on the same file and marks it close-on-exec.
  std::vector<int> descriptors() const;
  std::string exportState() const;
  bool importState(std::string_view state, std::string& error);

 private:
  struct OpenFile {
    int fd = -1;
    PlainFileMode mode = PlainFileMode::Random;
    int recordLength = 0;
    off_t offset = 0;  // sequential files: the next byte read or written, buffered bytes counted
    std::string host;
    bool appends = false;  // opened for appending: writes land at the end
    off_t size = 0;        // random files: the length as far as this table knows
    std::string pending;   // written, not yet in the file; lands at pendingAt
    off_t pendingAt = 0;
    std::string ahead;     // read ahead from aheadAt
    off_t aheadAt = 0;
    int deferredError = 0;  // a failed flush before a key wait, for the next call
  };
  static constexpr size_t kBufferSize = 64 * 1024;
  int openHost(int number, const HostPath& path, PlainFileMode mode, int recordLength);
  const OpenFile* find(int number) const;
  OpenFile* find(int number);
  bool isHostFileOpen(const std::string& host) const;
  int writeAt(OpenFile& f, std::string_view bytes);
  static int flushFile(OpenFile& f);
  // A flush that first answers an error deferred from a key wait's flush.
  static int settle(OpenFile& f);
  static int readAhead(OpenFile& f, off_t at, size_t atLeast);

  DosFileSystem& fs_;
  std::map<int, OpenFile> files_;
};

}  // namespace kr::rt
