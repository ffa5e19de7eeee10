// The run time's texts for the error numbers of its file statements.
#include "frame/runtime_error.h"

namespace kr::frame {

// Turns the number of a failed file statement into a fixed text by a plain lookup that keeps no
// state.
std::string RuntimeErrorText(int number) {
    switch (number) {
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 54: return "Bad file mode";
    case 55: return "File already open";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 63: return "Bad record number";
    case 64: return "Bad file name";
    case 68: return "Device unavailable";
    case 70: return "Permission denied";
    case 74: return "Rename across disks";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    // Numbers without a case of their own, such as 0 or 71, end here, so the text is not empty for
    // any number.
    default: return "Run-time error";
    }
}

}  // namespace kr::frame
