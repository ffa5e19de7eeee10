// The program's leave steps: every way out through the exit runs them once,
// after the transaction is rolled back and before the exit message; a lost
// server runs none; a failure inside them chains without running them again.
#include "frame/file_status.h"
#include "frame/program_test_fixture.h"

#include <algorithm>

namespace kr::frame {
namespace {

using testing::Chained;
using testing::Ended;
using testing::ProgramTest;

// Sends a program out through its exit in different ways and checks how often its leave steps run
// and what has already happened by then. The fixture starts a scripted screen and a program, and
// turns the chain exception into a program name that can be compared. The answer function picks
// the status for each record-manager operation, so a case reaches its error by calling the
// matching operation, and the scripted keys then answer the window.
constexpr int GetEqual = 5;
constexpr int GetEqualLocked = 205;

// The steps write runs, rolledBackFirst and row25AtSteps while the program is leaving, and the
// test reads them after the chain, so they keep the state as it was when the steps ran.
class LeaveSteps : public ProgramTest {
protected:
    std::unique_ptr<Program> p;
    int runs = 0;
    bool rolledBackFirst = false;
    std::string row25AtSteps;

    // A program inside a transaction on slot 4 whose leave steps send it on
    // to the shell with the transfer flag.
    void start(std::string_view keys) {
        startScreen(keys);
        p = makeProgram();
        p->block().FileDirectory[4] = "C:\\VELT\\CO1";
        std::string key;
        // The steps later look for the abort of this transaction among the operations called.
        ASSERT_EQ(p->PerformFileOperation(4, OpBeginTransaction, key, 0), 0);
        p->SetLeaveSteps([this] {
            ++runs;
            const auto ops = opsCalled();
            // The list holds the operations called so far, so an abort found here came before the
            // steps.
            rolledBackFirst = std::find(ops.begin(), ops.end(), OpAbortTransaction) != ops.end();
            row25AtSteps = rt::RowText(25);
            // Set inside the steps, so a chain to KRSHELL also shows that the exit takes its
            // target after they have run.
            p->ReturnProgram = "KRSHELL";
            p->TransferFlag = "Y";
        });
    }
    // Runs `way` to the chain; the program chained, or "" when it did not chain.
    template <class Way>
    std::string leave(Way&& way) {
        // An Ended is not caught here and fails the test; a way that simply returns gives "",
        // which matches no expected program.
        try {
            way();
        } catch (const Chained& c) {
            return c.program;
        }
        return "";
    }
};

TEST_F(LeaveSteps, EveryWayOutThroughTheExitRunsThemOnceBeforeTheMessage) {
    struct Case {
        const char* name;
        const char* keys;
        std::function<void(Program&)> way;
    };
    const Case cases[] = {
        {"the program's own exit", "", [](Program& q) { q.ExitAndChain(); }},
        {"the fatal window", "<Esc>",
         [](Program& q) {
             std::string key = "01";
             q.PerformFileOperation(3, GetEqual, key, 0);
         }},
        {"Esc in the run-time error window", "<Esc>",
         [](Program& q) { q.runStep("printing", [] { throw RuntimeError(68, "", "Device unavailable"); }); }},
        {"Esc at LOCK ACTIVE", "<Esc>",
         [](Program& q) {
             q.block().LockRetryLimit = 0;
             std::string key;
             q.PerformFileOperation(3, GetEqualLocked, key, 0);
         }},
        {"an update conflict inside the transaction", "<Enter>",
         [](Program& q) {
             std::string key;
             q.PerformFileOperation(3, 4, key, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through the whole loop: an abort left in the list by an earlier case
        // would make rolledBackFirst true for this one.
        calls.clear();
        runs = 0;
        // Begin, abort and set directory fall through to 0 and succeed, so just the operation
        // under test fails.
        answer = [](int op, int, std::string&) {
            if (op == GetEqual) return 12;
            if (op == GetEqualLocked) return 84;
            if (op == 4) return 80;
            return 0;
        };
        start(c.keys);
        EXPECT_EQ(leave([&] { c.way(*p); }), "KRSHELL");
        EXPECT_EQ(runs, 1);
        EXPECT_TRUE(rolledBackFirst) << "the transaction is rolled back before the steps";
        EXPECT_EQ(row25AtSteps.find("TRANSFERRING CONTROL"), std::string::npos);
        EXPECT_EQ(rt::RowText(25).substr(0, 20), "TRANSFERRING CONTROL") << "the message follows the steps";
        // Setting the directory is the exit's last record-manager call, so finding it at the end
        // shows that the exit ran through.
        EXPECT_EQ(opsCalled().back(), OpSetDirectory);
        rt::screen::shutdown();
    }
}

// Status 91 must end the program with Ended instead of a chain, and the count stays at 0 although
// steps are registered.
TEST_F(LeaveSteps, LostServerEndsWithoutThem) {
    startScreen("<Esc>");
    p = makeProgram();
    p->SetLeaveSteps([this] { ++runs; });
    answer = [](int, int, std::string&) { return 91; };
    std::string key;
    EXPECT_THROW(p->PerformFileOperation(1, GetEqual, key, 0), Ended);
    EXPECT_EQ(runs, 0);
}

// The steps themselves fail during ExitAndChain, so the failure arises while the exit is already
// under way. One run and one window show that it neither starts the steps again nor is reported
// twice.
TEST_F(LeaveSteps, FailureInsideThemChainsWithoutRunningThemAgain) {
    struct Case {
        const char* name;
        const char* keys;
        std::function<void(Program&)> steps;
        const char* window;
    };
    const Case cases[] = {
        {"a fatal status", "<Esc>",
         [](Program& q) {
             std::string key;
             q.PerformFileOperation(3, GetEqual, key, 0);
         },
         "RECORD MANAGER ERROR"},
        {"Esc at a failing marked step", "<Esc>",
         [](Program& q) { q.runStep("closing", [] { throw RuntimeError(57, "", "Device I/O error"); }); },
         "RUN-TIME ERROR"},
        {"a run-time error outside any step", "<Enter>", [](Program&) { throw RuntimeError(57, "", "Device I/O error"); },
         "RUN-TIME ERROR"},
        {"Esc at LOCK ACTIVE", "<Esc>",
         [](Program& q) {
             q.block().LockRetryLimit = 0;
             std::string key;
             q.PerformFileOperation(3, GetEqualLocked, key, 0);
         },
         "LOCK ACTIVE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        runs = 0;
        answer = [](int op, int, std::string&) {
            if (op == GetEqual) return 12;
            if (op == GetEqualLocked) return 84;
            return 0;
        };
        startScreen(c.keys);
        p = makeProgram();
        p->SetLeaveSteps([this, &c] {
            ++runs;
            c.steps(*p);
        });
        // These steps leave ReturnProgram alone, so the chain is expected to go to KRMENU.
        EXPECT_EQ(leave([&] { p->ExitAndChain(); }), "KRMENU");
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(count(screenLog(), c.window), 1);
        const auto ops = opsCalled();
        EXPECT_EQ(std::count(ops.begin(), ops.end(), OpSetDirectory), 0) << "the rest of the exit is skipped";
        rt::screen::shutdown();
        // Two cases look for the same window title, so one case's log must not be counted in the
        // next.
        std::filesystem::remove(logPath);
    }
}

}  // namespace
}  // namespace kr::frame
