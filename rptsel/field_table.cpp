// Reading a field block and laying a sequence on its range fields.
#include "rptsel/field_table.h"

namespace kr::rptsel {

namespace {

// The names stand in the order of actions 1 to 8 as the field editor numbers them.
inline constexpr const char* ActionBar = " Add  Change  Delete  Inquire  First  Last  Next  Prior   ";

int LabelLength(const FieldDefinition& f) { return static_cast<int>(f.label.size()); }

// Inserting may move the whole vector, so references to fields taken before the call must not be
// used after it. The count is raised here to stay in step.
void InsertAfter(FieldTable& t, int i, const FieldDefinition& part) {
    t.fields.insert(t.fields.begin() + i + 1, part);
    ++t.count;
}

// The group holding field i grows by `by` at its end, later groups move up.
void GrowGroup(FieldTable& t, int i, int by) {
    // Example from a group of fields 4 to 5 followed by one of 6 to 7: splitting both accounts in
    // the first gives 4 to 7 and 8 to 9, and splitting both dates in the second then gives 8 to
    // 13.
    bool grown = false;
    for (int g = 1; g <= t.groupCount; ++g) {
        FieldGroup& group = t.groups[static_cast<std::size_t>(g)];
        if (grown) {
            group.first += by;
            group.last += by;
        } else if (i >= group.first && i <= group.last) {
            group.last += by;
            grown = true;
        }
    }
}

// Turns one six-character date into three two-character text fields. A date at position 45 and
// column 42 becomes positions 45, 47, 49 and columns 42, 45, 48, with one column free between the
// parts. The total length in the image does not change.
void SplitDateField(FieldTable& t, int i) {
    FieldDefinition& month = t[i];
    const int c = month.inputColumn;
    const int p = month.position;
    FieldDefinition day;
    day.row = month.row;
    day.labelColumn = c + 3;
    day.length = 2;
    day.type = TypeText;
    day.keyNumber = -1;
    day.continuation = -1;
    day.role = RoleNone;
    day.position = p + 2;
    day.inputColumn = c + 3;
    FieldDefinition year = day;
    year.labelColumn = c + 5;
    // The year takes over the date's role, so the checks made on leaving a field apply once the
    // whole date has been passed. It must be copied before the month gets its own role below.
    year.role = month.role;
    year.position = p + 4;
    year.inputColumn = c + 6;
    month.length = 2;
    month.type = TypeText;
    month.role = RoleMonth;
    // Both parts go in directly behind the month, so the year is inserted first and the day then
    // pushes it back. The month reference is no longer valid from here on.
    InsertAfter(t, i, year);
    InsertAfter(t, i, day);
    GrowGroup(t, i, 2);
}

// Splits eight characters into four and four: position 29 and column 50 give a second part at 33
// and 55. As with dates, the last part takes the range role, copied before the first part's role
// is replaced.
void SplitAccountField(FieldTable& t, int i) {
    FieldDefinition& first = t[i];
    FieldDefinition second;
    second.row = first.row;
    second.labelColumn = first.inputColumn + 5;
    second.length = 4;
    second.type = TypeText;
    second.keyNumber = -1;
    second.continuation = -1;
    second.role = first.role;
    second.position = first.position + 4;
    second.inputColumn = first.inputColumn + 5;
    first.length = 4;
    first.type = TypeText;
    first.role = RoleAccountRangePart;
    InsertAfter(t, i, second);
    GrowGroup(t, i, 1);
}

// Without a slash this and NameAfterSlash both return the whole name, so both ranges would carry
// the same label text.
std::string NameBeforeSlash(const std::string& name) {
    const auto slash = name.find('/');
    return slash == std::string::npos ? name : name.substr(0, slash);
}

std::string NameAfterSlash(const std::string& name) {
    const auto slash = name.find('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

// The action takes the first character of the image, which is why the report's own fields start at
// position 2.
FieldDefinition ActionField(const std::string& subtitle) {
    FieldDefinition a;
    a.label = std::string(ActionBar) + subtitle;
    a.row = 3;
    a.labelColumn = 7;
    a.length = 1;
    a.type = TypeText;
    a.keyNumber = -1;
    a.role = RoleNone;
    a.position = 1;
    a.inputColumn = 71;
    return a;
}

FieldTable ReadFieldDefinitions(int report, const std::string& subtitle) {
    const FieldBlock& block = FieldBlockOf(report);
    FieldTable t;
    // Slot 0 stays unused so that the index is the field number; groups are laid out the same way.
    t.fields.resize(2);
    t.fields[1] = ActionField(subtitle);
    t.groups.resize(1);
    for (const FieldGroup& g : block.groups) t.groups.push_back(g);
    t.groupCount = t.blockGroupCount = static_cast<int>(block.groups.size());
    // Counts the image characters used so far, beginning with the action's one. A key of length 2
    // gets position 2, and the field after it position 4.
    int running = 1;
    for (FieldDefinition f : block.fields) {
        f.position = running + 1;
        f.inputColumn = f.labelColumn + LabelLength(f) + 3;
        running += f.length;
        t.fields.push_back(f);
    }
    t.count = t.blockCount = block.lastField;
    return t;
}

void SetSecondRangeLayout(int report, int sequence, frame::ReportHandOver& h) {
    // Set before the switch because reports without a second range return early. They still get
    // the text type, while position and lengths keep what the hand-over held.
    h.RangeType[2] = TypeText;
    int position = 0, length = 0, type = TypeText;
    switch (report) {
        case 3:
        case 7:
            if (sequence == 2) {
                position = 7, length = 6, type = TypeDate;
            } else {
                position = 1, length = 6;
            }
            break;
        case 9:
            if (sequence == 2) {
                position = 8, length = 6, type = TypeDate;
            } else if (sequence == 3) {
                position = 1, length = 6;
            } else {
                position = 7, length = 1;
            }
            break;
        case 10: position = 39, length = 8, type = TypeAccount; break;
        default: return;
    }
    h.RangePosition[2] = position;
    h.RangeLength[2] = length;
    h.RangeType[2] = type;
    h.RangeInputLength[2] = length;
}

void ApplySequenceToRanges(int report, int sequence, frame::ReportHandOver& h, FieldTable* table) {
    const auto& sequences = SequencesOf(report);
    const SequenceDefinition* s =
        sequence >= 1 && sequence <= static_cast<int>(sequences.size()) ? &sequences[static_cast<std::size_t>(sequence - 1)]
                                                                       : nullptr;
    // A sequence number outside the report's list, such as 0, clears the first range instead of
    // keeping old values.
    h.SequenceKeyNumber[1] = s ? s->keyNumber : 0;
    h.RangePosition[1] = s ? s->position : 0;
    h.RangeLength[1] = s ? s->length : 0;
    h.RangeType[1] = s ? s->type : 0;
    h.RangeInputLength[1] = s ? s->inputLength : 0;
    SetSecondRangeLayout(report, sequence, h);
    if (table == nullptr) return;

    FieldTable& t = *table;
    const std::string name = s ? s->name : std::string();
    // Positions are counted afresh because the sequence changes the lengths of the range fields,
    // which shifts every field after them.
    int running = 1;
    for (int f = 2; f <= t.count; ++f) {
        FieldDefinition& field = t[f];
        if (field.role == 1 || field.role == 2) {
            field.length = h.RangeInputLength[1];
            field.type = h.RangeType[1];
            // The first ten characters hold "BEGINNING " or "ENDING    "; only the name behind
            // them changes.
            field.label = field.label.substr(0, 10) + NameBeforeSlash(name);
        } else if ((field.role == 3 || field.role == 4) && !t.isYearPart(f)) {
            field.length = h.RangeInputLength[2];
            field.type = h.RangeType[2];
            std::string label = field.label.substr(0, 10) + NameAfterSlash(name);
            // Only the second of several names belongs to this range: "A/B/C" gives B.
            if (const auto slash = label.find('/'); slash != std::string::npos) label.resize(slash);
            field.label = label;
        }
        field.position = running + 1;
        field.inputColumn = field.labelColumn + LabelLength(field) + 3;
        // The full length must be added before a split, which cuts the field to its first part and
        // makes this reference invalid.
        running += field.length;
        if (field.type == TypeDate) {
            SplitDateField(t, f);
            // Steps over the parts just inserted, which already have their positions. The loop
            // bound is read anew each time and grows with the table.
            f += 2;
        } else if (field.type == TypeAccount) {
            SplitAccountField(t, f);
            f += 1;
        }
    }
}

void DropSecondRange(int report, int sequence, FieldTable& table) {
    if (!HasSecondRange(report) || sequence != 1) return;
    // Counts back from the block's own figures, since splits may have raised the current count.
    // For report 10 the second range is split from two fields into four, yet the count must come
    // out as 5. The dropped fields stay in the vector beyond count.
    table.count = table.blockCount - 2;
    table.groupCount = table.blockGroupCount - 1;
}

}  // namespace kr::rptsel
