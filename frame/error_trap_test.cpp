// The run-time error trap: Enter repeats the failing step, Esc leaves through
// the exit; the output-selection region starts again with its kept code.
#include "frame/file_status.h"
#include "frame/program_test_fixture.h"

namespace kr::frame {
namespace {

using testing::Chained;
using testing::ProgramTest;

class ErrorTrap : public ProgramTest {};

TEST_F(ErrorTrap, EnterRepeatsTheFailingStep) {
    startScreen("<Enter> <Enter>");
    auto p = makeProgram();
    p->SetProgramTitle("TEST PROGRAM");
    p->Message = "WORKING";
    int runs = 0;
    p->runStep("printing", [&] {
        if (++runs < 3) throw RuntimeError(68, "", "Device unavailable");
    });
    EXPECT_EQ(runs, 3);
    const std::string log = screenLog();
    EXPECT_EQ(count(log, "RUN-TIME ERROR"), 2);
    EXPECT_GE(count(log, "Error 68: Device unavailable"), 1);
    EXPECT_GE(count(log, "At: printing"), 1);
    EXPECT_EQ(rt::RowText(1).find("TEST PROGRAM") != std::string::npos, true) << "title redrawn";
    EXPECT_NE(rt::RowText(25).find("WORKING"), std::string::npos) << "status line written again";
}

TEST_F(ErrorTrap, EscLeavesThroughTheExit) {
    startScreen("<Esc>");
    auto p = makeProgram();
    int runs = 0;
    EXPECT_THROW(p->runStep("opening", [&] {
        ++runs;
        throw RuntimeError(53, "OPEN C:\\X.DAT", "File not found");
    }),
                 Chained);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(opsCalled(), (std::vector<int>{OpSetDirectory}));
    EXPECT_GE(count(screenLog(), "At: OPEN C:\\X.DAT"), 1) << "the error's own place wins";
}

TEST_F(ErrorTrap, OutputSelectionStartsAgainWithItsKeptCode) {
    startScreen("<Enter>");
    auto p = makeProgram();
    std::string message = "W";
    std::string keptCode;
    int runs = 0;
    p->runOutputSelection("output selection", message, keptCode, [&] {
        ++runs;
        keptCode = message;            // the selection keeps the width code
        message = "<Home> <End> ...";  // and leaves its legend in the message
        if (runs == 1) throw RuntimeError(68, "", "Device unavailable");
    });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(keptCode, "W") << "the second run started from the width code again";
}

TEST_F(ErrorTrap, ErrorOutsideAnyStepIsShownAndLeaves) {
    startScreen("<Enter>");
    auto p = makeProgram();
    // Not inside a marked step: Enter cannot repeat it, the program leaves.
    try {
        p->runStep("outer", [&] { throw std::runtime_error("not a run-time error"); });
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "not a run-time error") << "other exceptions are not the trap's";
    }
}

}  // namespace
}  // namespace kr::frame
