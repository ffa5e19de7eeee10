// The field zoom of the entry page (Alt+Z): the zoom window for the current
// field, the G/L chart for an account, and the chosen value put into the line.
#include "entry/entry_program.h"

#include "lib/data_file_location.h"
#include "lib/zoom_field.h"
#include "platform/runtime/dos/installation_settings.h"

#include <cstdlib>

namespace kr::entry {

void EntryProgram::zoomField() {
    lib::ZoomServices services;
    services.area = &prog_.area();
    services.locate = [this](std::string_view name) {
        const char* station = std::getenv(rt::kStationVariable);
        const rt::StationSettings* settings = prog_.settings().station(station == nullptr ? "" : station);
        static const rt::StationSettings none{};
        return lib::GetFilePathAndOwner(name, "", prog_.settings(), settings != nullptr ? *settings : none);
    };
    services.recordManager = [this](int op, std::string& key, int keyNumber, std::string& data, int fileNumber) {
        return prog_.CallRecordManager(op, key, keyNumber, data, fileNumber);
    };
    std::string initial = FieldText(currentLine(), field_);
    std::string chart;
    if (Field(field_).type == TypeAccount && chartOpen()) {
        initial += FieldText(currentLine(), field_ + 1);
        chart = b_.FileName[ChartSlot];
    }
    const std::string result = lib::ZoomField(services, lib::ZoomPrefix(prog_.name()), mode_, field_, initial, chart);
    if (result.empty()) {
        showCurrentFieldEdited();
        return;
    }
    // The result fills the field, and the fields after it when it is longer.
    std::size_t placed = 0;
    for (;;) {
        const int length = Field(field_).length;
        SetFieldText(currentLine(), field_, result.substr(placed, static_cast<std::size_t>(length)));
        placed += static_cast<std::size_t>(length);
        changed_ = true;
        if (field_ == FieldCount || placed >= result.size()) break;
        showFieldNormal(field_, line_);
        if (Field(field_).maskLength > 0) restoreMaskCells();
        ++field_;
    }
    moveTo(MoveKey::Enter);
}

}  // namespace kr::entry
