// The one door through which the plain files' writes and syncs, and the
// record manager's database writes and syncs, reach the system.
//
// Space reserved for a file that is then mapped goes through it too.
//
// A test can make that door fail, as a full or broken disk would: with
//   KR_WRITE_FAULT=<k>:<ENOSPC|EIO>[:<PROGRAM>]
// in the environment, the k-th write or sync of the process (they are counted
// together, from 1) and every one after it fail with that error; with a
// program name, only in the program of that name (a chained program starts
// counting afresh). Without the variable nothing is counted or changed.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace kr::rt::io {

struct WriteFault {
    long failFrom = 0;  // the first write or sync that fails; 0 = none
    int error = 0;      // errno of the failure
};

// Reads a KR_WRITE_FAULT text for the program `program`; false when the text
// is malformed. A text naming another program gives no fault.
bool parseWriteFault(std::string_view text, std::string_view program, WriteFault& fault, std::string& problem);

// Puts a fault in place for this process (tests); {} takes it away. The
// count starts again from 0.
void setWriteFault(const WriteFault& fault);

// Counts one write or sync; the errno it must fail with, 0 when it goes on.
int nextWriteFault();

// pwrite, write and fsync as the system's, with the fault in front.
ssize_t Pwrite(int fd, const void* data, std::size_t size, off_t at);
ssize_t Write(int fd, const void* data, std::size_t size);
int Fsync(int fd);
// posix_fallocate (space reserved on the disk counts as a write): 0 or the
// error number.
int Fallocate(int fd, off_t at, off_t length);

}  // namespace kr::rt::io
