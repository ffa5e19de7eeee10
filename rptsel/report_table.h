// The built-in tables of report selection: the ten reports with their
// programs, titles and actions, the sequences each report can run by, the
// field blocks of the parameter screens, and the answer sets of the answer
// fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kr::rptsel {

// Field types and roles of the parameter screens.
inline constexpr int TypeText = 3;
inline constexpr int TypeNumber = 4;
inline constexpr int TypeDate = 5;
inline constexpr int TypeAccount = 6;

inline constexpr int RoleNone = -1;
inline constexpr int RoleMonth = 8;
inline constexpr int RoleControlCodes = 9;
inline constexpr int RoleCashAccount = 15;
inline constexpr int RoleAccountRangePart = 17;
inline constexpr int AnswerRoleBase = 50;

inline bool IsRangeRole(int role) { return role >= 1 && role <= 4; }
inline bool IsAnswerRole(int role) { return role >= AnswerRoleBase; }

struct ReportDefinition {
    std::string title;       // ProgramTitle
    std::string program;     // the program chained after a processed run
    std::string widthCode;   // for the output selection
    int listingType = -1;    // ReportListingType; -1 leaves it unchanged
    std::string subtitle;    // appended to the action bar
    int altScan = 24;        // scan code of the process action's Alt key
    bool outputSelection = true;

    char processLetter() const { return subtitle.size() > 1 ? subtitle[1] : 'O'; }
};

struct SequenceDefinition {
    std::string name;
    int keyNumber = 0;
    int position = 0;
    int length = 0;
    int type = 0;
    int inputLength = 0;
};

struct FieldDefinition {
    std::string label;
    int row = 0;
    int labelColumn = 0;
    int length = 0;
    int type = TypeText;
    int keyNumber = -1;
    int continuation = 0;  // 1 a further part as the block defines it, -1 a part made by splitting
    int role = RoleNone;
    // Computed when the block is read.
    int position = 0;     // in the ParameterScreenImage, from 1
    int inputColumn = 0;  // label column + label length + 3
};

struct FieldGroup {
    int first = 0;
    int last = 0;
};

// A field block: fields 2 to lastField (fields[0] is field 2) and its groups.
struct FieldBlock {
    int lastField = 0;
    std::vector<FieldGroup> groups;
    std::vector<FieldDefinition> fields;
};

inline constexpr int FirstReport = 1;
inline constexpr int LastReport = 10;

// The report of number n (1 to 10); nullptr for any other number.
const ReportDefinition* FindReport(int n);
// The sequences of report n (none for report 5).
const std::vector<SequenceDefinition>& SequencesOf(int n);
// The field block of report n.
const FieldBlock& FieldBlockOf(int n);
// The letters an answer field of `role` accepts ("" for an unknown role).
std::string_view AnswerSet(int role);

// Reports whose field blocks carry a second range (3, 7, 9 and 10).
bool HasSecondRange(int report);

}  // namespace kr::rptsel
