// The eight maintenance screens as data: title, file slot, control-record id,
// field groups and the field table of each, with the values derived from the
// table (input column, place in the screen image, place in the record).
// Everything else in the maintenance program is driven by these tables.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kr::maint {

// Field types.
inline constexpr int TypeInteger = 1;  // 16-bit integer, 2 bytes
inline constexpr int TypeSingle = 2;   // MBF single, 4 bytes
inline constexpr int TypeText = 3;
inline constexpr int TypeAmount = 4;   // MBF double, 8 bytes, 11 columns
inline constexpr int TypeDate = 5;     // month part; day and year parts follow as text
inline constexpr int TypeAccount = 6;  // main part; the sub part follows as text

struct MaintenanceField {
    std::string label;
    int row = 0;
    int column = 0;
    int length = 0;
    int type = TypeText;
    int keyNumber = -1;
    int groupHead = 0;
    int zoomFlag = 0;
    // derived
    int inputColumn = 0;  // column + length of label + 3
    int imagePos = 0;     // 1-based position of the field's text in the screen image
    int recordPos = 0;    // 1-based position in the record image (0 for the action field)
    int byteCount = 0;    // bytes in the record

    bool numeric() const { return type == TypeInteger || type == TypeSingle || type == TypeAmount; }
};

struct ScreenDefinition {
    int number = 0;
    std::string title;
    int slot = 0;
    std::string recordId;  // control screens only
    int titleColumn = 0;
    int lastField = 0;       // N
    int groupCount = 0;      // G as the table gives it: -1 means no group frames
    std::vector<std::pair<int, int>> groups;
    std::vector<MaintenanceField> fields;  // fields[f] for f = 1..N; fields[0] unused
    int imageLength = 0;        // the screen image (and record image) length
    int recordBytes = 0;        // bytes the fields cover in the record

    bool fileScreen() const { return recordId.empty(); }
    int firstEditable() const { return fileScreen() ? 2 : 1; }
    const MaintenanceField& field(int f) const { return fields.at(static_cast<std::size_t>(f)); }
    MaintenanceField& field(int f) { return fields.at(static_cast<std::size_t>(f)); }
};

// The action bar of a file screen.
inline constexpr const char* ActionBarLabel = " Add  Change  Delete  Inquire  First  Last  Next  Prior ";
struct ActionWord {
    const char* word;
    int column;
    char letter;
};
inline constexpr ActionWord ActionWords[8] = {
    {" Add ", 12, 'A'},   {" Change ", 17, 'C'}, {" Delete ", 25, 'D'}, {" Inquire ", 33, 'I'},
    {" First ", 42, 'F'}, {" Last ", 49, 'L'},   {" Next ", 55, 'N'},   {" Prior ", 61, 'P'},
};

// SelectMaintenanceScreen with ReadFieldTable: the screen of number 1-8 with
// its derived values; nothing for any other number. When `chartOpen` is
// false (no G/L chart on slot 30) the account fields lose their zoom flag.
std::optional<ScreenDefinition> SelectMaintenanceScreen(int number, bool chartOpen);

// Bytes a field of a type takes in the record.
int FieldByteCount(int type, int length);

}  // namespace kr::maint
