// Random and sequential plain files by file number, and the file services.
#include "platform/runtime/dos/plain_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <sstream>

#include "platform/runtime/dos/dos_errors.h"
#include "platform/runtime/io/system_writes.h"

namespace kr::rt {
namespace {

// Keeps a table of open files by number, each with a buffer of bytes still to be written (pending)
// and a block read ahead (ahead), and turns failures into dos_error numbers. Opening resolves the
// DOS path and leaves the flags to openHost. Writes collect in pending until it holds 64 KiB or a
// call needs them in the file; reads are served from ahead, which readAhead refills. getRecord
// settles the file first to see its own writes, and putRecord drops ahead so that no later read
// finds old bytes. exportState and importState carry the descriptors to another program without
// the buffers, so flushAll has to come first.
constexpr char kEndOfText = '\x1A';

// Device and inode together identify a file, so two paths that spell it differently, or are hard
// links to it, still compare equal.
bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Works on the text alone: "/a/b" gives "/a", while "/b" and a name without a slash both give "/".
std::string parentOf(const std::string& host) {
  const auto slash = host.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : host.substr(0, slash);
}

// False also when stat fails, so a path that cannot be looked at counts as no directory.
bool isDirectory(const std::string& host) {
  struct stat st {};
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// pwrite of all bytes.
int writeAll(int fd, const char* p, size_t n, off_t at) {
  // A write may take fewer bytes than asked, so pointer, count and offset all move by what was
  // taken: if 60 of 100 bytes go at offset 0, the next round writes 40 at offset 60.
  while (n > 0) {
    const ssize_t w = io::Pwrite(fd, p, n, at);
    if (w < 0) {
      if (errno == EINTR) continue;
      return dos_error::fromErrno(errno);
    }
    p += w;
    n -= static_cast<size_t>(w);
    at += w;
  }
  return 0;
}

}  // namespace

PlainFileTable::~PlainFileTable() { closeAll(); }

// The pointer leads into a map node: opening or closing other numbers leaves it valid, closing
// this one does not.
const PlainFileTable::OpenFile* PlainFileTable::find(int number) const {
  const auto it = files_.find(number);
  return it == files_.end() ? nullptr : &it->second;
}

PlainFileTable::OpenFile* PlainFileTable::find(int number) {
  const auto it = files_.find(number);
  return it == files_.end() ? nullptr : &it->second;
}

// Both open calls end here. The refusals come before ::open, which could already create or empty
// the host file. The entry joins the table only once the descriptor is open, so a failed open
// leaves the number free.
int PlainFileTable::openHost(int number, const HostPath& path, PlainFileMode mode, int recordLength) {
  if (number < 1 || number > kMaxFileNumber) return dos_error::kBadFileNumber;
  if (isOpen(number)) return dos_error::kFileAlreadyOpen;
  if (path.error != 0) return path.error;
  if (path.isDirectory) return dos_error::kPathFileAccess;
  // A device's host file only takes added output; it is neither read nor addressed by record.
  if (path.isDevice && (mode == PlainFileMode::Random || mode == PlainFileMode::Input))
    return dos_error::kBadFileMode;
  int flags = O_CLOEXEC;
  switch (mode) {
    case PlainFileMode::Random: flags |= O_RDWR | O_CREAT; break;
    case PlainFileMode::Input: flags |= O_RDONLY; break;
    case PlainFileMode::Output:
      flags |= O_WRONLY | O_CREAT | (path.isDevice ? O_APPEND : O_TRUNC);
      break;
    case PlainFileMode::Append: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
  }
  const int fd = ::open(path.host.c_str(), flags, 0666);
  if (fd < 0) {
    // Saved at once, because isDirectory below calls stat, which may change errno. ENOENT stands
    // for a missing file and a missing directory alike; the look at the parent tells the two
    // apart.
    const int err = errno;
    if (err == ENOENT && !isDirectory(parentOf(path.host))) return dos_error::kPathNotFound;
    if (err == EISDIR) return dos_error::kPathFileAccess;
    return dos_error::fromErrno(err);
  }
  OpenFile f;
  f.fd = fd;
  f.mode = mode;
  // Length 0 marks a sequential file; recordCount and the checks in importState rely on it.
  f.recordLength = mode == PlainFileMode::Random ? recordLength : 0;
  f.host = path.host;
  // Has to agree with O_APPEND in the flags above: flushFile picks write or pwrite by it, and
  // Linux ignores the offset of a pwrite to a descriptor opened with O_APPEND.
  f.appends = mode == PlainFileMode::Append || (path.isDevice && mode == PlainFileMode::Output);
  if (f.appends || mode == PlainFileMode::Random) {
    struct stat st {};
    // An appending file's next byte goes to the present end, so offset starts there. For a random
    // file the length goes to size, by which putRecord notices a gap.
    if (::fstat(fd, &st) == 0) (f.appends ? f.offset : f.size) = st.st_size;
  }
  files_[number] = std::move(f);
  return 0;
}

// The length is checked before the path, so a bad one is answered first. At least 1 is needed
// because record offsets are multiples of it and recordCount divides by it.
int PlainFileTable::openRandom(int number, std::string_view dosPath, int recordLength) {
  if (recordLength < 1 || recordLength > 32767) return dos_error::kBadRecordNumber;
  return openHost(number, fs_.resolve(dosPath), PlainFileMode::Random, recordLength);
}

// Random is refused because no record length comes with this call; the 0 passed on would put every
// record at offset 0.
int PlainFileTable::openSequential(int number, std::string_view dosPath, PlainFileMode mode) {
  if (mode == PlainFileMode::Random) return dos_error::kBadFileMode;
  return openHost(number, fs_.resolve(dosPath), mode, 0);
}

// The number is free afterwards whatever the answer. An error of the flush, or one deferred from a
// key wait, takes precedence over an error of ::close.
int PlainFileTable::close(int number) {
  const auto it = files_.find(number);
  if (it == files_.end()) return 0;
  int rc = settle(it->second);
  if (::close(it->second.fd) != 0 && rc == 0) rc = dos_error::fromErrno(errno);
  files_.erase(it);
  return rc;
}

// Gives no answer, so a caller that has to know whether the last bytes arrived calls flushAll or
// close first.
void PlainFileTable::closeAll() {
  for (auto& [number, f] : files_) {
    flushFile(f);
    ::close(f.fd);
  }
  files_.clear();
}

// Writes pending from the front and keeps only what was not placed. With pendingAt 100 and 50
// bytes, of which 30 go before an error, 20 bytes stay and pendingAt becomes 130.
int PlainFileTable::flushFile(OpenFile& f) {
  size_t done = 0;
  int rc = 0;
  while (done < f.pending.size()) {
    const char* p = f.pending.data() + done;
    const size_t n = f.pending.size() - done;
    // Appending: the bytes land at the end whatever the offset.
    const ssize_t w = f.appends ? io::Write(f.fd, p, n)
                                : io::Pwrite(f.fd, p, n, f.pendingAt + static_cast<off_t>(done));
    if (w < 0) {
      if (errno == EINTR) continue;
      rc = dos_error::fromErrno(errno);
      break;
    }
    done += static_cast<size_t>(w);
  }
  // What a failed write did not place stays for the next flush, so that
  // trying again (Enter in the error window) writes it and loses nothing.
  f.pending.erase(0, done);
  f.pendingAt += static_cast<off_t>(done);
  if (!f.appends) {
    // The known length only grows here: writing an early record again must not make the file look
    // shorter.
    f.size = std::max(f.size, f.pendingAt);
  } else if (done > 0) {
    // The offset follows the end, where others may have appended too.
    struct stat st {};
    // Bytes still waiting count too: an end at 500 with 20 bytes unwritten gives offset 520.
    if (::fstat(f.fd, &st) == 0) f.offset = st.st_size + static_cast<off_t>(f.pending.size());
  }
  return rc;
}

// Fills ahead from `at` and goes on after short reads until the block is full or the file ends. A
// block shorter than asked therefore proves the end of the file, which getRecord builds on. After
// an error ahead is empty, so no half-read block is served. pread leaves the descriptor's own
// position alone.
int PlainFileTable::readAhead(OpenFile& f, off_t at, size_t atLeast) {
  f.ahead.resize(std::max(atLeast, kBufferSize));
  f.aheadAt = at;
  size_t got = 0;
  while (got < f.ahead.size()) {
    const ssize_t r = ::pread(f.fd, f.ahead.data() + got, f.ahead.size() - got, at + static_cast<off_t>(got));
    if (r < 0) {
      if (errno == EINTR) continue;
      f.ahead.clear();
      return dos_error::fromErrno(errno);
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  f.ahead.resize(got);
  return 0;
}

// The deferred error is cleared as it is taken, so it is answered once. The flush runs even then;
// if it fails as well, its bytes are still in pending and the next flush meets them again.
int PlainFileTable::settle(OpenFile& f) {
  const int deferred = std::exchange(f.deferredError, 0);
  const int flushed = flushFile(f);
  return deferred != 0 ? deferred : flushed;
}

int PlainFileTable::flush(int number) {
  OpenFile* f = find(number);
  return f == nullptr ? 0 : settle(*f);
}

// Goes on after an error so that each file gets its flush. Files are visited by rising number, so
// the answer belongs to the lowest number that failed; `failedNumber` is left untouched when
// nothing fails.
int PlainFileTable::flushAll(int* failedNumber) {
  int first = 0;
  for (auto& [number, f] : files_) {
    const int rc = settle(f);
    if (rc != 0 && first == 0) {
      first = rc;
      if (failedNumber != nullptr) *failedNumber = number;
    }
  }
  return first;
}

void PlainFileTable::flushForKeyWait() {
  for (auto& [number, f] : files_) {
    // The first error is kept until a call on the file takes it; a later key wait does not
    // overwrite it.
    if (const int rc = flushFile(f); rc != 0 && f.deferredError == 0) f.deferredError = rc;
    // Only the buffer is dropped. offset stays, so readLine goes on at the same byte with a fresh
    // read.
    f.ahead.clear();
  }
}

// Serves the record from ahead where it can, so reading records in sequence costs one read per
// block. Settling first puts this table's own buffered records into the file before it is read.
int PlainFileTable::getRecord(int number, long recordNumber, std::string& record) {
  OpenFile* f = find(number);
  if (f == nullptr) return dos_error::kBadFileNumber;
  if (f->mode != PlainFileMode::Random) return dos_error::kBadFileMode;
  if (recordNumber < 1) return dos_error::kBadRecordNumber;
  if (const int rc = settle(*f)) return rc;
  const auto length = static_cast<size_t>(f->recordLength);
  // Record 3 of length 10 begins at 20. The product is formed as off_t, so a large file does not
  // overflow an int.
  const off_t at = static_cast<off_t>(recordNumber - 1) * f->recordLength;
  const off_t aheadEnd = f->aheadAt + static_cast<off_t>(f->ahead.size());
  // Read a block ahead unless the record lies in the block read last, or
  // that block reached the end of the file and the record lies beyond it.
  const bool reachedEnd = !f->ahead.empty() && f->ahead.size() < std::max(length, kBufferSize);
  // Take a 100-byte file read from 0 with records of 10: record 15, at 140, counts as in the
  // block, because the short block already shows that nothing lies there. No read is made and the
  // record comes back blank.
  const bool inBlock = at >= f->aheadAt && (at + static_cast<off_t>(length) <= aheadEnd || reachedEnd);
  if (!inBlock)
    if (const int rc = readAhead(*f, at, length)) return rc;
  const off_t from = at - f->aheadAt;
  // The end of the file may cut a record: with 14 bytes and records of 10, record 2 begins at 10
  // and has 4 bytes. A start beyond the block gives 0.
  const size_t have = from < static_cast<off_t>(f->ahead.size())
                          ? std::min(length, f->ahead.size() - static_cast<size_t>(from))
                          : 0;
  if (have == length) {
    record.assign(f->ahead, static_cast<size_t>(from), length);
    return 0;
  }
  record.assign(length, ' ');  // past the end: the rest stays blank
  if (have > 0) record.replace(0, have, f->ahead, static_cast<size_t>(from), have);
  return 0;
}

// pending is one unbroken run of bytes, so a record goes one of three ways: over its old place in
// the run, onto the run's end, or into a new run after the old one is flushed.
int PlainFileTable::putRecord(int number, long recordNumber, std::string_view data) {
  OpenFile* f = find(number);
  if (f == nullptr) return dos_error::kBadFileNumber;
  if (f->mode != PlainFileMode::Random) return dos_error::kBadFileMode;
  if (recordNumber < 1) return dos_error::kBadRecordNumber;
  // Answered before the record is taken, so after this error the caller has to put the record
  // again.
  if (const int rc = std::exchange(f->deferredError, 0)) return rc;
  // The block read ahead may hold the old bytes of this record.
  f->ahead.clear();
  const auto length = static_cast<size_t>(f->recordLength);
  const off_t at = static_cast<off_t>(recordNumber - 1) * f->recordLength;
  const off_t pendingEnd = f->pendingAt + static_cast<off_t>(f->pending.size());
  const std::string_view bytes = data.substr(0, length);
  if (!f->pending.empty() && at >= f->pendingAt && at + static_cast<off_t>(length) <= pendingEnd) {
    // A record in the buffer is written again.
    const auto from = static_cast<size_t>(at - f->pendingAt);
    f->pending.replace(from, bytes.size(), bytes);
    f->pending.replace(from + bytes.size(), length - bytes.size(), length - bytes.size(), ' ');
    return 0;
  }
  // A gap, a step backwards or a partial overlap all send the old run out first. If that fails,
  // the new record is not taken and the old run stays.
  if (f->pending.empty() || at != pendingEnd) {
    if (const int rc = flushFile(*f)) return rc;
    // Inside the known length there is no gap to fill, so the fstat is spared.
    if (at > f->size) {
      // The length another program may have given the file counts.
      struct stat st {};
      if (::fstat(f->fd, &st) != 0) return dos_error::fromErrno(errno);
      f->size = st.st_size;
    }
    f->pendingAt = at;
    // The records skipped over read as blanks, not as zero bytes.
    if (f->size < at) {
      // The new run starts at the file's end and covers the gap: with an empty file and records of
      // 10, record 3 has `at` 20, so pendingAt is 0 and 20 blanks go before the record.
      f->pendingAt = f->size;
      f->pending.assign(static_cast<size_t>(at - f->size), ' ');
    }
  }
  f->pending.append(bytes);
  f->pending.append(length - bytes.size(), ' ');
  return f->pending.size() >= kBufferSize ? flushFile(*f) : 0;
}

// Rounds up, so a cut last record counts: 14 bytes with records of 10 give (14 + 9) / 10 = 2.
// Settling first brings buffered records into the length.
long PlainFileTable::recordCount(int number) {
  OpenFile* f = find(number);
  if (f == nullptr || f->recordLength == 0) return 0;
  if (settle(*f) != 0) return 0;
  struct stat st {};
  if (::fstat(f->fd, &st) != 0) return 0;
  return static_cast<long>((st.st_size + f->recordLength - 1) / f->recordLength);
}

int PlainFileTable::recordLength(int number) const {
  const OpenFile* f = find(number);
  return f == nullptr ? 0 : f->recordLength;
}

// Common to write and writeLine. An error deferred from a key wait is answered before the bytes
// are taken, so that call adds nothing to the file.
int PlainFileTable::writeAt(OpenFile& f, std::string_view bytes) {
  if (f.mode != PlainFileMode::Output && f.mode != PlainFileMode::Append) return dos_error::kBadFileMode;
  if (const int rc = std::exchange(f.deferredError, 0)) return rc;
  // offset already counts buffered bytes, so it is the place of the buffer's first byte only while
  // the buffer is empty.
  if (f.pending.empty()) f.pendingAt = f.offset;
  f.pending.append(bytes);
  f.offset += static_cast<off_t>(bytes.size());
  return f.pending.size() >= kBufferSize ? flushFile(f) : 0;
}

int PlainFileTable::write(int number, std::string_view text) {
  OpenFile* f = find(number);
  if (f == nullptr) return dos_error::kBadFileNumber;
  return writeAt(*f, text);
}

int PlainFileTable::writeLine(int number, std::string_view text) {
  OpenFile* f = find(number);
  if (f == nullptr) return dos_error::kBadFileNumber;
  if (const int rc = writeAt(*f, text)) return rc;
  return writeAt(*f, "\r\n");
}

// Gathers the line across as many blocks as it spans. offset moves with the bytes consumed, so the
// next call, or one after ahead was dropped, goes on at the right place.
int PlainFileTable::readLine(int number, std::string& line) {
  OpenFile* f = find(number);
  if (f == nullptr) return dos_error::kBadFileNumber;
  if (f->mode != PlainFileMode::Input) return dos_error::kBadFileMode;
  line.clear();
  bool any = false;
  for (;;) {
    // Out of range means that the block is used up, was dropped, or was never read.
    off_t from = f->offset - f->aheadAt;
    if (from < 0 || from >= static_cast<off_t>(f->ahead.size())) {
      if (const int rc = readAhead(*f, f->offset, kBufferSize)) return rc;
      from = 0;
      if (f->ahead.empty()) break;
    }
    const char* begin = f->ahead.data() + from;
    const char* end = f->ahead.data() + f->ahead.size();
    for (const char* c = begin; c != end; ++c) {
      if (*c == kEndOfText) {
        line.append(begin, c);
        f->offset += c - begin;  // stays on the Ctrl+Z: the text ends here
        // `any` tells text found in an earlier block from nothing at all: only a Ctrl+Z with no
        // text before it is the end.
        if (!any && c == begin) return dos_error::kInputPastEnd;
        return 0;
      }
      if (*c == '\n') {
        line.append(begin, c);
        f->offset += c - begin + 1;
        // The CR is taken off the gathered line, not off the block, so a CR LF split between two
        // blocks is handled too. An LF alone also ends a line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return 0;
      }
    }
    line.append(begin, end);
    f->offset += end - begin;
    any = any || end != begin;
  }
  // A last line without a line end is still a line: "A\r\nB" gives A, then B, and only the third
  // call answers kInputPastEnd.
  if (!any) return dos_error::kInputPastEnd;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return 0;
}

// Looks at the next byte without consuming it; the block it may load serves the next readLine. A
// read error also answers true, so a loop that runs until the end stops.
bool PlainFileTable::atEnd(int number) {
  OpenFile* f = find(number);
  if (f == nullptr || f->mode != PlainFileMode::Input) return true;
  const off_t from = f->offset - f->aheadAt;
  if (from < 0 || from >= static_cast<off_t>(f->ahead.size())) {
    if (readAhead(*f, f->offset, kBufferSize) != 0 || f->ahead.empty()) return true;
    return f->ahead[0] == kEndOfText;
  }
  return f->ahead[static_cast<size_t>(from)] == kEndOfText;
}

off_t PlainFileTable::offset(int number) const {
  const OpenFile* f = find(number);
  return f == nullptr ? 0 : f->offset;
}

std::string PlainFileTable::hostPath(int number) const {
  const OpenFile* f = find(number);
  return f == nullptr ? std::string() : f->host;
}

// Compares the files themselves, not their names. A path that cannot be looked at counts as not
// open.
bool PlainFileTable::isHostFileOpen(const std::string& host) const {
  struct stat target {};
  if (::stat(host.c_str(), &target) != 0) return false;
  for (const auto& [number, f] : files_) {
    struct stat st {};
    if (::fstat(f.fd, &st) == 0 && sameFile(st, target)) return true;
  }
  return false;
}

// Flushes first, so a source that is open here is copied with its buffered writes. A flush that
// fails on any open file stops the copy before anything is created.
int PlainFileTable::copyFile(std::string_view source, std::string_view destination) {
  if (const int rc = flushAll()) return rc;
  const HostPath src = fs_.resolve(source);
  if (src.error != 0) return src.error;
  const HostPath dst = fs_.resolve(destination);
  if (dst.error != 0) return dst.error;
  if (!src.exists || src.isDirectory || src.isDevice) return dos_error::kFileNotFound;
  if (dst.isDirectory || dst.isDevice) return dos_error::kPathFileAccess;
  const std::string dir = parentOf(dst.host);
  if (!isDirectory(dir)) return dos_error::kPathNotFound;
  const int in = ::open(src.host.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return dos_error::fromErrno(errno);
  // The copy is written beside the destination and put in its place when it
  // is complete, so a failed copy never leaves half a file under its name.
  std::string temp = dir + "/.kr-copy-XXXXXX";
  // The temporary file lies in the destination's directory because rename works only within one
  // file system.
  const int out = ::mkostemp(temp.data(), O_CLOEXEC);
  if (out < 0) {
    const int err = errno;
    ::close(in);
    return dos_error::fromErrno(err);
  }
  int rc = 0;
  char buf[65536];
  off_t at = 0;
  for (;;) {
    const ssize_t r = ::read(in, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      rc = dos_error::fromErrno(errno);
      break;
    }
    if (r == 0) break;
    if ((rc = writeAll(out, buf, static_cast<size_t>(r), at)) != 0) break;
    at += r;
  }
  // The bytes are on the disk before the destination's name refers to them.
  if (rc == 0 && io::Fsync(out) != 0) rc = dos_error::fromErrno(errno);
  ::close(in);
  if (::close(out) != 0 && rc == 0) rc = dos_error::fromErrno(errno);
  if (rc == 0 && ::rename(temp.c_str(), dst.host.c_str()) != 0) rc = dos_error::fromErrno(errno);
  // A failed rename also ends here, so the temporary file does not stay behind.
  if (rc != 0) ::unlink(temp.c_str());
  return rc;
}

int PlainFileTable::renameFile(std::string_view from, std::string_view to) {
  const HostPath a = fs_.resolve(from);
  if (a.error != 0) return a.error;
  const HostPath b = fs_.resolve(to);
  if (b.error != 0) return b.error;
  if (a.isDevice || b.isDevice) return dos_error::kPathFileAccess;
  if (a.drive != b.drive) return dos_error::kRenameAcrossDisks;
  if (!a.exists) return dos_error::kFileNotFound;
  if (b.exists) return dos_error::kFileAlreadyExists;
  if (!isDirectory(parentOf(b.host))) return dos_error::kPathNotFound;
  if (isHostFileOpen(a.host)) return dos_error::kFileAlreadyOpen;
  // RENAME_NOREPLACE lets the kernel refuse a target that appeared after the check above; a plain
  // rename would replace it.
  if (::renameat2(AT_FDCWD, a.host.c_str(), AT_FDCWD, b.host.c_str(), RENAME_NOREPLACE) != 0) {
    const int err = errno;
    return err == EEXIST ? dos_error::kFileAlreadyExists : dos_error::fromErrno(err);
  }
  return 0;
}

int PlainFileTable::deleteFile(std::string_view dosPath) {
  const HostPath p = fs_.resolve(dosPath);
  if (p.error != 0) return p.error;
  if (p.isDevice || p.isDirectory) return dos_error::kPathFileAccess;
  if (!p.exists) return dos_error::kFileNotFound;
  // The host would allow the unlink, but the open number would then go on writing to a file
  // without a name.
  if (isHostFileOpen(p.host)) return dos_error::kFileAlreadyOpen;
  return ::unlink(p.host.c_str()) == 0 ? 0 : dos_error::fromErrno(errno);
}

// One file that cannot be deleted does not stop the others. An open file's error replaces an
// earlier unlink error, while an unlink error is kept only if none came before it.
int PlainFileTable::deleteFiles(std::string_view dosPattern) {
  int error = 0;
  const std::vector<std::string> hosts = fs_.matchFiles(dosPattern, error);
  if (error != 0) return error;
  if (hosts.empty()) return dos_error::kFileNotFound;
  int rc = 0;
  for (const auto& host : hosts) {
    if (isHostFileOpen(host)) {
      rc = dos_error::kFileAlreadyOpen;
      continue;
    }
    if (::unlink(host.c_str()) != 0 && rc == 0) rc = dos_error::fromErrno(errno);
  }
  return rc;
}

std::vector<int> PlainFileTable::descriptors() const {
  std::vector<int> fds;
  for (const auto& [number, f] : files_) fds.push_back(f.fd);
  return fds;
}

// One line per file. The path goes last with its length before it, so blanks in it do no harm.
// Device and inode let the reader check that the descriptor still means the same file.
std::string PlainFileTable::exportState() const {
  std::ostringstream out;
  for (const auto& [number, f] : files_) {
    struct stat st {};
    ::fstat(f.fd, &st);
    out << "file " << number << ' ' << static_cast<int>(f.mode) << ' ' << f.recordLength << ' ' << f.offset
        << ' ' << f.fd << ' ' << st.st_dev << ' ' << st.st_ino << ' ' << f.host.size() << ' ' << f.host
        << '\n';
  }
  return out.str();
}

// Entries are gathered in a map of their own and moved into files_ only when all have passed, so a
// bad entry leaves this table empty.
bool PlainFileTable::importState(std::string_view state, std::string& error) {
  if (!files_.empty()) {
    error = "plain files are open already; the hand-over's cannot be taken over";
    return false;
  }
  std::map<int, OpenFile> files;
  std::istringstream in{std::string(state)};
  std::string word;
  while (in >> word) {
    int number = 0, mode = 0, recordLength = 0, fd = -1;
    long long offset = 0;
    unsigned long long dev = 0, ino = 0;
    size_t pathLength = 0;
    // get() takes the one blank before the path, which is then read by its length. The limit is
    // checked before a string of that size is made.
    if (word != "file" || !(in >> number >> mode >> recordLength >> offset >> fd >> dev >> ino >> pathLength) ||
        in.get() != ' ' || pathLength > 4096) {
      error = "bad plain-file entry in the hand-over";
      return false;
    }
    std::string host(pathLength, '\0');
    in.read(host.data(), static_cast<std::streamsize>(pathLength));
    struct stat st {};
    // A record length has to go with the random mode and with no other. Descriptors 0 to 2 are
    // refused, as they are the standard streams.
    const bool valid = in.gcount() == static_cast<std::streamsize>(pathLength) && number >= 1 &&
                       number <= kMaxFileNumber && files.count(number) == 0 && mode >= 1 && mode <= 4 &&
                       offset >= 0 && recordLength >= 0 && (mode == 1) == (recordLength > 0) && fd > 2 &&
                       ::fcntl(fd, F_GETFD) != -1 && ::fstat(fd, &st) == 0 &&
                       static_cast<unsigned long long>(st.st_dev) == dev &&
                       static_cast<unsigned long long>(st.st_ino) == ino;
    if (!valid) {
      error = "plain file " + std::to_string(number) + " of the hand-over is not open as described";
      return false;
    }
    OpenFile f;
    f.fd = fd;
    f.mode = static_cast<PlainFileMode>(mode);
    f.recordLength = recordLength;
    f.offset = static_cast<off_t>(offset);
    f.host = std::move(host);
    // Read from the descriptor itself, since the text does not carry it.
    f.appends = (::fcntl(fd, F_GETFL) & O_APPEND) != 0;
    f.size = st.st_size;
    files[number] = std::move(f);
  }
  // Done only after all entries have passed; from here on the descriptors no longer reach a
  // program started by exec.
  for (const auto& [number, f] : files) ::fcntl(f.fd, F_SETFD, FD_CLOEXEC);
  files_ = std::move(files);
  return true;
}

}  // namespace kr::rt
