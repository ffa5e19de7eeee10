// The write fault: its text, and the count over writes and syncs.
#include "platform/runtime/io/system_writes.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace kr::rt::io {
namespace {

// The first test parses texts as the program KRTPOST and checks both the verdict and the resulting
// fault; the second drives the real wrappers on a temporary file. That one sets its fault through
// setWriteFault, which replaces any fault from the environment and restarts the count.
TEST(WriteFault, Texts) {
    struct Case {
        const char* text;
        bool valid;
        long failFrom;
        int error;
    } cases[] = {
        {"3:ENOSPC", true, 3, ENOSPC},
        {"1:EIO", true, 1, EIO},
        {"2:EIO:KRTPOST", true, 2, EIO},
        {"2:EIO:KRPOST", true, 0, 0},  // another program: no fault here
        {"0:EIO", false, 0, 0},
        {"x:EIO", false, 0, 0},
        {"99999999999:EIO", false, 0, 0},
        {"3:EPERM", false, 0, 0},
        {"3", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        WriteFault f;
        // Fresh for each case, because a successful parse does not clear an earlier message.
        std::string problem;
        EXPECT_EQ(parseWriteFault(c.text, "KRTPOST", f, problem), c.valid) << c.text;
        EXPECT_EQ(f.failFrom, c.failFrom) << c.text;
        EXPECT_EQ(f.error, c.error) << c.text;
        EXPECT_EQ(problem.empty(), c.valid) << c.text;
    }
}

TEST(WriteFault, TheKthWriteOrSyncAndEveryOneAfterFail) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kr-write-fault-" + std::to_string(::getpid()));
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    setWriteFault({3, ENOSPC});
    EXPECT_EQ(Write(fd, "ab", 2), 2);
    EXPECT_EQ(Fsync(fd), 0);
    // Cleared so that the ENOSPC checked below can only come from the failing Pwrite.
    errno = 0;
    EXPECT_EQ(Pwrite(fd, "cd", 2, 2), -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(Fsync(fd), -1);
    EXPECT_EQ(Write(fd, "ef", 2), -1);
    // The fault is shared by the whole process, so it must be removed before the last write and
    // before other tests run.
    setWriteFault({});
    EXPECT_EQ(Write(fd, "gh", 2), 2);
    ::close(fd);
    EXPECT_EQ(std::filesystem::file_size(path), 4u);  // "ab" and "gh": nothing of the failed writes
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace kr::rt::io
