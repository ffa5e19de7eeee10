// The common exit: the program's leave steps, exit message, closing the
// program's own files, resetting the record manager's directory, and chaining
// ReturnProgram.
#include "frame/file_status.h"
#include "frame/program.h"

#include <cstdlib>
#include <utility>

namespace kr::frame {

void Program::ExitAndChain(const ExitSteps& steps) {
    // A failure inside these steps comes back here through the fatal window
    // or the trap; the second time round the program chains at once.
    if (exiting_) FinishChain();
    exiting_ = true;

    AbortOpenTransaction();
    RunLeaveSteps();
    ShowStatusLine(1, "");
    if (steps.message == ExitSteps::Message::ByTransferFlag) {
        const std::string_view text = TransferFlag == "Y" ? "TRANSFERRING CONTROL" : "RETURNING TO MENU";
        PromptInput(25, 1, text, 0, {0, 0, 1, 0}, "");
    }
    if (steps.closeAllSlots) {
        CloseAllFileSlots();
    } else if (steps.closeWorkSlot && WorkSlot >= 1 && WorkSlot <= SlotCount) {
        runStep("closing the work file", [&] { CloseDataFile(WorkSlot); });
    }
    std::string key = block_.FileDirectory[0] + block_.DataDirectory + std::string(1, '\0');
    PerformFileOperation(0, OpSetDirectory, key, 0);
    FinishChain();
}

// The program's own closing steps, taken out of the program before they run:
// whatever way they fail, they cannot run a second time.
void Program::RunLeaveSteps() {
    const std::function<void()> steps = std::exchange(leaveSteps_, nullptr);
    if (!steps) return;
    try {
        steps();
    } catch (const RuntimeError& error) {
        // Not inside a marked step of their own, so there is nothing to
        // repeat: the error is shown and the program chains.
        ShowRuntimeErrorWindow(error.number(), error.place(), error.what());
        FinishChain();
    }
}

void Program::FinishChain() {
    exiting_ = true;
    PositionCursor(23, 1);
    HideCursorForExit();
    PrepareForChain();
    hooks_.chain(ReturnProgram);
    std::abort();  // a chain hook that returns is a programming error
}

}  // namespace kr::frame
