// The counted door to write, pwrite and fsync, and the fault from the
// environment.
#include "platform/runtime/io/system_writes.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace kr::rt::io {
namespace {

// Every wrapper at the end asks nextWriteFault for an error before it makes its system call, so
// writes, syncs and space reservations share one count. The fault and its count live in a single
// state, filled from the environment on first use and replaced by setWriteFault. A failing call
// never reaches the system, so the file stays as it was.
struct FaultState {
    WriteFault fault;
    long count = 0;
};

std::mutex faultMutex;
// Whether a fault is in place: without one a write pays one atomic load.
std::atomic<bool> armed{false};

// The static is initialised once, even with several threads arriving together. A malformed text
// ends the process with status 2 instead of running without the requested fault.
FaultState& state() {
    static FaultState s = [] {
        FaultState initial;
        const char* text = std::getenv("KR_WRITE_FAULT");
        if (text == nullptr) return initial;
        std::string problem;
        if (!parseWriteFault(text, program_invocation_short_name, initial.fault, problem)) {
            std::fprintf(stderr, "KR_WRITE_FAULT: %s\n", problem.c_str());
            std::_Exit(2);
        }
        armed = initial.fault.failFrom != 0;
        return initial;
    }();
    return s;
}

}  // namespace

bool parseWriteFault(std::string_view text, std::string_view program, WriteFault& fault, std::string& problem) {
    fault = {};
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) {
        problem = "expected <k>:<ENOSPC|EIO>[:<PROGRAM>]";
        return false;
    }
    const std::string_view count = text.substr(0, colon);
    std::string_view rest = text.substr(colon + 1);
    std::string_view only;
    if (const auto second = rest.find(':'); second != std::string_view::npos) {
        only = rest.substr(second + 1);
        rest = rest.substr(0, second);
    }
    long k = 0;
    // The length check comes before stol: at most nine digits fit a long, so the conversion cannot
    // throw.
    if (count.empty() || count.size() > 9 || count.find_first_not_of("0123456789") != std::string_view::npos ||
        (k = std::stol(std::string(count))) < 1) {
        problem = "the count must be a number from 1";
        return false;
    }
    int error = 0;
    if (rest == "ENOSPC")
        error = ENOSPC;
    else if (rest == "EIO")
        error = EIO;
    else {
        problem = "the error must be ENOSPC or EIO";
        return false;
    }
    // The count and error are checked first, so a malformed text is refused even when it names
    // another program. An empty name, as in "3:EIO:", applies to every program.
    if (!only.empty() && only != program) return true;
    fault = {k, error};
    return true;
}

void setWriteFault(const WriteFault& fault) {
    std::lock_guard lock(faultMutex);
    // Calling state() here reads the environment first, so its fault cannot later overwrite this
    // one.
    state() = {fault, 0};
    armed = fault.failFrom != 0;
}

int nextWriteFault() {
    state();  // the environment's fault is read at the first write
    if (!armed) return 0;
    std::lock_guard lock(faultMutex);
    FaultState& s = state();
    if (s.fault.failFrom == 0) return 0;
    ++s.count;
    // With failFrom 3, calls one and two return 0; the third and all later ones return the error.
    return s.count >= s.fault.failFrom ? s.fault.error : 0;
}

namespace {

// True, with errno set to the fault's error, when this write or sync fails.
bool failsHere() {
    const int error = nextWriteFault();
    if (error != 0) errno = error;
    return error != 0;
}

}  // namespace

ssize_t Pwrite(int fd, const void* data, std::size_t size, off_t at) {
    return failsHere() ? -1 : ::pwrite(fd, data, size, at);
}

ssize_t Write(int fd, const void* data, std::size_t size) { return failsHere() ? -1 : ::write(fd, data, size); }

int Fsync(int fd) { return failsHere() ? -1 : ::fsync(fd); }

int Fallocate(int fd, off_t at, off_t length) {
    // Like posix_fallocate, this returns the error number itself and leaves errno alone.
    if (const int error = nextWriteFault()) return error;
    return ::posix_fallocate(fd, at, length);
}

}  // namespace kr::rt::io
