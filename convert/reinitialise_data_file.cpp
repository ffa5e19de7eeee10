// The re-initialisation of a data file from its template: check name,
// rename, copy, and the way back when the copy fails. Record-manager files
// live in their directory's database, so the rename, copy and delete go
// through the record manager's file services.
#include "convert/reinitialise_data_file.h"

#include "convert/conversion_screen.h"

#include "frame/file_status.h"
#include "frame/runtime_error.h"
#include "platform/recman/record_manager.h"
#include "platform/recman/status_codes.h"
#include "platform/runtime/dos/dos_errors.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/screen/screen.h"

namespace kr::convert {
namespace {

// Swaps a slot's data file for a copy of its template, keeping the old contents until the copy is
// there: the slot is closed, the old file renamed to the check name, the template copied to the
// freed name, then the check file deleted, or renamed back if the copy failed. ReinitialiseNamesOf
// builds the DOS paths, and hostOf turns each into the host path passed to the record manager's
// file calls.
std::string hostOf(const std::string& dosPath) { return rt::dos().fs.resolve(dosPath).host; }

// The run-time error number a failed name change is told by.
int renameError(int status) {
    // Not found must keep its own number, because ReinitialiseDataFile goes on to the copy on that
    // one alone.
    if (status == recman::kStatusFileNotFound) return rt::dos_error::kFileNotFound;
    if (status == recman::kStatusFileInUse) return rt::dos_error::kFileAlreadyOpen;
    if (status == recman::kStatusFileExists) return rt::dos_error::kFileAlreadyExists;
    return rt::dos_error::kPathFileAccess;
}

}  // namespace

// FileDirectory of the slot must be resolved before the call, since the destination and the check
// name both start with it.
ReinitialiseNames ReinitialiseNamesOf(const frame::CommonBlock& b, int slot) {
    const auto f = static_cast<std::size_t>(slot);
    ReinitialiseNames n;
    n.source = b.FileDirectory[0] + b.DataDirectory + b.DataRootSuffix + "\\" + b.FileName[f];
    n.destination = b.FileDirectory[f] + "\\" + b.FileName[f];
    n.checkName = b.FileDirectory[f] + b.SubDirectory[1];
    if (b.SubDirectory[2] == b.SubDirectory[1]) n.checkName += ".CHK";
    return n;
}

void ReinitialiseDataFile(frame::Program& program, int slot, bool reopen, int state) {
    frame::CommonBlock& b = program.block();
    const auto f = static_cast<std::size_t>(slot);
    const std::string name = b.FileName[f];

    program.ShowStatusLine(1, "");
    program.PositionCursor(25, 1);
    program.UseReverseColours();
    program.ShowMessageText("INITIALIZING FILE:");
    program.UseNormalColours();
    program.ShowMessageText(" " + name);

    // The file is closed before the rename, which would otherwise meet a file in use.
    if (b.FileState[f] > 0) {
        std::string key(30, ' ');
        program.PerformFileOperation(slot, frame::OpClose, key, 0);
    }
    if (b.FileState[f] == frame::PlainRandomFile) rt::dos().files.close(slot);

    b.FileDirectory[f] = program.ResolveDataFilePath(name);
    const ReinitialiseNames n = ReinitialiseNamesOf(b, slot);

    int failure = 0;
    std::string message;
    recman::deleteFile(hostOf(n.checkName));  // a leftover of an earlier run; no such file is no error
    const int renamed = recman::renameFile(hostOf(n.destination), hostOf(n.checkName));
    const bool nameChanged = renamed == recman::kStatusOk;
    // A missing old file is no failure: there is nothing to keep, and the copy simply creates the
    // file. After another refusal the copy is skipped, so the old file is not overwritten.
    if (!nameChanged && renameError(renamed) != rt::dos_error::kFileNotFound) {
        failure = renameError(renamed);
        message = "Can't Init: " + n.destination + " currently in use (Error= " + std::to_string(failure) + ")";
    } else {
        const int status = recman::copyFile(hostOf(n.source), hostOf(n.destination));
        if (status != 0) {
            // 99 only marks the failure for the steps below; the message shows the status of the
            // copy instead.
            failure = 99;
            if (nameChanged) recman::renameFile(hostOf(n.checkName), hostOf(n.destination));
            message = "Init Failed: Source=" + n.source + ", Dest=" + n.destination + ", Status= " +
                      std::to_string(status);
        } else if (nameChanged) {
            recman::deleteFile(hostOf(n.checkName));
        }
    }

    if (failure != 0) {
        ShowConversionFailure(program, message);
        program.ShowStatusLine(3, "<Esc>=Return to Menu");
        program.PositionCursor(1, 1);
        rt::HideCursor();
        program.AlertUser();
        program.ClearTypeAheadOnly();
        while (program.GetKey() != b.KeyEscape) {
        }
    }

    b.FileDirectory[f].clear();
    if (reopen) {
        program.ShowStatusLine(1, "");
        program.OpenDataFile(slot, name, state);
    }
    // The caller gets control back only on success. The conversion relies on this, as it goes on
    // to insert its records into the empty file.
    if (failure != 0) {
        frame::ExitSteps steps;
        steps.closeAllSlots = true;
        program.ExitAndChain(steps);
    }
}

}  // namespace kr::convert
