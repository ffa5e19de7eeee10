// The run time's record-manager service: DOS paths in the key become host
// paths, Set and Get Directory act on the emulated current directory, every
// other operation goes to the record manager as it is.
#include "frame/file_status.h"
#include "frame/program.h"
#include "platform/recman/record_manager.h"
#include "platform/runtime/dos/dos_layer.h"

namespace kr::frame {
namespace {

// The path a key carries: its text up to the zero byte, without blanks around.
std::string pathInKey(const std::string& key) {
    std::string path = key.substr(0, key.find('\0'));
    const auto first = path.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return path.substr(first, path.find_last_not_of(' ') - first + 1);
}

int setDirectory(const std::string& path) {
    rt::DosFileSystem& fs = rt::dos().fs;
    if (path.empty()) return recman::kStatusBadPath;
    if (path.size() >= 2 && path[1] == ':') {
        if (fs.setCurrentDrive(path[0]) != 0) return recman::kStatusBadPath;
        if (path.size() == 2) return StatusOk;
    }
    return fs.changeDirectory(path) == 0 ? StatusOk : recman::kStatusBadPath;
}

}  // namespace

int Program::CallRecordManager(int op, std::string& key, int keyNumber, std::string& data, int fileNumber) {
    const int baseOp = op % 100;
    if (baseOp == OpSetDirectory) return setDirectory(pathInKey(key));
    if (baseOp == OpGetDirectory) {
        // The current directory of the current drive, without the drive, as a
        // zero-ended text over the start of the key buffer.
        const std::string dir = rt::dos().fs.currentDirectory() + std::string(1, '\0');
        if (key.size() < dir.size()) key.resize(dir.size(), ' ');
        key.replace(0, dir.size(), dir);
        return StatusOk;
    }
    if (baseOp == OpOpen || baseOp == recman::kOpCreate) {
        const rt::HostPath where = rt::dos().fs.resolve(pathInKey(key));
        if (where.error != 0) return recman::kStatusBadPath;
        std::string hostKey = where.host + std::string(1, '\0');
        return recman::call(op, hostKey, keyNumber, data, fileNumber);
    }
    return recman::call(op, key, keyNumber, data, fileNumber);
}

}  // namespace kr::frame
