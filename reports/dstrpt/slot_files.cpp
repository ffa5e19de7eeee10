// Opening a slot's file in a named directory, and records of plain random
// files through the run-time error trap.
#include "reports/dstrpt/slot_files.h"

#include "frame/file_status.h"
#include "frame/runtime_error.h"
#include "platform/runtime/dos/dos_layer.h"

namespace kr::reports {

// Fills the slot's entries in the common block as well as opening the file, since later reads and
// writes take name, lengths and buffer from there. `recordLength` counts only for a plain random
// file.
void OpenInDirectory(frame::Program& p, int slot, std::string_view name, int state, const std::string& directory,
                     int recordLength) {
    frame::CommonBlock& b = p.block();
    const auto f = static_cast<std::size_t>(slot);
    b.FileName[f] = std::string(name);
    b.FileDirectory[f] = directory;
    const std::string path = directory + "\\" + std::string(name);
    if (state == frame::PlainRandomFile) {
        b.FileState[f] = frame::PlainRandomFile;
        // A length below 1 falls back to 255; 75 stays 75.
        b.RecordLength[f] = recordLength >= 1 ? recordLength : 255;
        b.BufferLength[f] = b.RecordLength[f];
        p.runStep("opening " + path, [&] {
            const int error = rt::dos().files.openRandom(slot, path, b.RecordLength[f]);
            // The throw hands the error number to runStep, which deals with it.
            if (error != 0) throw frame::RuntimeError(error, "OPEN " + path);
        });
        b.RecordBuffer[f] = std::string(static_cast<std::size_t>(b.BufferLength[f]), ' ');
        return;
    }
    b.FileState[f] = frame::RecordFileOpen;
    // The open takes the path through the key argument, ended by a zero byte.
    std::string key = path + std::string(1, '\0');
    p.PerformFileOperation(slot, frame::OpOpen, key, 0);
    key = std::string(64, ' ');
    // Room for the answer of the stat call, which arrives in this buffer.
    b.RecordBuffer[f] = std::string(400, ' ');
    p.PerformFileOperation(slot, frame::OpStat, key, 0);
    const std::string& stat = b.RecordBuffer[f];
    // The record length is in the first two bytes, low byte first: 75 and 0 give 75. Without the
    // unsigned casts a byte of 200 could count as -56. `stat` refers to the slot's buffer, so the
    // length must be taken before that buffer is replaced.
    b.RecordLength[f] = static_cast<unsigned char>(stat[0]) | (static_cast<unsigned char>(stat[1]) << 8);
    b.BufferLength[f] = b.RecordLength[f];
    b.RecordBuffer[f] = std::string(static_cast<std::size_t>(b.BufferLength[f]), ' ');
}

void PutPlainRecord(frame::Program& p, int slot, long number, const std::string& record) {
    // The step can be repeated without harm, as it puts the same record at the same number.
    p.runStep("writing " + p.block().FileName[static_cast<std::size_t>(slot)], [&] {
        const int error = rt::dos().files.putRecord(slot, number, record);
        if (error != 0) {
            throw frame::RuntimeError(error, "PUT " + std::to_string(slot) + "," + std::to_string(number));
        }
    });
}

std::string GetPlainRecord(frame::Program& p, int slot, long number) {
    // Declared outside the step so that the record read there outlives it.
    std::string record;
    p.runStep("reading " + p.block().FileName[static_cast<std::size_t>(slot)], [&] {
        const int error = rt::dos().files.getRecord(slot, number, record);
        if (error != 0) {
            throw frame::RuntimeError(error, "GET " + std::to_string(slot) + "," + std::to_string(number));
        }
    });
    return record;
}

}  // namespace kr::reports
