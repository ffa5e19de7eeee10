// Texts of record-manager statuses.
#include "lib/record_manager_status_text.h"

namespace kr::lib {
namespace {

// Turns a status number into a message, with nullptr from the table meaning that the number has no
// text of its own.
const char* textOf(int status) {
    switch (status) {
    case 0: return "OPERATION SUCCESSFUL";
    case 3: return "FILE NOT OPEN";
    case 4: return "KEY VALUE NOT FOUND";
    case 5: return "DUPLICATE KEY VALUE";
    case 8: return "INVALID POSITIONING";
    case 9: return "END OF FILE";
    case 10: return "KEY FIELD NOT MODIFIABLE";
    case 12: return "FILE NOT FOUND";
    case 80: return "UPDATE CONFLICT";
    case 84: return "RECORD IN USE";
    case 85: return "FILE IN USE";
    case 91: return "SERVER NO LONGER ACTIVE";
    default: return nullptr;
    }
}

}  // namespace

std::string BtrieveErrorText(int status) {
    const char* text = textOf(status);
    // The null test has to come before the joining, because appending a null pointer to a string
    // is undefined; the number stays visible even with the general text.
    return "STATUS " + std::to_string(status) + ": " + (text != nullptr ? text : "RECORD MANAGER ERROR");
}

}  // namespace kr::lib
