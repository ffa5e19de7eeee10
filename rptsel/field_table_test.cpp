// Tests of the field tables: the sequence laid on the range fields, date and
// account ranges split into parts, the second range, and the dropped second
// range of sequence 1.
#include "rptsel/field_table.h"

#include <gtest/gtest.h>

namespace kr::rptsel {
namespace {

// One expected screen. labels and positions start with field 2, so field f is found at index f -
// 2.
struct Layout {
    int report;
    int sequence;
    int count;                       // after DropSecondRange
    std::vector<std::string> labels; // fields 2 to count, "" for a part without label
    std::vector<int> positions;      // image positions of fields 2 to count
};

// Runs the three steps in order: read the block, lay the sequence on it, drop the second range.
// Labels show that the right sequence name was used, and positions show that the lengths add up
// and the splits took place. In report 3, sequence 2, the account at 29 has its second part at 33,
// and the date at 45 goes on at 47 and 49.
TEST(FieldTable, SequencesLaidOnTheRangeFields) {
    // The rows include splits in one range or in both, sequence 1 with the second range dropped,
    // and dates and accounts outside any range.
    const std::vector<Layout> layouts = {
        {1, 1, 7,
         {"LISTING KEY", "DESCRIPTION", "BEGINNING CASH ACCOUNT", "", "ENDING    CASH ACCOUNT", ""},
         {2, 4, 29, 33, 37, 41}},
        {2, 1, 5, {"LISTING KEY", "DESCRIPTION", "BEGINNING TYPE KEY", "ENDING    TYPE KEY"}, {2, 4, 29, 31}},
        {3, 1, 5, {"LISTING KEY", "DESCRIPTION", "BEGINNING DOCUMENT NO.", "ENDING    DOCUMENT NO."}, {2, 4, 29, 35}},
        {3, 2, 13,
         {"LISTING KEY", "DESCRIPTION", "BEGINNING CASH ACCOUNT", "", "ENDING    CASH ACCOUNT", "", "BEGINNING DATE", "",
          "", "ENDING    DATE", "", ""},
         {2, 4, 29, 33, 37, 41, 45, 47, 49, 51, 53, 55}},
        {9, 4, 9,
         {"LISTING KEY", "DESCRIPTION", "BEGINNING CASH ACCOUNT", "", "ENDING    CASH ACCOUNT", "",
          "BEGINNING SYSTEM ID.", "ENDING    SYSTEM ID."},
         {2, 4, 29, 33, 37, 41, 45, 46}},
        {10, 1, 5, {"LISTING KEY", "DESCRIPTION", "BEGINNING DOCUMENT NO.", "ENDING    DOCUMENT NO."}, {2, 4, 29, 35}},
        {10, 2, 9,
         {"LISTING KEY", "DESCRIPTION", "BEGINNING TYPE", "ENDING    TYPE", "BEGINNING CASH ACCOUNT", "",
          "ENDING    CASH ACCOUNT", ""},
         {2, 4, 29, 31, 33, 37, 41, 45}},
        {4, 1, 11,
         {"PARAM   KEY", "DESCRIPTION", "BEGINNING ACCOUNT NO.", "", "ENDING    ACCOUNT NO.", "", "AS OF DATE ", "", "",
          "SUMMARY or DETAIL (S/D)"},
         {2, 4, 29, 33, 37, 41, 45, 47, 49, 51}},
        {6, 1, 13,
         {"PARAM   KEY", "DESCRIPTION", "CASH ACCOUNT", "", "DATE        ", "", "", "BALANCE", "DATE   ", "", "",
          "POST IF IN BALANCE (Y/N)"},
         {2, 4, 34, 38, 42, 44, 46, 48, 59, 61, 63, 65}},
        {8, 2, 9,
         {"PARAM   KEY", "DESCRIPTION", "CASH ACCOUNT TO RECONCILE", "", "AS OF DATE ", "", "",
          "PREVIOUSLY VERIFIED TRANS."},
         {2, 4, 29, 33, 37, 39, 41, 43}},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE("report " + std::to_string(l.report) + " sequence " + std::to_string(l.sequence));
        // A new hand-over for each row keeps values of one report from reaching the next.
        frame::ReportHandOver h;
        FieldTable t = ReadFieldDefinitions(l.report, " Output ");
        ApplySequenceToRanges(l.report, l.sequence, h, &t);
        DropSecondRange(l.report, l.sequence, t);
        // Must stop the test on a difference, because the loop below indexes the expected lists by
        // t.count and could run past their end.
        ASSERT_EQ(t.count, l.count);
        for (int f = 2; f <= t.count; ++f) {
            EXPECT_EQ(t[f].label, l.labels[static_cast<std::size_t>(f - 2)]) << "field " << f;
            EXPECT_EQ(t[f].position, l.positions[static_cast<std::size_t>(f - 2)]) << "field " << f;
        }
    }
}

// Checks the details that the layout table leaves out: columns, rows, roles and group bounds after
// a split.
TEST(FieldTable, SplitPartsSitWhereTheScreenShowsThem) {
    frame::ReportHandOver h;
    FieldTable t = ReadFieldDefinitions(1, " Output ");
    ApplySequenceToRanges(1, 1, h, &t);
    // The column is the label column plus the label length plus 3. "BEGINNING CASH ACCOUNT" has 22
    // characters, so column 50 follows from a label at 25, and the second part stands 5 further
    // on.
    EXPECT_EQ(t[4].inputColumn, 50);
    EXPECT_EQ(t[5].inputColumn, 55);
    EXPECT_EQ(t[4].row, 13);
    EXPECT_EQ(t[6].row, 14);
    EXPECT_EQ(t[4].role, RoleAccountRangePart);
    // The range role has moved to the second part of each account, 1 for the beginning and 2 for
    // the end.
    EXPECT_EQ(t[5].role, 1);
    EXPECT_EQ(t[7].role, 2);
    EXPECT_EQ(t.groups[2].last, 7);

    // The same hand-over can be used again, as this report and sequence set both ranges
    // completely.
    t = ReadFieldDefinitions(3, " Output ");
    ApplySequenceToRanges(3, 2, h, &t);
    EXPECT_EQ(t[8].inputColumn, 42);
    EXPECT_EQ(t[9].inputColumn, 45);
    EXPECT_EQ(t[10].inputColumn, 48);
    EXPECT_EQ(t[8].row, 17);
    EXPECT_EQ(t[8].role, RoleMonth);
    EXPECT_EQ(t[10].role, 3);
    EXPECT_EQ(t[13].role, 4);
    // Two account splits add two fields to group 2 and move group 3 up by two; two date splits
    // then add four to group 3.
    EXPECT_EQ(t.groups[2].first, 4);
    EXPECT_EQ(t.groups[2].last, 7);
    EXPECT_EQ(t.groups[3].first, 8);
    EXPECT_EQ(t.groups[3].last, 13);
}

// The expected hand-over for one sequence: the key number, then four figures for each range in the
// order given below.
struct RangeLayout {
    int report;
    int sequence;
    int key;
    std::array<int, 4> range1;  // position, length, type, input length
    std::array<int, 4> range2;
};

TEST(FieldTable, RangesHandedOverBySequence) {
    // In the rows for reports without a second range, the 3 is the text type, which is set for
    // every report, and the zeros are what a new hand-over starts with. Report 5 with sequence 0
    // has no sequence at all, so its first range is zero throughout.
    const std::vector<RangeLayout> layouts = {
        {1, 1, 0, {1, 8, 6, 8}, {0, 0, 3, 0}},     {2, 1, 0, {1, 2, 3, 2}, {0, 0, 3, 0}},
        {3, 1, 0, {1, 6, 3, 6}, {1, 6, 3, 6}},     {3, 2, 1, {45, 8, 6, 8}, {7, 6, 5, 6}},
        {7, 3, 2, {45, 8, 6, 8}, {1, 6, 3, 6}},    {9, 2, 1, {14, 8, 6, 8}, {8, 6, 5, 6}},
        {9, 4, 3, {14, 8, 6, 8}, {7, 1, 3, 1}},    {9, 1, 0, {1, 6, 3, 6}, {7, 1, 3, 1}},
        {10, 1, 0, {1, 6, 3, 6}, {39, 8, 6, 8}},   {10, 2, 1, {7, 2, 3, 2}, {39, 8, 6, 8}},
        {5, 0, 0, {0, 0, 0, 0}, {0, 0, 3, 0}},     {8, 2, 2, {14, 8, 3, 8}, {0, 0, 3, 0}},
        {6, 1, 3, {45, 8, 6, 8}, {0, 0, 3, 0}},
    };
    for (const RangeLayout& l : layouts) {
        SCOPED_TRACE("report " + std::to_string(l.report) + " sequence " + std::to_string(l.sequence));
        frame::ReportHandOver h;
        FieldTable t = ReadFieldDefinitions(l.report, " Output ");
        ApplySequenceToRanges(l.report, l.sequence, h, &t);
        EXPECT_EQ(h.SequenceKeyNumber[1], l.key);
        // The outer parentheses are needed because the macro would otherwise take the commas
        // inside the braces as separators between its arguments.
        EXPECT_EQ((std::array<int, 4>{h.RangePosition[1], h.RangeLength[1], h.RangeType[1], h.RangeInputLength[1]}),
                  l.range1);
        EXPECT_EQ((std::array<int, 4>{h.RangePosition[2], h.RangeLength[2], h.RangeType[2], h.RangeInputLength[2]}),
                  l.range2);
    }
}

}  // namespace
}  // namespace kr::rptsel
