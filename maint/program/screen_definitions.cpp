// The field tables of the eight maintenance screens and their derived values.
#include "maint/program/screen_definitions.h"

#include <cmath>

namespace kr::maint {
namespace {

// Holds the maintenance screens as constant tables and builds a ScreenDefinition from one of them
// on request. SelectMaintenanceScreen finds the Table by number, copies its heading values, then
// walks its rows with two running counters, one for the place in the screen image and one for the
// place in the record. Both places come from the order and lengths of the rows alone, so adding,
// moving or resizing a row shifts the fields after it. The caller gets its own copy and the shared
// tables stay unchanged.
struct Row {
    const char* label;
    // head is the field number of the date or account field that a part belongs to, 0 for none. On
    // file screens the action field counts as field 1, so ACCOUNT NO, the sixth row of screen 1,
    // is field 7 and its sub part has head 7.
    int row, column, length, type, key, head, zoom;
};

struct Table {
    int number;
    const char* title;
    int slot;
    const char* id;
    int groupCount;
    std::vector<std::pair<int, int>> groups;
    // The rows must follow the byte order of the record. On screen 2 the account parts take 4 + 4
    // bytes, the description 30 and the date 2 + 2 + 2, which puts the amount at 45, as in
    // CashAccountRecord.
    std::vector<Row> rows;  // the data fields, from the first data field
};

const std::vector<Table>& tables() {
    static const std::vector<Table> t = {
        {1, "RECONCILATION FILE MAINTENANCE", 1, "", 1, {{2, 12}},
         {{"DOCUMENT NO     ", 7, 25, 6, 3, 0, 0, 0},
          {"SYSTEM ID.      ", 9, 25, 1, 3, -1, 0, 1},
          {"DATE            ", 11, 25, 2, 5, -1, 0, 0},
          {"", 11, 44, 2, 3, -1, 4, 0},
          {"", 11, 47, 2, 3, -1, 4, 0},
          {"ACCOUNT NO      ", 13, 25, 4, 6, -1, 0, 1},
          {"", 13, 48, 4, 3, -1, 7, 1},
          {"DESCRIPTION     ", 15, 25, 30, 3, -1, 0, 0},
          {"BOOK AMOUNT     ", 17, 25, 11, 4, -1, 0, 0},
          {"BANK AMOUNT     ", 19, 25, 11, 4, -1, 0, 0},
          {"RECONCILED (Y/N)", 21, 25, 1, 3, -1, 0, 0}}},
        {2, "CASH ACCOUNT FILE MAINTENANCE", 2, "", 1, {{2, 8}},
         {{"CASH ACCOUNT         ", 10, 20, 4, 6, 0, 0, 1},
          {"", 10, 48, 4, 3, -1, 2, 1},
          {"DESCRIPTION          ", 12, 20, 30, 3, -1, 0, 0},
          {"LAST RECONCILE DATE  ", 14, 20, 2, 5, -1, 0, 0},
          {"", 14, 44, 2, 3, -1, 5, 0},
          {"", 14, 47, 2, 3, -1, 5, 0},
          {"LAST RECONCILE AMOUNT", 16, 20, 11, 4, -1, 0, 0}}},
        {3, "DISTRIBUTION TYPE FILE MAINTENANCE", 3, "", 1, {{2, 5}},
         {{"DIST. TYPE KEY ", 11, 25, 2, 3, 0, 0, 0},
          {"DESCRIPTION    ", 13, 25, 30, 3, -1, 0, 0},
          {"DEFAULT ACCOUNT", 15, 25, 4, 6, -1, 0, 1},
          {"", 15, 47, 4, 3, -1, 4, 1}}},
        {4, "DISTRIBUTION TO G/L FILE MAINTENANCE", 4, "", 1, {{2, 10}},
         {{"DOCUMENT NO.   ", 9, 25, 6, 3, 0, 0, 0},
          {"DIST. TYPE     ", 11, 25, 2, 3, -1, 0, 1},
          {"DESCRIPTION    ", 13, 25, 30, 3, -1, 0, 1},
          {"G/L ACCOUNT    ", 15, 25, 4, 6, -1, 0, 1},
          {"", 15, 48, 4, 3, -1, 5, 1},
          {"DATE           ", 17, 25, 2, 5, -1, 0, 0},
          {"", 17, 43, 2, 3, -1, 7, 0},
          {"", 17, 46, 2, 3, -1, 7, 0},
          {"AMOUNT         ", 19, 25, 11, 4, -1, 0, 0}}},
        {5, "MANUAL TRANSACTION FILE MAINTENANCE", 5, "", 1, {{2, 10}},
         {{"DOCUMENT NO.   ", 9, 25, 6, 3, 0, 0, 0},
          {"DATE           ", 11, 25, 2, 5, -1, 0, 0},
          {"", 11, 43, 2, 3, -1, 3, 0},
          {"", 11, 46, 2, 3, -1, 3, 0},
          {"DIST. TYPE     ", 13, 25, 2, 3, -1, 0, 1},
          {"DESCRIPTION    ", 15, 25, 30, 3, -1, 0, 0},
          {"G/L ACCOUNT    ", 17, 25, 4, 6, -1, 0, 1},
          {"", 17, 48, 4, 3, -1, 8, 1},
          {"AMOUNT         ", 19, 25, 11, 4, -1, 0, 0}}},
        {6, "NAME & OPTIONS FILE MAINTENANCE", 13, "R0", 2, {{1, 5}, {6, 13}},
         {{"COMPANY NAME   ", 6, 3, 50, 3, -1, 0, 0},
          {"STREET ADDRESS ", 7, 3, 50, 3, -1, 0, 0},
          {"CITY           ", 8, 3, 20, 3, -1, 0, 0},
          {"STATE          ", 9, 3, 2, 3, -1, 0, 0},
          {"ZIP            ", 10, 3, 9, 3, -1, 0, 0},
          {"INTERFACE TO A/R      (Y/N)", 14, 3, 1, 3, -1, 0, 0},
          {"INTERFACE TO A/P      (Y/N)", 15, 3, 1, 3, -1, 0, 0},
          {"INTERFACE TO P/R      (Y/N)", 16, 3, 1, 3, -1, 0, 0},
          {"INTERFACE TO G/L      (Y/N)", 17, 3, 1, 3, -1, 0, 0},
          {"LAST INTERFACE DATE        ", 19, 3, 2, 5, -1, 0, 0},
          {"", 19, 33, 2, 3, -1, 10, 0},
          {"", 19, 36, 2, 3, -1, 10, 0},
          {"FORCE ENTRY BALANCING (Y/N)", 20, 3, 1, 3, -1, 0, 0}}},
        {7, "GENERAL LEDGER INTERFACE FILE MAINTENANCE", 13, "GL", 2, {{1, 1}, {2, 6}},
         {{"G/L JOURNAL KEY             ", 8, 15, 2, 3, -1, 0, 0},
          {"SUMMARY/DETAIL POSTING (S/D)     ", 17, 15, 1, 3, -1, 0, 0},
          {"DIRECT/INTERMEDIATE POSTING (D/I)", 18, 15, 1, 3, -1, 0, 0},
          {"DIRECTORY PATH (OPTIONAL)        ", 19, 15, 30, 3, -1, 0, 0},
          {"QUELLAR X2 FORMAT           (Y/N)", 20, 15, 1, 3, -1, 0, 0},
          {"MULTI-FORMAT                     ", 22, 15, 3, 3, -1, 0, 0}}},
        {8, "AUTOMATIC NUMBERING FILE MAINTENANCE", 13, "R1", 1, {{1, 4}},
         {{"LAST CLOSING DATE           ", 10, 21, 2, 5, -1, 0, 0},
          {"", 10, 52, 2, 3, -1, 1, 0},
          {"", 10, 55, 2, 3, -1, 1, 0},
          {"NEXT DOCUMENT NO.           ", 12, 21, 5, 2, -1, 0, 0}}},
    };
    return t;
}

}  // namespace

// Gives the stored size, which for the binary types is independent of the screen length: an amount
// of 11 columns takes 8 bytes. Text, date and account parts take one byte per column.
int FieldByteCount(int type, int length) {
    switch (type) {
    case TypeInteger: return 2;
    case TypeSingle: return 4;
    case TypeAmount: return 8;
    default: return length;
    }
}

std::optional<ScreenDefinition> SelectMaintenanceScreen(int number, bool chartOpen) {
    for (const Table& t : tables()) {
        if (t.number != number) continue;
        ScreenDefinition s;
        s.number = t.number;
        s.title = t.title;
        s.slot = t.slot;
        s.recordId = t.id;
        // Halves go to the even column.
        s.titleColumn = static_cast<int>(std::nearbyint((80.0 - static_cast<double>(s.title.size())) / 2.0));
        s.groupCount = t.groupCount;
        s.groups = t.groups;
        // Entry 0 stays unused, so that vector indexes equal the 1-based field numbers in groups
        // and head.
        s.fields.resize(1);
        int imagePos = 1;
        // The action field takes field 1 and image position 1, so the data starts at image
        // position 2. It has no place in the record: its recordPos and byteCount stay 0.
        if (s.fileScreen()) {
            MaintenanceField action;
            action.label = ActionBarLabel;
            action.row = 3;
            action.column = 12;
            action.length = 1;
            action.type = TypeText;
            // Agrees with the rule for data fields below: column 12 + 56 label characters + 3 =
            // 71.
            action.inputColumn = 71;
            action.imagePos = 1;
            s.fields.push_back(action);
            imagePos = 2;
        }
        // Counts from the first data field. Control records hold their 2-character id ahead of it,
        // so COMPANY NAME gets 1 here while OptionsRecord has it at 3.
        int recordPos = 1;
        for (const Row& r : t.rows) {
            MaintenanceField f;
            f.label = r.label;
            f.row = r.row;
            f.column = r.column;
            f.length = r.length;
            f.type = r.type;
            f.keyNumber = r.key;
            f.groupHead = r.head;
            f.zoomFlag = r.zoom;
            f.inputColumn = f.column + static_cast<int>(f.label.size()) + 3;
            f.imagePos = imagePos;
            f.recordPos = recordPos;
            f.byteCount = FieldByteCount(f.type, f.length);
            imagePos += f.length;
            recordPos += f.byteCount;
            s.fields.push_back(f);
        }
        s.lastField = static_cast<int>(s.fields.size()) - 1;
        // Account fields (the main part and the sub part it heads) lose their
        // look-up without a G/L chart.
        if (!chartOpen)
            for (int f = 1; f <= s.lastField; ++f) {
                MaintenanceField& fd = s.field(f);
                // Date parts have a head too, but one of TypeDate, so they are left alone. On
                // screen 1 fields 7 and 8 lose the flag, while SYSTEM ID. keeps its own.
                const bool subPart = fd.groupHead > 0 && s.field(fd.groupHead).type == TypeAccount;
                if (fd.type == TypeAccount || subPart) fd.zoomFlag = 0;
            }
        // Both counters stand one past the last field. Screen 1 ends with 75 image characters but
        // 68 record bytes, because each amount shows 11 columns and stores 8 bytes.
        s.imageLength = imagePos - 1;
        s.recordBytes = recordPos - 1;
        return s;
    }
    return std::nullopt;
}

}  // namespace kr::maint
