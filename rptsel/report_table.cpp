// The constant tables of report selection: reports, sequences, field blocks
// and answer sets.
#include "rptsel/report_table.h"

namespace kr::rptsel {

namespace {

// Supplies the fixed data that drives the selection: what each report is called and chains, how it
// may be sorted, which fields its screen has and which answers they take. Reports and sequences
// are parallel tables found by report number minus 1, while field blocks are shared between
// reports and picked by letter. The tables are built on first call and then stay in place, so
// callers may keep the pointers and references they get. They must not be asked for from another
// file's static initialiser, since this string might not exist yet.
const std::string FileListing = " FILE LISTING";

// The order of the rows is the report number, so a row can't be moved or inserted without
// renumbering. A listing type of -1 means that the report sets none; note that reports 9 and 10
// have types 5 and 4.
const std::vector<ReportDefinition>& Reports() {
    static const std::vector<ReportDefinition> reports = {
        {"CASH ACCOUNT" + FileListing, "KRMLTLST", " ", 1, " Output ", 24, true},
        {"DISTRIBUTION TYPE" + FileListing, "KRMLTLST", " ", 2, " Output ", 24, true},
        {"MANUAL TRANS" + FileListing, "KRMLTLST", " ", 3, " Output ", 24, true},
        {"CASH BALANCE REPORT", "KRCSHBLD", "W", -1, " Output ", 24, true},
        {"DISTRIBUTION TO G/L REPORT", "KRDSTRPT", "", -1, " Output ", 24, true},
        {"PRINT & POST RECONCILIATION", "KRRECRPT", "", -1, " Output ", 24, true},
        {"CORRECT TRANSACTIONS", "KRTRNENT", "W", 1, " Maint ", 50, false},
        {"RECONCILE BALANCES", "KRRECENT", "W", -1, " Maint ", 50, false},
        {"RECONCILIATION" + FileListing, "KRMLTLST", "W", 5, " Output ", 24, true},
        {"DISTRIBUTION TO G/L" + FileListing, "KRMLTLST", "W", 4, " Output ", 24, true},
    };
    return reports;
}


// The outer order must match Reports(), the inner order is the sequence number. The empty row for
// report 5 has to stay, or reports 6 to 10 would get their neighbour's sequences. After the name
// come key number, position, length, type and input length: report 3 by CASH ACCOUNT/DATE reads
// key 1 and compares 8 characters from position 45.
const std::vector<std::vector<SequenceDefinition>>& Sequences() {
    static const std::vector<std::vector<SequenceDefinition>> sequences = {
        {{"CASH ACCOUNT", 0, 1, 8, TypeAccount, 8}},
        {{"TYPE KEY", 0, 1, 2, TypeText, 2}},
        {{"DOCUMENT NO.", 0, 1, 6, TypeText, 6},
         {"CASH ACCOUNT/DATE", 1, 45, 8, TypeAccount, 8},
         {"CASH ACCOUNT/DOCUMENT NO.", 2, 45, 8, TypeAccount, 8}},
        {{"ACCOUNT NO./DATE", 1, 45, 8, TypeAccount, 8}},
        {},
        {{"ACCOUNT NO./SYSID/DOC", 3, 45, 8, TypeAccount, 8}},
        {{"DOCUMENT NO.", 0, 1, 6, TypeText, 6},
         {"ACCOUNT NO./DATE", 1, 45, 8, TypeAccount, 8},
         {"ACCOUNT NO./DOCUMENT NO.", 2, 45, 8, TypeAccount, 8}},
        {{"DATE", 1, 14, 8, TypeText, 8}, {"DOCUMENT NO.", 2, 14, 8, TypeText, 8}},
        {{"DOCUMENT NO.", 0, 1, 6, TypeText, 6},
         {"CASH ACCOUNT/DATE", 1, 14, 8, TypeAccount, 8},
         {"CASH ACCOUNT/DOCUMENT NO.", 2, 14, 8, TypeAccount, 8},
         {"CASH ACCOUNT/SYSTEM ID.", 3, 14, 8, TypeAccount, 8}},
        {{"DOCUMENT NO.", 0, 1, 6, TypeText, 6}, {"TYPE/CASH ACCOUNT", 1, 7, 2, TypeText, 2}},
    };
    return sequences;
}

// Fills in what the constant tables know about a field. Its input column and its position in the
// image are not set here, though the screen code needs both.
FieldDefinition F(std::string label, int row, int column, int length, int type, int key, int continuation,
                  int role) {
    FieldDefinition f;
    f.label = std::move(label);
    f.row = row;
    f.labelColumn = column;
    f.length = length;
    f.type = type;
    f.keyNumber = key;
    f.continuation = continuation;
    f.role = role;
    return f;
}

// Builds the block shared by the listings. Field numbers start at 2, so fields[0] is field 2, the
// groups count from there, and lastField is the number of fields plus 1: 4 fields give 5. The
// range labels are padded to equal width because the frame is sized from the first one.
FieldBlock ListingBlock(const std::string& keyLabel, bool secondRange) {
    FieldBlock b;
    // A single range sits one row lower, on rows 13 and 14; with two ranges the first uses rows 12
    // and 13.
    const int rangeRow = secondRange ? 12 : 13;
    b.fields = {F(keyLabel, 7, 25, 2, 3, 0, 0, -1), F("DESCRIPTION", 8, 25, 25, 3, 1, 0, -1),
                F("BEGINNING ", rangeRow, 25, 4, 3, -1, 0, 1), F("ENDING    ", rangeRow + 1, 25, 4, 3, -1, 0, 2)};
    b.groups = {{2, 3}, {4, 5}};
    b.lastField = 5;
    if (secondRange) {
        // Roles 1 to 4 serve directly as the index into RangeValue and RangeDefault, so 3 and 4
        // are the beginning and ending of the second range.
        b.fields.push_back(F("BEGINNING ", 17, 25, 4, 3, -1, 0, 3));
        b.fields.push_back(F("ENDING    ", 18, 25, 4, 3, -1, 0, 4));
        b.groups.push_back({6, 7});
        b.lastField = 7;
    }
    return b;
}

// The first call builds all seven blocks, whichever letter is asked for. In each, the first number
// is the last field and the groups are pairs of first and last field number, so adding a field
// means adjusting both.
const FieldBlock& Block(char name) {
    static const FieldBlock a = ListingBlock("LISTING KEY", false);
    static const FieldBlock b = ListingBlock("LISTING KEY", true);
    static const FieldBlock c = ListingBlock("PARAM   KEY", true);
    // A date or account takes several fields: the first has the label and the role, the others an
    // empty label and the continuation flag. The painter depends on that, drawing the separators
    // from the first part and stepping over the rest.
    static const FieldBlock d{9,
                              {{2, 3}, {4, 5}, {6, 8}, {9, 9}},
                              {F("PARAM   KEY", 7, 23, 2, 3, 0, 0, -1), F("DESCRIPTION", 8, 23, 25, 3, 1, 0, -1),
                               F("CASH ACCOUNT TO RECONCILE", 12, 11, 4, 3, -1, 0, 15),
                               F("", 12, 41, 4, 3, -1, 1, -1), F("AS OF DATE ", 16, 25, 2, 3, -1, 0, 8),
                               F("", 16, 39, 2, 3, -1, 1, -1), F("", 16, 42, 2, 3, -1, 1, -1),
                               F("PREVIOUSLY VERIFIED TRANS.", 21, 10, 1, 3, -1, 0, 50)}};
    // Numbered before the account bounds are split. Once BEGINNING and ENDING have two parts each,
    // the date moves from 6 to 8 and the last field from 9 to 11.
    static const FieldBlock e{9,
                              {{2, 3}, {4, 5}, {6, 8}, {9, 9}},
                              {F("PARAM   KEY", 7, 25, 2, 3, 0, 0, -1), F("DESCRIPTION", 8, 25, 25, 3, 1, 0, -1),
                               F("BEGINNING ", 12, 25, 4, 3, -1, 0, 1), F("ENDING    ", 13, 25, 4, 3, -1, 0, 2),
                               F("AS OF DATE ", 17, 25, 2, 3, -1, 0, 8), F("", 17, 39, 2, 3, -1, 1, -1),
                               F("", 17, 42, 2, 3, -1, 1, -1),
                               F("SUMMARY or DETAIL (S/D)", 21, 25, 1, 3, -1, 0, 51)}};
    // GENERATE G/L INTERFACE must remain field 8, since the purge warning is placed beside that
    // number.
    static const FieldBlock f{8,
                              {{2, 3}, {4, 6}, {7, 7}, {8, 8}},
                              {F("PARAM   KEY", 7, 5, 2, 3, 0, 0, -1), F("DESCRIPTION", 8, 5, 25, 3, 1, 0, -1),
                               F("AS OF DATE", 12, 5, 2, 3, -1, 0, 8), F("", 12, 18, 2, 3, -1, 1, -1),
                               F("", 12, 21, 2, 3, -1, 1, -1),
                               F("PRINT THE RECAP ONLY   (Y/N)", 16, 5, 1, 3, -1, 0, 50),
                               F("GENERATE G/L INTERFACE (Y/N)", 20, 5, 1, 3, -1, 0, 50)}};
    // BALANCE is the one field with type 4, and it must stay field 9: its number is handed over in
    // FieldNumber(9), and the painter puts a heading above fields 4 and 9.
    static const FieldBlock g{13,
                              {{2, 3}, {4, 8}, {9, 12}, {13, 13}},
                              {F("PARAM   KEY", 7, 25, 2, 3, 0, 0, -1), F("DESCRIPTION", 8, 25, 30, 3, 1, 0, -1),
                               F("CASH ACCOUNT", 12, 25, 4, 3, -1, 0, 15), F("", 12, 42, 4, 3, -1, 1, -1),
                               F("DATE        ", 13, 25, 2, 3, -1, 0, 8), F("", 13, 40, 2, 3, -1, 1, -1),
                               F("", 13, 43, 2, 3, -1, 1, -1), F("BALANCE", 17, 25, 11, 4, -1, 0, -1),
                               F("DATE   ", 18, 25, 2, 3, -1, 0, 8), F("", 18, 35, 2, 3, -1, 1, -1),
                               F("", 18, 38, 2, 3, -1, 1, -1),
                               F("POST IF IN BALANCE (Y/N)", 22, 25, 1, 3, -1, 0, 50)}};
    switch (name) {
        case 'A': return a;
        case 'B': return b;
        case 'C': return c;
        case 'D': return d;
        case 'E': return e;
        case 'F': return f;
        // Any letter without a case, not just G, ends up here.
        default: return g;
    }
}

}  // namespace

// Gives null for a number outside the table, which is how start-up recognises a bad option number.
const ReportDefinition* FindReport(int n) {
    if (n < FirstReport || n > LastReport) return nullptr;
    return &Reports()[static_cast<std::size_t>(n - 1)];
}

const std::vector<SequenceDefinition>& SequencesOf(int n) {
    // Static, so the reference returned for an unknown number stays valid; it looks the same as a
    // report without sequences.
    static const std::vector<SequenceDefinition> none;
    if (n < FirstReport || n > LastReport) return none;
    return Sequences()[static_cast<std::size_t>(n - 1)];
}

const FieldBlock& FieldBlockOf(int n) {
    switch (n) {
        case 4: return Block('E');
        case 5: return Block('F');
        case 6: return Block('G');
        case 7: return Block('C');
        case 8: return Block('D');
        case 1:
        case 2: return Block('A');
        // Reports 3, 9 and 10 come here, as would a number out of range. Report 7 has the same
        // layout under another key label.
        default: return Block('B');
    }
}

// Lists both cases because an answer may be typed in lower case and is upper-cased only at
// hand-over. Roles without a fixed set of answers get an empty view.
std::string_view AnswerSet(int role) {
    switch (role) {
        case 50: return "YNyn";
        case 51: return "SDsd";
        case 52: return "SsLl";
        case 53: return "TtFf";
        case 54: return "SsLlAa";
        case 57: return "AaCcNn";
        case 58: return "MmYy";
        default: return "";
    }
}

// Has to agree with FieldBlockOf: these four reports are the ones whose block includes fields 6
// and 7 as a second range.
bool HasSecondRange(int report) { return report == 3 || report == 7 || report == 9 || report == 10; }

}  // namespace kr::rptsel
