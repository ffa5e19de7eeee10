// The record-manager wrapper: key padding, lock retries and the LOCK ACTIVE
// question, update conflicts in and out of a transaction, the lost server,
// the fatal window, the quiet flag and the guard of the exit.
#include "frame/file_status.h"
#include "frame/program_test_fixture.h"
#include "frame/runtime_error.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/io/system_writes.h"

#include <cerrno>
#include <fstream>
#include <sstream>

namespace kr::frame {
namespace {

using testing::Chained;
using testing::Ended;
using testing::ProgramTest;

// Each test gives startScreen the keys to be read, lets answer choose the status from the
// operation and the zero-based number of the call, then compares the recorded calls and the screen
// log with what the wrapper should have done. Leaving the program shows up as an exception,
// Chained from the exit and Ended from a lost server, so control comes back to the test. Where a
// test sets no answer, the calls succeed. GetEqualLocked is 205, which the wrapper's op % 100
// reduces to 5.
constexpr int GetEqualLocked = 205;

class FileOperation : public ProgramTest {};

// Binary mode keeps the CR LF pair as it is on disk, so the comparison covers line ends too. A
// file that cannot be opened reads as an empty string.
std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(FileOperation, KeyIsPaddedToThirtyBlanks) {
    startScreen("");
    auto p = makeProgram();
    // Padding only lengthens: 3 characters get 27 blanks, 30 get none, and 41 pass uncut because
    // the wrapper appends only below 30.
    struct Case { std::string key; std::string passed; } cases[] = {
        {"ABC", "ABC" + std::string(27, ' ')},
        {"123456", "123456" + std::string(24, ' ')},
        {std::string(30, 'K'), std::string(30, 'K')},
        {std::string(41, 'L'), std::string(41, 'L')},
    };
    for (const auto& c : cases) {
        // The calls pile up over the loop, so without this the count of one and calls[0] would not
        // belong to the current case.
        calls.clear();
        std::string key = c.key;
        EXPECT_EQ(p->PerformFileOperation(1, 5, key, 0), 0);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].key, c.passed);
        EXPECT_EQ(calls[0].fileNumber, 1);
    }
}

TEST_F(FileOperation, StatusesReturnedToTheCaller) {
    startScreen("");
    auto p = makeProgram();
    for (int status : {0, 4, 5, 8, 9, 10}) {
        answer = [status](int, int, std::string&) { return status; };
        std::string key;
        EXPECT_EQ(p->PerformFileOperation(1, 5, key, 0), status);
    }
    // Status 3 comes back before any classification, and only for these two operations.
    answer = [](int, int, std::string&) { return 3; };
    for (int op : {OpClose, OpUnlock}) {
        std::string key;
        EXPECT_EQ(p->PerformFileOperation(1, op, key, 0), 3) << "closing a file that is not open is no error";
    }
    EXPECT_EQ(count(screenLog(), "RECORD MANAGER ERROR"), 0);
}

TEST_F(FileOperation, LockIsRetriedThenAskedAndEnterRetriesAgain) {
    startScreen("<Enter>");
    auto p = makeProgram();
    p->block().LockRetryLimit = 2;
    // With a limit of 2, calls 0 and 1 are retried and call 2 raises the count to 3, which brings
    // the question. Enter sets the count back to 0, calls 3 and 4 are retried automatically and
    // call 5 succeeds.
    answer = [](int, int nth, std::string&) { return nth < 5 ? 84 : 0; };
    std::string key = "R1";
    EXPECT_EQ(p->PerformFileOperation(13, GetEqualLocked, key, 0), 0);
    // three tries, the question, Enter, then a new run of up to three tries
    EXPECT_EQ(calls.size(), 6u);
    const std::string log = screenLog();
    EXPECT_EQ(count(log, std::string(LockActiveText)), 1) << log;
}

TEST_F(FileOperation, NoAutomaticRetriesStillRetriesOnEnter) {
    startScreen("<Enter>");
    auto p = makeProgram();
    // The count is raised before it is compared, so the first failure makes it 1, already above 0,
    // and the question comes at once.
    p->block().LockRetryLimit = 0;
    answer = [](int, int nth, std::string&) { return nth < 1 ? 85 : 0; };
    std::string key;
    EXPECT_EQ(p->PerformFileOperation(2, 2, key, 0), 0);
    EXPECT_EQ(calls.size(), 2u) << "asked after the first try; Enter tries again";
    EXPECT_EQ(count(screenLog(), std::string(LockActiveText)), 1);
}

