// Files opened and closed by slot, and the file-exists test.
#include "frame/data_file_path.h"
#include "frame/file_status.h"
#include "frame/program.h"

#include <string>

namespace kr::frame {
namespace {

// Opens and closes files by slot and keeps the slot's entries in block_ in step with them. A
// non-empty FileDirectory marks a slot as taken, and FileState decides how it is closed.
// OpenDataFile fills the entries before it calls the record manager, because the buffer and the
// error window are found through them; CloseDataFile empties them again. CheckDataFileExists
// borrows a slot's name and directory just for the search.
std::string slotNumberText(int slot) {
    // The run time writes a positive number with a leading blank.
    return " " + std::to_string(slot);
}

}  // namespace

std::string Program::ResolveDataFilePath(std::string_view name) const {
    // The qualifier picks the free function; the bare name would find this member and not the
    // three-argument version.
    return frame::ResolveDataFilePath(block_, name, [this](int n) { return AreaByte(n); });
}

void Program::OpenDataFile(int slot, std::string_view name, int state, int openMode, int recordLength) {
    const auto f = static_cast<std::size_t>(slot);
    if (!firstOpenDone_) {
        firstOpenDone_ = true;
        PromptInput(0, 0, "", 0, {0, 1, 0, 1}, "");
        ShowStatusLine(1, "");
    }
    PositionCursor(25, 1);
    UseReverseColours();
    ShowMessageText("OPENING FILE:");
    UseNormalColours();
    ShowMessageText(" " + std::string(name) + std::string(8, ' '));

    if (!block_.FileDirectory[f].empty()) {
        // The call below passes status 0, and its detail line is read from StatusText[0], so the
        // text must be put there first. That call does not return.
        block_.StatusText[0] = "File No." + slotNumberText(slot) + " in use prior to open";
        AbortOnRecordManagerError(slot, OpOpen, openMode, block_.FileDirectory[f], StatusOk);
    }
    block_.FileName[f] = std::string(name);
    block_.FileState[f] = state;
    block_.FileDirectory[f] = ResolveDataFilePath(name);

    if (state == PlainRandomFile) {
        // A length below 1, such as 0, becomes 255.
        block_.RecordLength[f] = recordLength >= 1 ? recordLength : 255;
        block_.BufferLength[f] = block_.RecordLength[f];
        const std::string path = block_.FileDirectory[f] + "\\" + block_.FileName[f];
        runStep("opening " + path, [&] { OpenPlainRandomFile(slot, path, block_.RecordLength[f]); });
        block_.RecordBuffer[f] = std::string(static_cast<std::size_t>(block_.BufferLength[f]), ' ');
        return;
    }

    // A record-manager file; its buffer is a text buffer of the record length.
    block_.FileState[f] = RecordFileOpen;
    std::string key = block_.FileDirectory[f] + "\\" + block_.FileName[f] + std::string(1, '\0');
    PerformFileOperation(slot, OpOpen, key, openMode);
    key = std::string(64, ' ');
    // Stat writes its answer into this buffer, so it must have its size before the call.
    block_.RecordBuffer[f] = std::string(400, ' ');
    PerformFileOperation(slot, OpStat, key, 0);
    const std::string& stat = block_.RecordBuffer[f];
    // Low byte first: 44 and 1 give 44 + 256 = 300. The casts keep bytes above 127 from turning
    // negative. `stat` refers to the buffer itself, so the length must be taken before the buffer
    // is replaced below.
    block_.RecordLength[f] = static_cast<unsigned char>(stat[0]) | (static_cast<unsigned char>(stat[1]) << 8);
    block_.BufferLength[f] = block_.RecordLength[f];
    block_.RecordBuffer[f] = std::string(static_cast<std::size_t>(block_.BufferLength[f]), ' ');
}

void Program::CloseDataFile(int slot) {
    const auto f = static_cast<std::size_t>(slot);
    if (block_.FileState[f] > 0) {
        std::string key(30, ' ');
        PerformFileOperation(slot, OpClose, key, 0);
    }
    if (block_.FileState[f] == PlainRandomFile)
        runStep("closing " + block_.FileName[f], [&] { ClosePlainFile(slot); });
    // Cleared only after the close, since the error window and the step's text still need the
    // name.
    block_.FileDirectory[f].clear();
    block_.FileName[f].clear();
    block_.RecordLength[f] = 0;
    block_.BufferLength[f] = 0;
    block_.FileState[f] = SlotFree;
}

void Program::CloseAllFileSlots() {
    // Slot 0 is left out: ExitAndChain reads FileDirectory[0] after this to build the path for the
    // directory reset.
    for (int slot = 1; slot <= SlotCount; ++slot) CloseDataFile(slot);
}

int Program::CheckDataFileExists(int slot, std::string_view name) {
    const auto f = static_cast<std::size_t>(slot);
    block_.FileName[f] = std::string(name);
    block_.FileDirectory[f] = ResolveDataFilePath(name);
    const int result = FindFirstFile(block_.FileDirectory[f] + "\\" + block_.FileName[f]);
    // Left filled, the directory would make a later OpenDataFile report the slot as in use.
    block_.FileDirectory[f].clear();
    return result;
}

}  // namespace kr::frame
