// The common exit: exit message, closing the program's own files, resetting
// the record manager's directory, and chaining ReturnProgram.
#include "frame/file_status.h"
#include "frame/program.h"

#include <cstdlib>

namespace kr::frame {

void Program::ExitAndChain(const ExitSteps& steps) {
    // A failure inside these steps comes back here through the fatal window
    // or the trap; the second time round the program chains at once.
    if (exiting_) FinishChain();
    exiting_ = true;

    AbortOpenTransaction();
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

void Program::FinishChain() {
    exiting_ = true;
    PositionCursor(23, 1);
    HideCursorForExit();
    PrepareForChain();
    hooks_.chain(ReturnProgram);
    std::abort();  // a chain hook that returns is a programming error
}

}  // namespace kr::frame
