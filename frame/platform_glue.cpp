// The run time's services the frame stands on: chaining, ending the process,
// plain files of the slots, the file-exists test, pauses, the screen title.
#include "frame/program.h"
#include "platform/recman/record_manager.h"
#include "platform/runtime/dos/chain_exec.h"
#include "platform/runtime/dos/dos_layer.h"
#include "platform/runtime/screen/screen.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace kr::frame {

// The lambdas keep a bare `this`, which holds because a Program can be neither copied nor moved.
void Program::InstallDefaultHooks() {
    hooks_.chain = [this](const std::string& program) {
        // Comes back only when the next program could not be started; the image has been moved out
        // by then, so the process ends here with code 2.
        const std::string error = rt::chainTo(std::move(pendingImage_), program);
        std::fprintf(stderr, "%s: cannot start %s: %s\n", name_.c_str(), program.c_str(), error.c_str());
        std::_Exit(2);
    };
    hooks_.endProcess = [](int exitCode) {
        // std::exit does not unwind the stack, so files and screen are closed by hand first.
        recman::closeAll();
        rt::screen::shutdown();
        std::exit(exitCode);
    };
    hooks_.recordManager = [this](int op, std::string& key, int keyNumber, std::string& data, int fileNumber) {
        return CallRecordManager(op, key, keyNumber, data, fileNumber);
    };
}

// The cast keeps high bytes positive: 0xFF comes back as 255, not -1. An unattached area reads as
// 0.
unsigned char Program::AreaByte(int offset) const {
    return area_.attached() ? static_cast<unsigned char>(area_.readByte(offset)) : 0;
}

void Program::OpenPlainRandomFile(int slot, const std::string& dosPath, int recordLength) {
    const int error = rt::dos().files.openRandom(slot, dosPath, recordLength);
    // Thrown as RuntimeError so that runStep can show the window and, on Enter, repeat the whole
    // step.
    if (error != 0) throw RuntimeError(error, "OPEN " + dosPath);
}

void Program::ClosePlainFile(int slot) {
    const int error = rt::dos().files.close(slot);
    if (error != 0) throw RuntimeError(error, "CLOSE " + std::to_string(slot));
}

void Program::FlushPlainFiles() {
    int number = 0;
    // On failure `number` names the file for the error text.
    const int error = rt::dos().files.flushAll(&number);
    if (error != 0) throw RuntimeError(error, "PRINT #" + std::to_string(number));
}

int Program::FindFirstFile(const std::string& dosPath) {
    // A record-manager file lies inside its directory's database, so both
    // kinds are looked for.
    if (rt::dos().fs.fileExists(dosPath)) return 0;
    const rt::HostPath where = rt::dos().fs.resolve(dosPath);
    // A path that cannot be resolved gives its own error number; any non-zero status from the
    // check below becomes 53.
    if (where.error != 0) return where.error;
    return recman::checkFileExists(where.host) == 0 ? 0 : 53;
}

void Program::runtimePause(int passes) { rt::Pause(passes); }

void Program::RedrawScreenTitle() { rt::DrawScreenTitle(ProgramTitle()); }

void Program::HideCursorForExit() { rt::HideCursor(); }

}  // namespace kr::frame
