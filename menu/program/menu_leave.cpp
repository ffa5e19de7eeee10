// Starting a chosen item (chaining a program of the module or a run request
// for anything else) and the ways the menu leaves the module.
#include "frame/data_file_path.h"
#include "frame/file_status.h"
#include "menu/program/menu_program.h"
#include "platform/runtime/dos/comm_area_map.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/screen/screen.h"

#include <cstdlib>

namespace kr::menu {

// Takes a chosen item through its checks and then hands control on. runSelection tests security
// first, then a disabled mark, then locks; options above 299 become a run request and the rest
// chain a program of the module. The leaving paths call leaveMenuCleanup, which closes files and
// stores the menu position, then place an exec or exit request and finish in endRun, which does
// not return. When a program file is missing, the user is told, the lock token is given back and
// the menu goes on.
void MenuProgram::runSelection(const DefinitionItem& item) {
    if (!itemSecurityAllows(item)) return;
    if (!item.program.empty() && item.program[0] == '^') {
        showOptionDisabled(item);
        return;
    }
    // Last of the checks because it takes lock tokens: an item denied or disabled above never gets
    // that far.
    if (item.lockGroup != -1 && !checkProgramLocks(item)) return;
    b_.HelpContext = item.helpContext;
    if (item.optionNumber > 299) launchExternalProgram(item);
    else chainModuleProgram(&item);
}

// The program started is the one in ReturnProgram; item only fills the notice, and null stands for
// the shell.
void MenuProgram::chainModuleProgram(const DefinitionItem* item) {
    std::string key = b_.FileDirectory[0] + b_.DataDirectory + std::string(1, '\0');
    prog_.PerformFileOperation(0, frame::OpSetDirectory, key, 0);
    if (!rt::dos().fs.fileExists(prog_.ReturnProgram + ".EXE")) {
        DefinitionItem shell;
        shell.text = "Shell";
        programMissingNotice(item != nullptr ? *item : shell, prog_.ReturnProgram);
        prog_.ReturnProgram = "SXMENU";
        // A token taken for the item is not kept for a program that does not run.
        std::string unlock(30, ' ');
        prog_.PerformFileOperation(LockSlot, frame::OpUnlock, unlock, 0);
        return;
    }
    prog_.PrepareForChain();
    prog_.hooks().chain(prog_.ReturnProgram);
    std::abort();
}

void MenuProgram::launchExternalProgram(const DefinitionItem& item) {
    std::string request = item.program;
    // Options 300 to 599 need an .EXE of that name and pass on their number less 300, so 305 is
    // sent as 5. From 600 the text is a free command line, such as backup /all, and no file is
    // looked for.
    if (item.optionNumber <= 599) {
        if (!rt::dos().fs.fileExists(request + ".EXE")) {
            applicationMissingNotice(item);
            std::string unlock(30, ' ');
            prog_.PerformFileOperation(LockSlot, frame::OpUnlock, unlock, 0);
            return;
        }
        prog_.area().writeByte(rt::area::kApplicationNumber, (item.optionNumber - 300) & 0xFF);
    }
    // The name is resolved only to learn its drive, the first two characters of the path.
    const std::string dummy = frame::ResolveDataFilePath(b_, b_.SystemCode + "DUMMY", [this](int n) {
        return static_cast<unsigned char>(prog_.area().readByte(n));
    });
    const std::string companyDrive = dummy.substr(0, 2);
    if (!request.empty()) {
        request += " " + b_.FileDirectory[0] + b_.DataDirectory;
        request += " " + b_.FileDirectory[0] + b_.DataDirectory + b_.SubDirectory[2];
        request += " " + companyDrive + b_.DataDirectory + b_.SubDirectory[0];
        request += " " + b_.FileDirectory[0];
        request += " " + companyDrive;
        request += " " + b_.DataDirectory + b_.SubDirectory[0];
    }
    prog_.SetProgramTitle(item.text);
    prog_.area().SetScreenTitle(item.text);
    leaveMenuCleanup("TRANSFERRING CONTROL");
    prog_.area().ExecRequest(request, b_.SystemCode + "MENU", 100);
    endRun();
}

void MenuProgram::launchUtility(std::string_view command) {
    prog_.ShowStatusLine(1, "");
    leaveMenuCleanup("");
    prog_.area().ExecRequest(command, b_.SystemCode + "MENU", 100);
    endRun();
}

void MenuProgram::leaveMenuCleanup(std::string_view message) {
    if (!message.empty()) {
        prog_.PromptInput(25, 1, "", 0, {0, 1, 0, 0}, "");
        prog_.ShowStatusLine(1, "");
        prog_.PromptInput(25, 1, message, 0, {0, 1, 0, 0}, "");
    }
    rt::HideCursor();
    rt::MoveCursor(5, 1);
    prog_.UseNormalColours();
    // The flag is set before closing, so a second cleanup, even one begun during the closing, does
    // not close the slots again.
    if (!leaving_) {
        leaving_ = true;
        prog_.CloseAllFileSlots();
    }
    rt::dos().files.closeAll();
    prog_.area().writeByte(rt::area::kMenuGroup, group_);
    prog_.area().writeByte(rt::area::kMenuItem, item_);
    // Mode 0 is a value that RefreshForEntryMode answers with a full start.
    prog_.area().writeByte(rt::area::kMenuEntryMode, 0);
}

void MenuProgram::removeWorkDirectories() {
    auto removeOn = [this](char drive) {
        const std::string dir = std::string(1, drive) + ":" + b_.DataDirectory + b_.SubDirectory[1];
        // Order matters: DOS removes only an empty directory that is not the current one, so the
        // files go first and the current directory moves to the data directory.
        rt::dos().files.deleteFiles(dir + "\\*.TMP");
        rt::dos().fs.changeDirectory(std::string(1, drive) + ":" + b_.DataDirectory);
        rt::dos().fs.removeDirectory(dir);
    };
    const char drive = workDrive();
    removeOn(drive);
    if (drive != b_.FileDirectory[0][0]) removeOn(b_.FileDirectory[0][0]);
}

void MenuProgram::returnToMasterMenu(bool normal) {
    leaveMenuCleanup("RETURNING TO MASTER MENU");
    if (normal) removeWorkDirectories();
    prog_.area().ExecRequest("SXMENU", "", 100);
    endRun();
}

void MenuProgram::returnToOperatingSystem() {
    leaveMenuCleanup("RETURNING TO OPERATING SYSTEM");
    // Runs after the cleanup, so the work files are closed before they are deleted.
    removeWorkDirectories();
    prog_.UseNormalColours();
    rt::ClearScreen();
    rt::MoveCursor(1, 1);
    rt::HideCursor();
    prog_.area().ExitRequest(b_.SystemCode + "MENU");
    endRun();
}

void MenuProgram::endRun() {
    prog_.hooks().endProcess(0);
    // Keeps the [[noreturn]] promise should endProcess come back.
    std::abort();
}

void MenuProgram::definitionError(const std::string& message) {
    prog_.PromptInput(12, 0, message, 0, {0, 1, 0, 1}, "");
    waitForEscape();
    leaveMenuCleanup("RETURNING TO MASTER MENU");
    prog_.area().ExecRequest("SXMENU", "", 100);
    endRun();
}

}  // namespace kr::menu
