// Browse operations, the access-denied notice and the field zoom's result.
#include "frame/maintenance_browse.h"

#include "frame/normalise_key.h"
#include "lib/data_file_location.h"
#include "platform/runtime/dos/installation_settings.h"

#include <cstdlib>

namespace kr::frame {

// Chooses record-manager operations for browsing and supports the screens around it: a notice that
// waits for Enter, the services of the zoom window and the spreading of a zoom result over fields.
// The two choosers keep no state; they map the caller's flags to an operation, and prior wins if
// both flags are set. The zoom services hold a reference to the program, so it must outlive them.
int ChooseBrowseOp(std::string_view keyText, bool prior, bool next, int cursorPlace, int op) {
    if (IsZerosOnly(keyText)) {
        if (prior) return OpGetFirst;
        if (next) return OpGetLast;
        return op;
    }
    // Reached with a real key only: zeros have returned above, whatever the cursor place.
    if (cursorPlace > 1) {
        if (prior) return OpGetLessOrEqual;
        if (next) return OpGetGreaterOrEqual;
    }
    return op;
}

int ChooseWrapBrowseOp(bool prior, bool next, int op) {
    if (prior) return OpGetLast;
    if (next) return OpGetFirst;
    return op;
}

void ShowAccessDenied(Program& program) {
    program.ShowStatusLine(3, AccessDeniedText);
    const std::string enter = program.block().KeyEnter.empty() ? std::string("\r") : program.block().KeyEnter;
    // The alert sounds again before each key wait, so a wrong key is answered with another alert.
    do {
        program.AlertUser();
    } while (program.GetKey() != enter);
}

lib::ZoomServices ZoomServicesFor(Program& program) {
    lib::ZoomServices services;
    services.area = &program.area();
    services.locate = [&program](std::string_view name) {
        const char* station = std::getenv(rt::kStationVariable);
        const rt::StationSettings* settings = program.settings().station(station == nullptr ? "" : station);
        // Stands in when the station has no settings; static, so the reference stays valid after
        // the call.
        static const rt::StationSettings none{};
        return lib::GetFilePathAndOwner(name, "", program.settings(), settings != nullptr ? *settings : none);
    };
    services.recordManager = [&program](int op, std::string& key, int keyNumber, std::string& data, int fileNumber) {
        return program.CallRecordManager(op, key, keyNumber, data, fileNumber);
    };
    services.mayDefineZoom = true;
    return services;
}

int PlaceZoomResult(std::string_view result, int field, const ZoomResultTarget& target) {
    if (result.empty()) return field;
    std::size_t placed = 0;
    for (;;) {
        const std::size_t length = static_cast<std::size_t>(target.length(field));
        target.setText(field, result.substr(placed, length));
        placed += length;
        // "10000200" with lengths of 4 puts "1000" in field 7, then "0200" in field 8. In the last
        // field the rest is dropped.
        if (placed >= result.size() || field >= target.lastField) return field;
        target.show(field);
        ++field;
    }
}

}  // namespace kr::frame
