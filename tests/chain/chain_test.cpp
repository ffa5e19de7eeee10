// Runs the chaining test programs on a small installation: what crosses a
// chain, refused hand-overs, and the record-manager wrapper when a second
// station holds a lock or changes a record.
#include "platform/recman/record_manager.h"
#include "platform/runtime/dos/chain_image.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that does not exist reads as an empty string. The refusal tests use this: no report file
// means no step ran.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The search resumes one character after each hit, so overlapping matches count: "aa" occurs twice
// in "aaa".
int count(const std::string& haystack, const std::string& needle) {
    int n = 0;
    for (auto at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
    return n;
}

struct Started {
    pid_t pid = -1;
    fs::path log;
    fs::path errors;
};

// Each test gets its own small installation on disk and starts the programs as real processes.
// These talk back through files: findings in one shared report, screens in a log per tag, refusals
// in a captured error output.
class Chain : public ::testing::Test {
protected:
    fs::path home;
    fs::path company;

    void SetUp() override {
        // Process id and test name together keep tests apart when they run in parallel. Leftovers
        // under the same name are removed first.
        home = fs::temp_directory_path() / ("kr_chain_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        company = home / "drive_c" / "SUITE" / "DEMO";
        fs::create_directories(company);
        fs::create_directories(home / "drive_c" / "SUITE" / "WORK001");
        fs::create_directories(home / "drive_c" / "SUITE" / "USER1");
        fs::create_directories(home / "signals");
        fs::create_directories(home / "stations");
        // The stream is unnamed and closes at the end of the statement, so the settings are on
        // disk before a program starts.
        std::ofstream(home / "kr.conf") << "[installation]\n"
                                           "base_directory = C:\\SUITE\n"
                                           "program_directory = " KR_TESTBIN_DIR "\n"
                                           "pause_pass_microseconds = 0\n"
                                           "[drives]\nC = drive_c\n"
                                           "[module_drives]\nSX = C C\nKR = C C\nLOW = C\n"
                                           "[company DEMO]\nname = DEMO COMPANY\n"
                                           "[station S1]\nuser_directory = USER1\nwork_directory = WORK001\n"
                                           "company = DEMO\n";
        // The key is one character at position 1 and unique, so the first letter of each record is
        // its whole key: "BSECOND" is found under B.
        ASSERT_EQ(kr::recman::createFromTemplate(company.string(), "KRTEST",
                                                 "record 10\nkey 0 1/1/text unique fixed\n"),
                  0);
        // The record manager reads the path from the key buffer and needs the closing zero byte.
        std::string path = (company / "KRTEST").string() + std::string(1, '\0');
        std::string data(10, ' ');
        ASSERT_EQ(kr::recman::call(kr::recman::kOpOpen, path, 0, data, 1), 0);
        for (const char* record : {"AFIRST    ", "BSECOND   ", "CTHIRD    ", "DFOURTH   "}) {
            std::string key(30, ' ');
            data = record;
            ASSERT_EQ(kr::recman::call(kr::recman::kOpInsert, key, 0, data, 1), 0);
        }
        std::string key(30, ' ');
        // Closed again so that the test process holds no open file on KRTEST while the stations
        // work on it.
        kr::recman::call(kr::recman::kOpClose, key, 0, data, 1);
    }

    void TearDown() override {
        // The files are closed before their directory goes. This also covers a SetUp that stopped
        // at a failed assertion with the file still open.
        kr::recman::closeAll();
        fs::remove_all(home);
    }

    fs::path reportPath() const { return home / "report.txt"; }
    std::string reportText() const { return readFile(reportPath()); }

    // Writes the key script and names the files by tag, so two stations of one test do not mix
    // their keys or screens. The signal directory and the report are shared, since signals must
    // pass between them.
    std::vector<std::string> environment(const std::string& tag, const std::string& keys) const {
        const fs::path keysFile = home / (tag + ".keys");
        std::ofstream(keysFile) << keys << "\n";
        return {"KR_HOME=" + home.string(),
                "KR_STATION=S1",
                "KR_PROGRAM_DIR=" KR_TESTBIN_DIR,
                "KR_KEYS=" + keysFile.string(),
                "KR_SCREEN_LOG=" + (home / (tag + ".log")).string(),
                "KR_SIGNAL_DIR=" + (home / "signals").string(),
                "KR_WAIT_TIMEOUT=20",
                "KR_CHAIN_REPORT=" + reportPath().string()};
    }

    // Starts a test program with an optional role; keys is its key script.
    // `beforeExec` runs in the child (to hand it a descriptor).
    Started start(const std::string& program, const std::vector<std::string>& args, const std::string& tag,
              const std::string& keys, std::vector<std::string> extraEnv = {}, int keepFd = -1) {
        // Returns as soon as the child is started, which lets a test run two stations at once and
        // wait for them later.
        Started run;
        run.log = home / (tag + ".log");
        run.errors = home / (tag + ".err");
        // Everything the child passes to the new program is built before the fork, leaving it
        // little more to do than the pointer lists.
        std::vector<std::string> env = environment(tag, keys);
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        const std::string exe = std::string(KR_TESTBIN_DIR) + "/" + program;
        std::vector<std::string> argvText = {exe};
        argvText.insert(argvText.end(), args.begin(), args.end());
        run.pid = ::fork();
        if (run.pid == 0) {
            const int err = ::open(run.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, 2);
            // The descriptors handed over are created to close on exec. Clearing the flag in the
            // child lets this program inherit its one, without changing the flag in the test
            // process.
            if (keepFd >= 0) ::fcntl(keepFd, F_SETFD, 0);
            // These lists hold pointers into the strings above, which must stay unchanged until
            // the exec. Both end with a null pointer, as execve requires.
            std::vector<char*> argv, envp;
            for (auto& a : argvText) argv.push_back(a.data());
            argv.push_back(nullptr);
            for (auto& e : env) envp.push_back(e.data());
            envp.push_back(nullptr);
            ::execve(exe.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
        return run;
    }

    static int wait(const Started& run) {
        int status = 0;
        ::waitpid(run.pid, &status, 0);
        // A normal end gives the exit code; death by a signal gives 128 plus its number, so a
        // segmentation fault (signal 11 on Linux) shows as 139.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

TEST_F(Chain, StateArrivesIntactAcrossBothBlockForms) {
    const Started run = start("KRCHNL", {"begin"}, "chain", "");
    // The chain test relies on this wait covering the whole chain, as it reads the lines of step4
    // straight afterwards.
    ASSERT_EQ(wait(run), 0) << readFile(run.errors) << reportText();
    const std::string report = reportText();
    const char* expected[] = {
        "begin: lock 0",
        "begin: directory 0",
        "step2: block intact",                     // long form to long form: everything
        "step2: title CHAIN TEST BY: KEY",          // the title travels in the hand-over
        "step2: directory \\SUITE\\WORK001",        // the emulated current directory
        "step2: offset15 8",                        // the report file, open at its offset
        "step2: record2 [REC2      ]",              // the random file of slot 16
        "step2: record1 [          ]",              // the gap reads as blanks
        "step2: screen [CHAIN SCREEN TEXT] attribute 78",
        "step2: area 7 [CHAIN TEST TITLE",
        "step2: exists 0 0 1 []",                   // record-manager and plain files; the slot stays free
        "step2: lock held 84",                      // the lock never dropped
        "step2: update 0",                          // current record and its version kept
        "step2: lock after update 0",               // and the update gave the lock up
        "step2: next 0 C",                          // the position in key order kept
        "step3: directory \\SUITE",                 // the exit set the data directory again
        "step3: get directory 0 [\\SUITE]",       // the record manager's Get Directory agrees
        "step3: slot16 closed",                     // the exit closed the work slot
        "step3: slot1 0",                           // the shared slot stays open
        "step4: handover zeroed",                   // the short-form program passed it on zeroed
        "step4: offset15 16",
        "step4: done",
    };
    // Each line is looked for anywhere in the report, so the order is not checked and a longer
    // line with the same beginning also matches. The title line uses this and leaves out its
    // closing bracket.
    for (const char* line : expected) EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    // The two lines come from two different programs writing through the same slot, so this shows
    // that the second continued at the end of the first.
    EXPECT_EQ(readFile(home / "drive_c" / "SUITE" / "WORK001" / "REPORT.OUT"), "LINE 1\r\nLINE 2\r\n");
}

TEST_F(Chain, ProgramStartedByHandRefuses) {
    for (const char* program : {"KRCHNS", "KRCHNL"}) {
        // No role and no hand-over: both programs must end with code 2. The program name serves as
        // tag, giving each its own files.
        const Started run = start(program, {}, program, "");
        EXPECT_EQ(wait(run), 2);
        EXPECT_NE(readFile(run.errors).find("started from the K/R menu only"), std::string::npos)
            << readFile(run.errors);
    }
    EXPECT_EQ(reportText(), "") << "a refused program does nothing";
}

TEST_F(Chain, ForgedHandOverIsRefused) {
    // Bytes that are no hand-over image at all.
    const int garbage = ::memfd_create("forged", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    ASSERT_GE(garbage, 0);
    const std::string junk(200, 'x');
    // The bytes must be in before the seals are set, because a sealed file takes no more writes.
    ASSERT_EQ(::write(garbage, junk.data(), junk.size()), static_cast<ssize_t>(junk.size()));
    ::fcntl(garbage, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    // The number in the environment and the kept descriptor must be the same, as the child finds
    // the file by that number.
    Started run = start("KRCHNS", {}, "garbage", "", {"KR_CHAIN_FD=" + std::to_string(garbage)}, garbage);
    EXPECT_EQ(wait(run), 2);
    EXPECT_NE(readFile(run.errors).find("not valid"), std::string::npos) << readFile(run.errors);
    ::close(garbage);

    // A sound image whose shared block is not one.
    kr::rt::ChainImage image;
    // The real image writer is used below, so the image itself is accepted and the refusal has to
    // come from decoding the block. The hex escape ends before the L, which is not a hex digit.
    image.put("frame.block", "KRCB\x01Lnot a block");
    std::string error;
    const int forged = kr::rt::writeChainImage(image, error);
    ASSERT_GE(forged, 0) << error;
    run = start("KRCHNL", {}, "forged", "", {"KR_CHAIN_FD=" + std::to_string(forged)}, forged);
    EXPECT_EQ(wait(run), 2);
    EXPECT_NE(readFile(run.errors).find("shared block"), std::string::npos) << readFile(run.errors);
    ::close(forged);

    // An image without the shared block.
    kr::rt::ChainImage empty;
    // One unrelated entry makes a well-formed image, so that the missing block is the one thing
    // wrong with it.
    empty.put("other", "x");
    const int noBlock = kr::rt::writeChainImage(empty, error);
    ASSERT_GE(noBlock, 0) << error;
    run = start("KRCHNS", {}, "noblock", "", {"KR_CHAIN_FD=" + std::to_string(noBlock)}, noBlock);
    EXPECT_EQ(wait(run), 2);
    EXPECT_NE(readFile(run.errors).find("no shared block"), std::string::npos) << readFile(run.errors);
    ::close(noBlock);
    // Covers all three refusals at once: none of them got as far as a step.
    EXPECT_EQ(reportText(), "");
}

TEST_F(Chain, LockIsRetriedAskedAndEnterRetriesUntilTheOtherStationLetsGo) {
    // The holder signals LOCKED after its lock is taken, because signals in the script run when
    // the program next asks for a key. Its second key request comes after the unlock, so RELEASED
    // is not sent too early.
    const Started holder = start("KRCHNS", {"hold"}, "holder", "<Signal LOCKED> <WaitFor RELEASE> <Enter> "
                                                          "<Signal RELEASED> <Enter>");
    // The first Enter starts the locked read, the second answers a question while the record is
    // still held, and the third comes after the release. That makes exactly two questions, as the
    // count at the end checks.
    const Started contender = start("KRCHNL", {"contend"}, "contender",
                                "<WaitFor LOCKED> <Enter>        # the holder has the record\n"
                                "<Enter>                          # first LOCK ACTIVE: retry\n"
                                "<Signal RELEASE> <WaitFor RELEASED> <Enter>  # second: retry after release");
    EXPECT_EQ(wait(holder), 0) << readFile(holder.errors);
    EXPECT_EQ(wait(contender), 0) << readFile(contender.errors);
    const std::string report = reportText();
    EXPECT_NE(report.find("hold: lock 0"), std::string::npos) << report;
    EXPECT_NE(report.find("contend: 0 B"), std::string::npos) << report;
    const std::string log = readFile(contender.log);
    EXPECT_EQ(count(log, "LOCK ACTIVE                                 <Enter>=Retry,   <Esc>=Abort/Exit"), 2) << log;
}

TEST_F(Chain, EscAtTheLockQuestionLeavesAndRollsBackTheTransaction) {
    const Started holder = start("KRCHNS", {"hold"}, "holder", "<Signal LOCKED> <WaitFor DONE> <Enter> <Enter>");
    // The holder keeps its lock until DONE, which is sent only after the Esc, so the contender
    // cannot get the record by waiting. The last Enter answers the key request in the rollback
    // check.
    const Started contender = start("KRCHNL", {"contend-esc"}, "contender",
                                "<WaitFor LOCKED> <Enter> <Esc> <Signal DONE> <Enter>");
    EXPECT_EQ(wait(contender), 0) << readFile(contender.errors);
    EXPECT_EQ(wait(holder), 0) << readFile(holder.errors);
    const std::string report = reportText();
    EXPECT_NE(report.find("leave: begin 0"), std::string::npos) << report;
    EXPECT_NE(report.find("leave: insert 0"), std::string::npos) << report;
    EXPECT_EQ(report.find("leave: not left"), std::string::npos) << report;
    // The insert had succeeded with status 0 inside the transaction, so a 4 here can only come
    // from undoing it on the way out.
    EXPECT_NE(report.find("rollback: get 4"), std::string::npos) << "the inserted record is gone\n" << report;
}

TEST_F(Chain, RecordChangedByAnotherStationGivesTheConflictNotice) {
    // The signals force the order read, change, update: the changer waits for READ, and the reader
    // updates only after CHANGED. Without them the reader might read the new version and meet no
    // conflict.
    const Started changer = start("KRCHNS", {"change"}, "changer", "<WaitFor READ> <Enter> <Signal CHANGED> <Enter>");
    const Started reader = start("KRCHNL", {"conflict"}, "reader", "<Signal READ> <WaitFor CHANGED> <Enter> <Esc> <Enter>");
    EXPECT_EQ(wait(changer), 0) << readFile(changer.errors);
    EXPECT_EQ(wait(reader), 0) << readFile(reader.errors);
    const std::string report = reportText();
    EXPECT_NE(report.find("change: update 0"), std::string::npos) << report;
    EXPECT_NE(report.find("conflict: update 0"), std::string::npos) << "the conflict comes back as 0\n" << report;
    EXPECT_NE(report.find("conflict: record [CTHEIRS   ]"), std::string::npos) << "the other change stands\n" << report;
    // Of the reader's keys the first Enter lets it update, Esc leaves the notice standing so that
    // it appears again, and the last Enter closes it. Hence two notices in the log.
    EXPECT_EQ(count(readFile(reader.log), "UPDATE CONFLICT - Must Re-Inquire & Update                   <Enter>=Continue"), 2)
        << "Esc does not answer it";
}

TEST_F(Chain, FatalStatusShowsTheWindowAndLeavesThroughTheExit) {
    const Started run = start("KRCHNL", {"fatal"}, "fatal", "<Enter> <Esc>");
    EXPECT_EQ(wait(run), 0) << readFile(run.errors);
    const std::string report = reportText();
    EXPECT_EQ(report.find("fatal: not left"), std::string::npos) << report;
    EXPECT_NE(report.find("after fatal: chained"), std::string::npos) << report;
    const std::string log = readFile(run.log);
    // At least one is asked for, not an exact number, so a window drawn more than once does not
    // fail the test.
    EXPECT_GE(count(log, "RECORD MANAGER ERROR"), 1) << log;
    EXPECT_GE(count(log, "File: KRNONE"), 1) << log;
    // Status 3 is the record manager's answer for a file that is not open, which fits slot 9.
    EXPECT_GE(count(log, "Status: 3"), 1) << log;
}

TEST_F(Chain, RunTimeErrorOutsideAnyStepIsShownAndLeaves) {
    const Started run = start("KRCHNL", {"escape"}, "escape", "<Enter>");
    EXPECT_EQ(wait(run), 0) << readFile(run.errors);
    // The error must not just end the program: the line from the chained program shows that the
    // normal exit was taken, and the log that the operator saw the message.
    EXPECT_NE(reportText().find("after fatal: chained"), std::string::npos) << reportText();
    const std::string log = readFile(run.log);
    EXPECT_GE(count(log, "RUN-TIME ERROR"), 1) << log;
    EXPECT_GE(count(log, "Error 53: File not found"), 1) << log;
}

}  // namespace