TEST_F(FileOperation, OtherKeysAtTheLockQuestionAreIgnored) {
    // F1 and x match neither KeyEscape nor KeyEnter, so the question reads on without calling the
    // record manager.
    startScreen("<F1> \"x\" <Enter>");
    auto p = makeProgram();
    p->block().LockRetryLimit = 0;
    answer = [](int, int nth, std::string&) { return nth < 1 ? 84 : 0; };
    std::string key;
    EXPECT_EQ(p->PerformFileOperation(2, GetEqualLocked, key, 0), 0);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(FileOperation, EscAtTheLockQuestionRollsBackAndLeaves) {
    startScreen("<Esc>");
    auto p = makeProgram();
    p->block().LockRetryLimit = 1;
    p->block().FileDirectory[1] = "D:\\VELT\\CO1";
    // Only the locked read fails. The abort and Set Directory made on the way out must succeed, or
    // the exit would take another path.
    answer = [](int op, int, std::string&) { return op == GetEqualLocked ? 84 : 0; };
    std::string key;
    ASSERT_EQ(p->PerformFileOperation(1, OpBeginTransaction, key, 0), 0);
    try {
        p->PerformFileOperation(1, GetEqualLocked, key, 0);
        FAIL() << "the program should have left";
    } catch (const Chained& c) {
        EXPECT_EQ(c.program, "KRMENU");
    }
    EXPECT_EQ(opsCalled(), (std::vector<int>{OpBeginTransaction, GetEqualLocked, GetEqualLocked,
                                             OpAbortTransaction, OpSetDirectory}));
    // The exit's key is directory, data directory and a NUL, 8 characters here, padded with 22
    // blanks. The explicit length is needed because a plain literal would end at the NUL.
    EXPECT_EQ(calls.back().key, std::string("C:\\VELT\0", 8) + std::string(22, ' '));
    EXPECT_EQ(calls[3].fileNumber, 1) << "the abort goes to the slot the transaction was begun on";
}

TEST_F(FileOperation, UpdateConflictIsReportedAndComesBackAsSuccess) {
    // Esc and F1 do not dismiss the notice. It is put up once, and the count of 3 below matches
    // the three keys read while it stands.
    startScreen("<Esc> <F1> <Enter>");
    auto p = makeProgram();
    answer = [](int op, int, std::string&) { return op == 3 ? 80 : 0; };
    std::string key;
    EXPECT_EQ(p->PerformFileOperation(1, 3, key, 0), 0);
    EXPECT_EQ(calls.size(), 1u) << "the change is not repeated";
    const std::string log = screenLog();
    EXPECT_EQ(count(log, std::string(UpdateConflictText)), 3) << "shown until Enter: " << log;
}

TEST_F(FileOperation, UpdateConflictInsideATransactionAbortsThePass) {
    startScreen("<Enter>");
    auto p = makeProgram();
    p->block().FileDirectory[4] = "D:\\VELT\\CO1";
    answer = [](int op, int, std::string&) { return op == 4 ? 80 : 0; };
    std::string key;
    ASSERT_EQ(p->PerformFileOperation(4, OpBeginTransaction, key, 0), 0);
    EXPECT_THROW(p->PerformFileOperation(4, 4, key, 0), Chained);
    // A single abort is expected: the conflict notice empties the list of open transactions before
    // it leaves, so the exit finds nothing more to roll back.
    EXPECT_EQ(opsCalled(), (std::vector<int>{OpBeginTransaction, 4, OpAbortTransaction, OpSetDirectory}));
    EXPECT_EQ(count(screenLog(), std::string(ConflictPassAbortedText)), 1);
}

TEST_F(FileOperation, EndedTransactionIsNotRolledBackAtTheExit) {
    startScreen("");
    auto p = makeProgram();
    std::string key;
    ASSERT_EQ(p->PerformFileOperation(4, OpBeginTransaction, key, 0), 0);
    // A successful end removes the directory's entry from the open transactions, which is why the
    // exit below sends no abort.
    ASSERT_EQ(p->PerformFileOperation(4, OpEndTransaction, key, 0), 0);
    EXPECT_THROW(p->ExitAndChain(), Chained);
    EXPECT_EQ(opsCalled(), (std::vector<int>{OpBeginTransaction, OpEndTransaction, OpSetDirectory}));
}

// A pass's log is in its file before the pass's changes are: End Transaction
// first writes the plain files' buffers, and a disk that cannot take them
// stops the pass before its changes are kept.
TEST_F(FileOperation, EndTransactionFirstWritesThePlainFiles) {
    startScreen("");
    auto p = makeProgram();
    rt::dos().files.closeAll();
    // Drive C is mapped to the test's directory, so C:\POST.LOG can be read back as dir /
    // "POST.LOG".
    rt::dos().fs.setDrive('C', dir.string());
    ASSERT_EQ(rt::dos().fs.setCurrentDrive('C'), 0);
    ASSERT_EQ(rt::dos().files.openSequential(15, "C:\\POST.LOG", rt::PlainFileMode::Output), 0);
    std::string key;
    ASSERT_EQ(p->PerformFileOperation(4, OpBeginTransaction, key, 0), 0);
    ASSERT_EQ(rt::dos().files.writeLine(15, "POSTED 000101"), 0);
    ASSERT_EQ(p->PerformFileOperation(4, OpEndTransaction, key, 0), 0);
    // File 15 is still open here, so the bytes on disk come from the flush at End Transaction and
    // not from closing the file.
    EXPECT_EQ(ReadWholeFile(dir / "POST.LOG"), "POSTED 000101\r\n");

    ASSERT_EQ(p->PerformFileOperation(4, OpBeginTransaction, key, 0), 0);
    ASSERT_EQ(rt::dos().files.writeLine(15, "POSTED 000102"), 0);
    rt::io::setWriteFault({1, ENOSPC});
    EXPECT_THROW(p->PerformFileOperation(4, OpEndTransaction, key, 0), RuntimeError);
    rt::io::setWriteFault({});
    // The second End Transaction is absent because the flush threw before the record manager was
    // called.
    EXPECT_EQ(opsCalled(), (std::vector<int>{OpBeginTransaction, OpEndTransaction, OpBeginTransaction}));
    rt::dos().files.closeAll();
}

TEST_F(FileOperation, LostServerWaitsForEscAndEndsWithoutTheExit) {
    startScreen("<Enter> <Esc>");
    auto p = makeProgram();
    // Enter is passed over and Esc ends the wait. The process is then ended directly, and with no
    // transaction open there is no abort call either.
    answer = [](int, int, std::string&) { return 91; };
    std::string key;
    try {
        p->PerformFileOperation(1, 5, key, 0);
        FAIL();
    } catch (const Ended& e) {
        EXPECT_EQ(e.exitCode, 1);
    }
    EXPECT_EQ(opsCalled(), (std::vector<int>{5})) << "no Set Directory: the exit does not run";
    const std::string log = screenLog();
    EXPECT_GE(count(log, std::string(ServerLostText)), 1);
    EXPECT_GE(count(log, std::string(ReturnToDosText)), 1);
}

TEST_F(FileOperation, FatalStatusesShowTheWindowAndLeave) {
    // 81, 86 and 90 lie right beside statuses with handling of their own, and 113 is above 100, so
    // its window gets no text from StatusText.
    for (int status : {12, 2, 81, 86, 90, 113}) {
        calls.clear();
        startScreen("<Enter> <Esc>");
        auto p = makeProgram();
        p->block().FileName[3] = "KRTYPE";
        // Failing operation 5 alone lets the exit's Set Directory succeed, so the window comes
        // from the call under test.
        answer = [status](int op, int, std::string&) { return op == 5 ? status : 0; };
        std::string key = "01";
        EXPECT_THROW(p->PerformFileOperation(3, 5, key, 0), Chained) << status;
        const std::string log = screenLog();
        EXPECT_GE(count(log, "RECORD MANAGER ERROR"), 1) << status;
        EXPECT_GE(count(log, "Status: " + std::to_string(status)), 1) << log;
        EXPECT_GE(count(log, "File: KRTYPE"), 1);
        // The log is removed each time round so that a window from an earlier status cannot
        // satisfy the counts of the next.
        std::filesystem::remove(logPath);
    }
}

TEST_F(FileOperation, QuietFlagReturnsOneCallsStatus) {
    startScreen("<Esc>");
    auto p = makeProgram();
    answer = [](int op, int, std::string&) { return op == OpStat ? 12 : 0; };
    std::string key;
    p->SetQuietFlag();
    EXPECT_EQ(p->PerformFileOperation(5, OpStat, key, 0), 12);
    // The first call took the flag and cleared it, so the same status 12 is now fatal.
    EXPECT_THROW(p->PerformFileOperation(5, OpStat, key, 0), Chained) << "the flag is one-shot";
}

TEST_F(FileOperation, QuietFlagStillWaitsOutLocksAndCoversTheRetries) {
    startScreen("");
    auto p = makeProgram();
    // Status 84 is waited out even when quiet. The flag was copied before the retry loop, so the
    // 12 of the second call still returns. No key is scripted, so the default retry limit must
    // allow one retry.
    answer = [](int, int nth, std::string&) { return nth == 0 ? 84 : 12; };
    std::string key;
    p->SetQuietFlag();
    EXPECT_EQ(p->PerformFileOperation(5, 14, key, 0), 12);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(FileOperation, ExitThatFailsInsideItselfChainsOnce) {
    startScreen("<Esc>");
    auto p = makeProgram();
    // The failing Set Directory opens the fatal window, which calls ExitAndChain again. exiting_
    // is already set, so that second entry chains at once instead of repeating the failing call.
    answer = [](int op, int, std::string&) { return op == OpSetDirectory ? 108 : 0; };
    EXPECT_THROW(p->ExitAndChain(), Chained);
    EXPECT_EQ(opsCalled(), (std::vector<int>{OpSetDirectory}));
    EXPECT_EQ(count(screenLog(), "RECORD MANAGER ERROR"), 1);
}

}  // namespace
}  // namespace kr::frame
