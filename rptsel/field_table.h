// The field table of a parameter screen: the report's field block read with
// positions and input columns, the chosen sequence laid on its range fields
// (lengths, types, labels, the second range), date ranges split into month,
// day and year parts and account ranges into two four-character parts.
#pragma once

#include "frame/common_block.h"
#include "rptsel/report_table.h"

#include <string>
#include <vector>

namespace kr::rptsel {

struct FieldTable {
    // fields[f] is field f (1 to count); fields[0] is unused, fields[1] the
    // action field.
    std::vector<FieldDefinition> fields;
    // groups[g] is group g (1 to groupCount).
    std::vector<FieldGroup> groups;
    int count = 0;
    int groupCount = 0;
    int blockCount = 0;       // N as the block gives it
    int blockGroupCount = 0;  // the group count as read

    FieldDefinition& operator[](int f) { return fields[static_cast<std::size_t>(f)]; }
    const FieldDefinition& operator[](int f) const { return fields[static_cast<std::size_t>(f)]; }
    // The role of field f; RoleNone outside 1..count.
    int role(int f) const { return f >= 1 && f <= count ? (*this)[f].role : RoleNone; }
    // The field f is a date's year part (the field two places before is a month).
    bool isYearPart(int f) const { return role(f - 2) == RoleMonth; }
};

// The action field: the action bar with the report's subtitle.
FieldDefinition ActionField(const std::string& subtitle);

// The report's field block with positions and input columns; field 1 is the
// action field.
FieldTable ReadFieldDefinitions(int report, const std::string& subtitle);

// Sets the second range's layout in the hand-over for `report` and
// `sequence` (1-based).
void SetSecondRangeLayout(int report, int sequence, frame::ReportHandOver& h);

// Lays sequence `sequence` (1-based; 0 for a report without sequences) on
// the hand-over's range fields and, when `table` is given, on the table's
// range fields.
void ApplySequenceToRanges(int report, int sequence, frame::ReportHandOver& h, FieldTable* table);

// Sequence 1 of reports 3, 7, 9 and 10: the second range is not on the screen.
void DropSecondRange(int report, int sequence, FieldTable& table);

}  // namespace kr::rptsel
