// Chaining through the transport with the DOSPROBE test program: sections,
// plain files with their offsets and the current directory arrive intact; a
// forged or cut hand-over is refused; a program that cannot start leaves the
// descriptors as they were.
#include "platform/runtime/dos/chain_exec.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/dos/dos_test_support.h"

namespace kr::rt {
namespace {

using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;

// Runs the probe program from this directory as a real child process and judges it by exit status
// and captured output, since a successful chain would replace the test itself. Each test gets a
// scratch installation whose configuration names the same directory as its program directory,
// which is how the probe finds itself again. Forged images are passed in by descriptor number. The
// last test calls chainTo in the test process, which works because all its starts fail.
const std::string kTestBin = std::string(KR_BINARY_DIR) + "/testbin";

class ChainTransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(home / "c/SUITE/WORK");
    writeFile(home / "kr.conf",
              "[installation]\nbase_directory = C:\\SUITE\nprogram_directory = " + kTestBin +
                  "\npause_pass_microseconds = 0\n[drives]\nC = c\n[module_drives]\nSX = C C\nLOW = C\n"
                  "[company DEMO]\nname = DEMO\n");
  }

  struct Run {
    // Stays -1 when the child could not be spawned, which no exit status can equal.
    int status = -1;
    std::string out, err;
  };

  // Runs DOSPROBE with the arguments given, in the installation; `inheritFd`
  // becomes the hand-over named in KR_CHAIN_FD.
  Run probe(std::vector<std::string> args, int inheritFd = -1) {
    // The child gets only these variables, so settings in the tester's own environment cannot
    // affect the result.
    std::vector<std::string> env = {"KR_HOME=" + home.path()};
    if (inheritFd >= 0) env.push_back(std::string(kChainFdVariable) + "=" + std::to_string(inheritFd));
    std::vector<char*> envp, argv;
    // These are pointers into the strings of `env`, which must not grow or change until the spawn
    // is done.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = kTestBin + "/DOSPROBE";
    argv.push_back(program.data());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string outPath = home / "out.txt", errPath = home / "err.txt";
    // Output goes to files and not pipes, so the child cannot block on a full pipe while the
    // parent waits for it.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Run run;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      // Death by a signal is told apart from an exit as in a shell: signal 11 gives 139.
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
  }

  // A sealed memory file holding `bytes`, left open across exec.
  static int sealedFile(const std::string& bytes) {
    // Without MFD_CLOEXEC the descriptor keeps its number in the child, so the number put in the
    // environment is right there too.
    const int fd = ::memfd_create("forged", MFD_ALLOW_SEALING);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE);
    return fd;
  }

  ScratchDir home;
};

TEST_F(ChainTransportTest, ProgramChainsItselfAndFindsItsState) {
  // Exec keeps the process, so the one wait covers both runs: the status is that of the chained
  // run, and the output file holds the text of both.
  const Run run = probe({"first"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("first run done\n"), 0u) << run.out;  // flushed before the exec
  EXPECT_NE(run.out.find("section=intact\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("drive=C dir=\\SUITE\\WORK\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("offset7=7\n"), std::string::npos) << run.out;  // after "FIRST\r\n"
  EXPECT_NE(run.out.find("cloexec=yes\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("handover-closed=yes\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("variable=gone\n"), std::string::npos) << run.out;
  // Records are 10 bytes long: "REC2" comes back with six blanks, and record 1, which was never
  // written, as ten.
  EXPECT_NE(run.out.find("record2=[REC2      ]\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("record1=[          ]\n"), std::string::npos) << run.out;
  // The chained program went on writing file 7 where the first one stopped.
  EXPECT_EQ(readFile(home / "c/SUITE/WORK/REPORT.OUT"), "FIRST\r\nSECOND\r\n");
}

TEST_F(ChainTransportTest, StartedByHandThereIsNoHandOver) {
  // Without "first" the probe acts as the chained run, finds no variable and exits with 4.
  const Run run = probe({});
  EXPECT_EQ(run.status, 4) << run.err;
}

TEST_F(ChainTransportTest, ForgedOrCutHandOversAreRefused) {
  ChainImage image;
  image.put("probe", "x");
  const std::string bytes = image.serialise();
  std::string marker = bytes;
  marker[0] = 'X';
  std::string body = bytes;
  // The image is 48 bytes long, so this changes byte 36, inside the data length at 31 to 38. The
  // checksum refuses it before that length is used.
  body[body.size() - 12] ^= 1;
  // The cut copy has 43 bytes where its header says 48, the second has a wrong marker, the third
  // fails the checksum and "junk" is shorter than any image.
  for (const std::string& forged : {bytes.substr(0, bytes.size() - 5), marker, body, std::string("junk")}) {
    const int fd = sealedFile(forged);
    const Run run = probe({}, fd);
    ::close(fd);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.err.find("refused: "), 0u) << run.err;
  }
  // An unsealed file is no hand-over even when its bytes are a valid image.
  const int unsealed = ::memfd_create("unsealed", 0);
  ASSERT_EQ(::write(unsealed, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  EXPECT_EQ(probe({}, unsealed).status, 3);
  ::close(unsealed);
  // A valid image without the DOS layer's sections is refused at import.
  const int fd = sealedFile(bytes);
  const Run run = probe({}, fd);
  ::close(fd);
  // Status 5 and not 3: the image itself was accepted, and the refusal came from importState.
  EXPECT_EQ(run.status, 5);
  EXPECT_NE(run.err.find("carries no DOS state"), std::string::npos) << run.err;
}

// The iterator's own descriptor is counted as well. It is there in both counts, so comparing them
// still works.
int countOpenDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST_F(ChainTransportTest, FailedStartLeavesDescriptorsAsTheyWere) {
  ::setenv("KR_HOME", home.path().c_str(), 1);
  ::setenv(kProgramDirectoryVariable, (home / "bin").c_str(), 1);
  // The file is executable but has neither a #! line nor a binary header, so it passes the look-up
  // and fails only in execve, which does not fall back to a shell.
  writeFile(home / "bin/NOTAPROG", "neither a script nor a program");
  ::chmod((home / "bin/NOTAPROG").c_str(), 0755);
  InstallationSettings settings;
  std::string error;
  ASSERT_TRUE(InstallationSettings::loadFromEnvironment(settings, error)) << error;
  ASSERT_TRUE(dos().configure(settings, error)) << error;
  ASSERT_EQ(dos().files.openSequential(15, "OUT", PlainFileMode::Output), 0);
  // Counted after file 15 is open, so that a difference can only come from the chain attempts.
  const int before = countOpenDescriptors();

  EXPECT_NE(chainTo(ChainImage(), "MISSING").find("not in the program directory"), std::string::npos);
  EXPECT_NE(chainTo(ChainImage(), "..\\X").find("not a program name"), std::string::npos);
  // This attempt alone gets past the early checks, so it is the one that creates the memory file
  // and makes file 15 inheritable. The next two checks show both undone.
  EXPECT_NE(chainTo(ChainImage(), "NOTAPROG").find("cannot start"), std::string::npos);
  EXPECT_EQ(countOpenDescriptors(), before);  // the hand-over's memory file is gone again
  for (int fd : dos().files.descriptors()) EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  // The variable was put only into the environment built for execve, never into that of this
  // process.
  EXPECT_EQ(std::getenv(kChainFdVariable), nullptr);

  // dos() is shared by the whole test process, so the file and the variables must not be left for
  // later tests.
  dos().files.closeAll();
  ::unsetenv(kProgramDirectoryVariable);
  ::unsetenv("KR_HOME");
}

}  // namespace
}  // namespace kr::rt
